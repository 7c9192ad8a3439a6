// Party notifications: membership events and the party window, invitations
// with auto-accept, pings, target marks and member positions.
#include <gtest/gtest.h>

#include <cstring>

#include "client/net/messages.h"
#include "client/world/notify/party_notices.h"
#include "tests/client/world/notify/party_notices_fixture.h"

namespace qm::test {
namespace {

// Sends party messages through the fixture and compares the screen's status and count, the
// window's slots and mode, the posted lines and the commands that reach the scripted server. A
// membership event carries the event at byte 6, its result at 8, a count at 10 and an 11-byte name
// at 12. Event and result together choose what happens, and a name equal to the player's own takes
// a different path from a stranger's. Pings, target marks and member positions have layouts of
// their own and land in arrays on the screen.
MessageBuilder party_event(std::int16_t event, std::int16_t result, const std::string& name = "") {
  MessageBuilder m(kNotifyId, 2978);
  m.i16(6, event).i16(8, result).i16(10, 0).text(12, name, 11);
  return m;
}

// The 69-byte common command the party commands travel in.
Bytes party_command(std::uint16_t command, std::uint32_t value, const std::string& name) {
  // All 69 bytes start at zero and the tests compare whole messages, so a stray value in an unused
  // byte fails too. The bytes at 6 and 8 are the player's tile, 100, 100. The name starts at 23,
  // which leaves room for 46 bytes.
  Bytes b(69, 0);
  const std::uint32_t id = 0x0FA314DC;
  std::memcpy(b.data(), &id, 4);
  b[4] = static_cast<std::uint8_t>(command);
  b[5] = static_cast<std::uint8_t>(command >> 8);
  b[6] = 100;
  b[8] = 100;
  std::memcpy(b.data() + 11, &value, 4);
  std::memcpy(b.data() + 23, name.data(), name.size());
  return b;
}

TEST_F(PartyNoticesTest, JoiningWithTheOwnNameMakesAMemberAndStillListsTheName) {
  party(party_event(4, 1, "Hero"));
  EXPECT_EQ(screen->party_status, 2);
  EXPECT_EQ(screen->party_member_count, 1);
  EXPECT_EQ(members(), std::vector<std::string>{"Hero"});
  ASSERT_NE(party_window(), nullptr);
  EXPECT_TRUE(dialogs()->is_enabled(kPartyWindowId));
  EXPECT_EQ(party_window()->modal_state, 8);
  // The player's own join posts no line; the join of "Ally" below does.
  EXPECT_TRUE(lines().empty());

  party(party_event(4, 1, "Ally"));
  EXPECT_EQ(screen->party_status, 2);
  EXPECT_EQ(screen->party_member_count, 2);
  EXPECT_EQ(members(), (std::vector<std::string>{"Hero", "Ally"}));
  EXPECT_EQ(line_texts(), std::vector<std::string>{"Ally joined the party."});
}

TEST_F(PartyNoticesTest, EventsSetStateCountListAndWindowMode) {
  struct Case {
    std::int16_t event;
    std::int16_t result;
    std::int32_t state;
    std::int32_t count;
    bool listed;   // the member list keeps its names
    bool opened;   // the window was opened
    int mode;
  };
  // With result 0, events 1, 4, 6 and 7 open the window and leave the party as it was, while event
  // 2 opens it and also empties the party. Event 8 with result 1 empties the party without opening
  // anything. The other rows, among them the unknown events 0, 9 and -1, must change nothing.
  const Case cases[] = {
      {1, 0, 2, 3, true, true, 9},    {1, 7, 2, 3, true, false, 0},  {2, 0, 0, 0, false, true, 10},
      {3, 1, 2, 3, true, false, 0},   {4, 0, 2, 3, true, true, 9},   {4, 5, 2, 3, true, false, 0},
      {6, 0, 2, 3, true, true, 7},    {7, 0, 2, 3, true, true, 9},   {8, 1, 0, 0, false, false, 0},
      {0, 1, 2, 3, true, false, 0},   {9, 1, 2, 3, true, false, 0},  {-1, 1, 2, 3, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " result " << c.result);
    // Each case starts from a closed window in mode 0 and a party of three, so whatever differs
    // afterwards comes from this one event.
    dialogs()->disable_dialog(kPartyWindowId);
    party_window()->modal_state = 0;
    screen->party_status = 2;
    screen->party_member_count = 3;
    set_members({"A", "B", "C"});
    party(party_event(c.event, c.result, "Zed"));
    EXPECT_EQ(screen->party_status, c.state);
    EXPECT_EQ(screen->party_member_count, c.count);
    EXPECT_EQ(members().size(), c.listed ? 3u : 0u);
    EXPECT_EQ(dialogs()->is_enabled(kPartyWindowId), c.opened);
    EXPECT_EQ(party_window()->modal_state, c.mode);
  }
  // Checked once after the loop: a command sent by an earlier case would still be waiting here.
  EXPECT_TRUE(sent(0).empty());
}

TEST_F(PartyNoticesTest, AcceptedRequestSendsTheRequestCommandForTheTarget) {
  // The event carries an empty name, so the name in the command can only come from the hover name.
  game.hover_name = "Friend";
  // Starts at 4 so that the 0 expected below shows a reset.
  screen->party_member_count = 4;
  party(party_event(1, 1));
  EXPECT_EQ(screen->party_status, 1);
  EXPECT_EQ(screen->party_member_count, 0);
  EXPECT_EQ(party_window()->modal_state, 8);
  const std::vector<Bytes> got = sent(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], party_command(2609, 2, "Friend"));
}

TEST_F(PartyNoticesTest, WithdrawalCountsDownOnlyForAListedName) {
  screen->party_status = 2;
  screen->party_member_count = 2;
  set_members({"Hero", "Ally"});
  // A name that is not in the list still gets its line, but the count stays at 2.
  party(party_event(6, 1, "Stranger"));
  EXPECT_EQ(screen->party_member_count, 2);
  EXPECT_EQ(line_texts(), std::vector<std::string>{"Stranger withdrew from the party."});

  party(party_event(6, 1, "Ally"));
  EXPECT_EQ(screen->party_member_count, 1);
  EXPECT_EQ(members(), std::vector<std::string>{"Hero"});

  // The player's own withdrawal ends the party: status 0, no names, mode 6, and no line of its
  // own, so the two lines in the log are those for "Stranger" and "Ally".
  party(party_event(6, 1, "Hero"));
  EXPECT_EQ(screen->party_status, 0);
  EXPECT_TRUE(members().empty());
  EXPECT_EQ(party_window()->modal_state, 6);
  EXPECT_EQ(line_texts().size(), 2u);
}

TEST_F(PartyNoticesTest, MemberListIsReplacedAndCappedAt200) {
  MessageBuilder m(kNotifyId, 2978);
  m.i16(6, 5).i16(8, 1).i16(10, 300);
  // Names lie 11 bytes apart from byte 12, so the last one kept, "M199", starts at 12 + 199 * 11 =
  // 2201. The message really holds all 300, which makes the limit and not the message's end stop
  // the reading.
  for (int i = 0; i < 300; ++i) m.text(12 + static_cast<std::size_t>(i) * 11, "M" + std::to_string(i), 11);
  set_members({"Old"});
  party(m);
  EXPECT_EQ(screen->party_member_count, 200);
  ASSERT_EQ(members().size(), 200u);
  EXPECT_EQ(members().front(), "M0");
  EXPECT_EQ(members().back(), "M199");
  EXPECT_EQ(party_window()->kick_locked, true);

  // A negative count is taken as zero and still replaces the list, here with nothing. The kick
  // lock is set after the message with result 1 and clear after this one with result 0.
  party(MessageBuilder(kNotifyId, 2978).i16(6, 5).i16(8, 0).i16(10, -4));
  EXPECT_EQ(screen->party_member_count, 0);
  EXPECT_TRUE(members().empty());
  EXPECT_EQ(party_window()->kick_locked, false);
}

TEST_F(PartyNoticesTest, ElevenCharacterNamesFillTheirFieldWithoutATerminator) {
  // The record's name is longer than the field, so the own-name match can only cover the 11
  // characters that the message holds.
  p->name = "Abcdefghijk_long";
  party(party_event(4, 1, "Abcdefghijk"));
  EXPECT_EQ(screen->party_status, 2);
  EXPECT_EQ(members(), std::vector<std::string>{"Abcdefghijk"});
}

TEST_F(PartyNoticesTest, ModeNoticeSetsTheModeWithoutOpening) {
  party(MessageBuilder(kNotifyId, 2944).i16(6, 0));
  EXPECT_EQ(party_window()->modal_state, 3);
  // The value is not used as the mode itself: 0 gives mode 3 and -2 gives mode 2.
  party(MessageBuilder(kNotifyId, 2944).i16(6, -2));
  EXPECT_EQ(party_window()->modal_state, 2);
  EXPECT_FALSE(dialogs()->is_enabled(kPartyWindowId));
}

TEST_F(PartyNoticesTest, AutoAcceptSendsTheAcceptCommandForTheInviter) {
  party_window()->auto_accept = true;
  party(MessageBuilder(kNotifyId, 2945).text(6, "Leader", 20));
  const std::vector<Bytes> got = sent(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], party_command(2608, 1, "Leader"));
  EXPECT_EQ(line_texts(), std::vector<std::string>{"[Party] Auto-accepted invite from Leader"});
  // The inviter is remembered as pending even though the invitation is neither queued nor shown.
  EXPECT_EQ(party_window()->pending(), "Leader");
  EXPECT_EQ(party_window()->invite_count, 0);
  EXPECT_FALSE(dialogs()->is_enabled(kPartyWindowId));
}

TEST_F(PartyNoticesTest, InvitationsWaitWithoutDuplicatesUpToTen) {
  for (int i = 0; i < 12; ++i) party(MessageBuilder(kNotifyId, 2945).text(6, "P" + std::to_string(i), 20));
  // "P0" to "P9" fill the queue and "P10" and "P11" find no room. The repeated "P3" adds no entry
  // but becomes the pending name.
  party(MessageBuilder(kNotifyId, 2945).text(6, "P3", 20));
  DialogBox_Party* window = party_window();
  ASSERT_EQ(window->invite_count, 10);
  EXPECT_EQ(window->invites.front(), "P0");
  EXPECT_EQ(window->invites.back(), "P9");
  EXPECT_EQ(window->pending(), "P3");
  EXPECT_EQ(window->page, 2);
  EXPECT_TRUE(dialogs()->is_enabled(kPartyWindowId));
  EXPECT_TRUE(sent(0).empty());
}

TEST_F(PartyNoticesTest, InviterNameKeepsAtMost31Characters) {
  const std::string long_name(40, 'x');
  // The field is 50 bytes wide, so the cut to 31 comes from the handler and not from the message.
  party(MessageBuilder(kNotifyId, 2945).text(6, long_name, 50));
  EXPECT_EQ(party_window()->pending(), std::string(31, 'x'));
}

// ---------------------------------------------------------------- markers

TEST_F(PartyNoticesTest, CalledPingsTakeTheirKindAndText) {
  struct Case {
    std::uint8_t call;
    std::uint8_t kind;
    const char* text;
  };
  // Calls 0 to 2 have a kind and text of their own; 3 and everything tried above it give
  // "ATTACK!".
  const Case cases[] = {{0, 1, "HELP!"}, {1, 2, "ON MY WAY"}, {2, 0, "FALL BACK"}, {3, 1, "ATTACK!"},
                        {9, 1, "ATTACK!"}, {255, 1, "ATTACK!"}};
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    clear_logs();
    party(MessageBuilder(kNotifyId, 2989).u8(6, c.call).i16(7, -12).i16(9, 345));
    // The counter is not reset between cases, so the six calls fill entries 0 to 5 in turn.
    const MapPing& r = screen->map_pings[static_cast<std::size_t>(slot++)];
    EXPECT_EQ(r.x, -12);
    EXPECT_EQ(r.y, 345);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.time, static_cast<std::uint32_t>(clock_ms));
    EXPECT_EQ(std::string(r.text), c.text);
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 55}}));
  }
  EXPECT_EQ(screen->trap_count, 6);
}

TEST_F(PartyNoticesTest, PingRingWrapsAfterFifteenEntries) {
  // The counter itself does not wrap, only the index does: the sixteenth ping has x 15 and goes to
  // entry 15 % 15 = 0, over the first one.
  for (int i = 0; i < 16; ++i) party(MessageBuilder(kNotifyId, 2987).i16(6, static_cast<std::int16_t>(i)).u8(10, 4));
  EXPECT_EQ(screen->trap_count, 16);
  EXPECT_EQ(screen->map_pings[0].x, 15);
  EXPECT_EQ(screen->map_pings[1].x, 1);
  EXPECT_EQ(screen->map_pings[14].kind, 4);
  // A plain ping in an entry a call used before carries no call text.
  party(MessageBuilder(kNotifyId, 2989).u8(6, 0).i16(7, 5).i16(9, 5));
  ASSERT_EQ(std::string(screen->map_pings[1].text), "HELP!");
  // The call above went to entry 16 % 15 = 1 and left the counter at 17. Fifteen plain pings use
  // counters 17 to 31, and 31 % 15 = 1 brings the last of them back to that entry.
  for (int i = 0; i < 15; ++i) party(MessageBuilder(kNotifyId, 2987).i16(6, 7));
  EXPECT_EQ(std::string(screen->map_pings[1].text), "");
  // A counter something else left negative still lands inside the ring.
  screen->trap_count = -7;
  party(MessageBuilder(kNotifyId, 2987).i16(6, 99));
  // In C++ -7 % 15 is -7, and adding 15 gives 8. Taking the counter as unsigned 32-bit would give
  // 9 instead.
  EXPECT_EQ(screen->map_pings[8].x, 99);
}

TEST_F(PartyNoticesTest, TargetMarksSetClearAndIgnoreUnknownMarks) {
  // Marks 1 to 5 select entries 0 to 4, so mark 5 is found in entry 4. Mark 6 has no entry and is
  // dropped.
  party(MessageBuilder(kNotifyId, 2988).i32(6, 501).u8(10, 1));
  party(MessageBuilder(kNotifyId, 2988).i32(6, 505).u8(10, 5));
  EXPECT_EQ(screen->target_markers[0].id, 501);
  EXPECT_EQ(screen->target_markers[0].active, 1);
  EXPECT_EQ(screen->target_markers[0].start_ms, static_cast<std::uint32_t>(clock_ms));
  EXPECT_EQ(screen->target_markers[4].id, 505);
  EXPECT_EQ(screen->target_markers[4].active, 5);
  party(MessageBuilder(kNotifyId, 2988).i32(6, 777).u8(10, 6));
  for (const TargetMarker& m : screen->target_markers) EXPECT_NE(m.id, 777);
  // Mark 0 clears every entry whatever id comes with it; 777 was not stored in any of them.
  party(MessageBuilder(kNotifyId, 2988).i32(6, 777).u8(10, 0));
  for (const TargetMarker& m : screen->target_markers) {
    EXPECT_EQ(m.id, 0);
    EXPECT_EQ(m.active, 0);
  }
}

TEST_F(PartyNoticesTest, MemberPositionsSkipThePlayerAndRefreshTheMemberMap) {
  game.party_member_hp["Gone"] = 9;
  MessageBuilder m(kNotifyId, 2990);
  m.u8(6, 3);
  const std::pair<const char*, int> members[] = {{"Ally", 80}, {"Hero", 100}, {"Other", 40}};
  for (std::size_t i = 0; i < 3; ++i) {
    // An entry is 16 bytes: the name in 11, x at 11, y at 13 and the health byte at 15, with the
    // first entry right after the count byte.
    const std::size_t at = 7 + i * 16;
    m.text(at, members[i].first, 11).i16(at + 11, static_cast<std::int16_t>(10 + i)).i16(at + 13, -3);
    m.u8(at + 15, static_cast<std::uint8_t>(members[i].second));
  }
  party(m);
  EXPECT_EQ(screen->map_marker_count, 2);
  EXPECT_STREQ(screen->map_markers[0].name, "Ally");
  EXPECT_EQ(screen->map_markers[0].x, 10);
  EXPECT_EQ(screen->map_markers[0].y, -3);
  EXPECT_STREQ(screen->map_markers[1].name, "Other");
  // "Other" is the third entry, hence x 12, but the second marker, because the player's own entry
  // leaves no gap.
  EXPECT_EQ(screen->map_markers[1].x, 12);
  EXPECT_EQ(screen->map_markers[1].active, 1);
  // The player is left out of the markers but kept in this map. The size is checked before the
  // lookup below, since operator[] would add a missing key.
  EXPECT_EQ(game.party_member_hp.size(), 3u);
  EXPECT_EQ(game.party_member_hp["Hero"], 100);
  EXPECT_EQ(game.party_member_hp.count("Gone"), 0u);
}

TEST_F(PartyNoticesTest, MemberPositionsUseAtMost200Entries) {
  MessageBuilder m(kNotifyId, 2990);
  m.u8(6, 255);
  // The names all differ, so the size of the health map equals the number of entries used.
  for (std::size_t i = 0; i < 255; ++i) m.text(7 + i * 16, "N" + std::to_string(i), 11);
  party(m);
  EXPECT_EQ(screen->map_marker_count, 200);
  EXPECT_EQ(game.party_member_hp.size(), 200u);
}

TEST_F(PartyNoticesTest, ShortMessagesReadZerosAndNeverCrash) {
  for (const std::uint16_t code : {2978, 2944, 2945, 2987, 2988, 2989, 2990}) {
    SCOPED_TRACE(code);
    // Six bytes end right after the sub-code, so no payload field is present at all.
    party(MessageBuilder(kNotifyId, code).length(6));
    party(MessageBuilder(kNotifyId, code).length(3));
  }
  // A zero mark clears; a zero count leaves no positions; a zero event does nothing.
  EXPECT_EQ(screen->map_marker_count, 0);
  EXPECT_EQ(screen->party_status, 0);
  EXPECT_TRUE(sent(0).empty());
}

}  // namespace
}  // namespace qm::test
