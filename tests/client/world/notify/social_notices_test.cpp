// Social and player notices: evaluations, penalties, who is online, whisper
// mode with its one-shot quiet flag, movement restriction, the map window,
// title counters and crusade structure lists.
#include <gtest/gtest.h>

#include "client/core/title_names.h"
#include "client/windows/crusade/crusade_structure.h"
#include "client/windows/crusade/crusade_structure_store.h"
#include "tests/client/world/notify/party_notices_fixture.h"

namespace qm::test {
namespace {

// Walks the slots from index 0 and stops at the first null or at kWhisperNames, so the result
// keeps the slot order and a gap would hide whatever lies behind it.
std::vector<std::string> whisper_names() {
  std::vector<std::string> names;
  const ChatManager& chat = ChatManager::instance();
  for (int i = 0; i < ChatManager::kWhisperNames && chat.whisper_name(i) != nullptr; ++i) {
    names.emplace_back(chat.whisper_name(i));
  }
  return names;
}

// The name in the message picks the wording: with Hero the receiver's line appears, with Bob the
// giver's. A bad evaluation received is the silent case, so its empty lists are expectations too.
TEST_F(PartyNoticesTest, SocialNoticesPostTheirLines) {
  struct Case {
    const char* name;
    MessageBuilder message;
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> sounds;
  };
  // Offsets count from the start of the message; the id and the code take the first 6 bytes, so
  // payload fields begin at 6.
  const auto m = [](std::uint16_t code) { return MessageBuilder(kNotifyId, code); };
  // Some rows pin a conversion. The waiting time is sent as 20 and shown as 60 seconds, three
  // times the value, while 0 selects the refusal line. The second coordinate 65535 is printed as
  // it stands, so it is read unsigned and not as -1. A place name makes the longer online line,
  // and underscores in server text become spaces.
  const Case cases[] = {
      {"not friendly", m(2884).u16(6, 0), {"You must be a friendly citizen to evaluate other players."}, {}},
      {"evaluate after", m(2884).u16(6, 20), {"You can evaluate other players after 60 seconds."}, {}},
      {"good received", m(2885).u8(6, 1).text(7, "Hero", 11), {"Another player gave you a good evaluation."},
       {{2, 23}}},
      {"bad received", m(2885).u8(6, 0).text(7, "Hero", 11), {}, {}},
      {"gave good", m(2885).u8(6, 1).text(7, "Bob", 11), {"You gave a good evaluation to Bob!"}, {}},
      {"gave bad", m(2885).u8(6, 2).text(7, "Bob", 11), {"You gave a bad evaluation to Bob!"}, {}},
      {"penalty got", m(2882).u16(6, 30).text(8, "Hero", 11), {"You got a penalty that you can't chat for 30seconds"},
       {}},
      {"penalty gave", m(2882).u16(6, 45).text(8, "Bob", 11),
       {"You gave Bob a penalty that he can't chat for 45seconds."}, {}},
      {"online", m(2867).text(6, "Bob", 11), {"Player Bob is connected to the game server."}, {}},
      {"online at", m(2867).text(6, "Bob", 11).text(17, "vuzariv", 11).u16(28, 120).u16(30, 65535),
       {"Player Bob is connected to the vuzariv(120 65535)."}, {}},
      {"offline", m(2868).text(6, "Bob", 11), {"Player Bob is not connected to the game server"}, {}},
      {"server text", m(2871).text(6, "Server_restarts_in_5_minutes", 40), {"Server restarts in 5 minutes"}, {}},
      {"no map", m(2859).u16(6, 3).u16(8, 0), {"There isn't any map for this area.."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The logs add up across messages, so without this a row would also see the lines and sounds
    // of the rows before it.
    clear_logs();
    party(c.message);
    EXPECT_EQ(line_texts(), c.lines);
    EXPECT_EQ(sounds(), c.sounds);
    for (const auto& [text, code] : lines()) EXPECT_EQ(code, 10);
  }
}

// The eleven characters fill the eleven byte field and leave no room for a closing zero. The text
// has to end where the message ends, and its underscores still become spaces.
TEST_F(PartyNoticesTest, ServerTextStopsAtTheMessageEnd) {
  party(MessageBuilder(kNotifyId, 2871).text(6, "no_end_here", 11));
  EXPECT_EQ(line_texts(), std::vector<std::string>{"no end here"});
}

// Two lists are fed by the same notice and treat a repeat differently: whisper_partners keeps Bob
// once, in his first place, while the recent names take him a second time at the front.
TEST_F(PartyNoticesTest, WhisperModeSetsTheTargetAndTheRecentNames) {
  party(MessageBuilder(kNotifyId, 2869).text(6, "Bob", 11));
  party(MessageBuilder(kNotifyId, 2869).text(6, "Cat", 11));
  party(MessageBuilder(kNotifyId, 2869).text(6, "Bob", 11));
  EXPECT_EQ(game.whisper_target, "Bob");
  EXPECT_EQ(ChatManager::instance().whisper_partners, (std::vector<std::string>{"Bob", "Cat"}));
  // Newest first; a name already there is added again.
  EXPECT_EQ(whisper_names(), (std::vector<std::string>{"Bob", "Cat", "Bob"}));
  const ChatManager& chat = ChatManager::instance();
  // EXPECT_STREQ would also accept a null pointer as a value to compare, so the slot under the
  // cursor is first required to exist. The cursor stands on the newest name.
  ASSERT_NE(chat.whisper_name(chat.whisper_cursor), nullptr);
  EXPECT_STREQ(chat.whisper_name(chat.whisper_cursor), "Bob");
  EXPECT_EQ(line_texts(), (std::vector<std::string>{"Whispering mode set with Bob.", "Whispering mode set with Cat.",
                                                    "Whispering mode set with Bob."}));
  // Leaving whisper mode needs no payload; the message is just the id and the code.
  party(MessageBuilder(kNotifyId, 2870));
  EXPECT_TRUE(game.whisper_target.empty());
  EXPECT_EQ(line_texts().back(), "Whispering mode disabled.");
}

// Seven names go in and five stay, so W0 and W1 drop off the end. The partner list is not bound by
// that limit and still holds all seven.
TEST_F(PartyNoticesTest, RecentWhisperNamesKeepTheNewestFive) {
  for (int i = 0; i < 7; ++i) party(MessageBuilder(kNotifyId, 2869).text(6, "W" + std::to_string(i), 11));
  EXPECT_EQ(whisper_names(), (std::vector<std::string>{"W6", "W5", "W4", "W3", "W2"}));
  EXPECT_EQ(ChatManager::instance().whisper_partners.size(), 7u);
}

// The flag mutes the line but not the change: the target is set even when nothing is said. It is
// used up by one notice, so the same message sent again does speak.
TEST_F(PartyNoticesTest, QuietFlagSilencesOneWhisperLine) {
  game.suppress_whisper_notice = 1;
  party(MessageBuilder(kNotifyId, 2869).text(6, "Bob", 11));
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(game.suppress_whisper_notice, 0);
  EXPECT_EQ(game.whisper_target, "Bob");
  party(MessageBuilder(kNotifyId, 2869).text(6, "Bob", 11));
  EXPECT_EQ(line_texts(), std::vector<std::string>{"Whispering mode set with Bob."});

  game.suppress_whisper_notice = 1;
  party(MessageBuilder(kNotifyId, 2870));
  // The log was not cleared, so a count still at 1 means the muted switch-off added nothing to the
  // earlier line. The flag works for both whisper notices.
  EXPECT_EQ(line_texts().size(), 1u);
  EXPECT_TRUE(game.whisper_target.empty());
}

// The restriction's 30 seconds appear in the text, while the notice itself stays up for 10
// seconds, a separate number.
TEST_F(PartyNoticesTest, MovementRestrictionShowsATopNoticeWithTheMapName) {
  party(MessageBuilder(kNotifyId, 2965).i16(6, 30).text(8, "nowhere", 11));
  char shown[32] = {};
  // The expected text goes through the same name lookup as the notice, so the check does not
  // depend on what the lookup gives for this map.
  game.get_map_display_name("nowhere", shown);
  EXPECT_EQ(screen->top_notice_text, std::string("You can't move to other position for 30 seconds except ") + shown);
  EXPECT_EQ(screen->top_notice_seconds, 10);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 25}}));
}

// A nonzero value at offset 8 opens window 22 without a line. The "no map" row above has zero
// there and gets a line instead.
TEST_F(PartyNoticesTest, MapNoticeOpensTheMapWindow) {
  party(MessageBuilder(kNotifyId, 2859).u16(6, 7).u16(8, 4));
  EXPECT_TRUE(dialogs()->is_enabled(22));
  EXPECT_TRUE(lines().empty());
}

// ---------------------------------------------------------------- titles

MessageBuilder titles(const std::array<std::int32_t, 77>& counters, std::int8_t active = -1) {
  MessageBuilder m(kNotifyId, 3069);
  // 77 counters of 4 bytes fill offsets 6 to 313, which puts the worn title at 314 and makes a
  // whole message 315 bytes long.
  for (std::size_t i = 0; i < counters.size(); ++i) m.i32(6 + i * 4, counters[i]);
  // The value -1 travels as the byte 0xFF and has to come back as -1, so the reader must treat
  // this byte as signed.
  m.u8(314, static_cast<std::uint8_t>(active));
  return m;
}

// Counters are compared with those last stored for the same character, so a name has to be set
// before the first titles message. Tests change the counters array and send it whole again; the
// rise between two messages is what counts.
class TitleNoticesTest : public PartyNoticesTest {
 protected:
  void SetUp() override {
    PartyNoticesTest::SetUp();
    game.m_character_name = "Hero";
  }
  std::vector<std::string> title_texts() {
    std::vector<std::string> out;
    for (const auto& [kind, text] : texts_of(kSelf)) {
      // Other floating texts of the own character are left out; kind 5 is the one title
      // announcements use.
      if (kind == 5) out.push_back(text);
    }
    return out;
  }
  std::array<std::int32_t, 77> counters{};
};

// Going from 999 to 1001 crosses the first rank, and counter 50 rises from 0 to 1, so both would
// be announced if counters_loaded were not 0. The values and the worn title are stored all the
// same.
TEST_F(TitleNoticesTest, FirstCountersAfterLoginNeverAnnounce) {
  counters[0] = 999;
  party(titles(counters, 3));
  counters[0] = 1001;
  counters[50] = 1;
  // Known only now: this first arrival for the character announces nothing.
  game.titles.counters_loaded = 0;
  party(titles(counters, 3));
  EXPECT_TRUE(title_texts().empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(game.titles.counters_loaded, 1);
  EXPECT_EQ(game.titles.counters[0], 1001);
  EXPECT_EQ(game.titles.active_kind, 3);
}

TEST_F(TitleNoticesTest, RankRisesAnnounceEachNewTitle) {
  // These fix the rank limits the numbers below rely on. Should the limits move, the test stops
  // here and not at a puzzling missing title.
  ASSERT_EQ(qm::client::get_title_rank(0, 995), 0);
  ASSERT_EQ(qm::client::get_title_rank(0, 1001), 1);
  ASSERT_EQ(qm::client::get_title_rank(3, 40), 0);
  counters[0] = 995;
  // This first message is the silent baseline; the rises below are measured from it.
  party(titles(counters));
  counters[0] = 1001;  // kills: rank 0 -> 1
  counters[50] = 1;    // a profession counter: rank 0 -> 1
  counters[3] = 40;    // rises without a new rank
  party(titles(counters, -1));
  const std::string kill = "NEW TITLE ACQUIRED!\n" + qm::client::get_monster_kill_title(0) + " Lv.1";
  const std::string craft = "NEW TITLE ACQUIRED!\n" + qm::client::get_profession_title(50, 1) + " Lv.1";
  // Announcements follow the counter index, 0 before 50, with one sound for each title. Counter 3
  // rises by 40 but gains no rank, so it adds neither.
  EXPECT_EQ(title_texts(), (std::vector<std::string>{kill, craft}));
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}, {2, 14}}));
  EXPECT_EQ(AudioManager::instance().sound_requests().front().distance, 5);
  EXPECT_EQ(game.titles.active_kind, -1);
}

// The smallest rise among the counters that did rise decides for all of them. Here the rises are
// 2000 and 50, the smallest is 50, and nothing is said. Counters that stand still must not count,
// or the smallest would be 0.
TEST_F(TitleNoticesTest, ASmallestRiseOf50SuppressesEveryTitle) {
  party(titles(counters));
  counters[0] = 2000;
  counters[50] = 50;
  party(titles(counters));
  EXPECT_TRUE(title_texts().empty());
  // Muted rises are stored as well, so the next message is compared with 50 and not with 0.
  EXPECT_EQ(game.titles.counters[50], 50);

  counters[0] = 10049;  // 49 and 8049: the smallest rise decides
  counters[50] = 99;
  party(titles(counters));
  EXPECT_EQ(title_texts().size(), 2u);
}

// Hero's 999 must not serve as the baseline for Other. The new name makes the counters unknown
// again, so 1001 arrives as a silent first message.
TEST_F(TitleNoticesTest, AnotherCharacterStartsFromZeroAndUnknown) {
  counters[0] = 999;
  party(titles(counters));
  game.m_character_name = "Other";
  counters[0] = 1001;
  party(titles(counters));
  EXPECT_TRUE(title_texts().empty());
  EXPECT_EQ(game.titles.owner_name, "Other");
}

TEST_F(TitleNoticesTest, ACutMessageKeepsTheCountersAndTheWornTitle) {
  counters[0] = 1001;
  party(titles(counters, 0));
  // All three lengths fall short of 315. At 314 the counters are complete and just the worn title
  // is missing, yet the message is still dropped as a whole.
  for (const std::size_t length : {std::size_t{6}, std::size_t{200}, std::size_t{314}}) {
    SCOPED_TRACE(length);
    // The cut message carries zeros and -1, so applying even a part of it would show up against
    // the stored 1001 and 0.
    MessageBuilder cut = titles({}, -1);
    cut.length(length);
    party(cut);
    EXPECT_EQ(game.titles.counters[0], 1001);
    EXPECT_EQ(game.titles.active_kind, 0);
  }
  MessageBuilder whole = titles({}, -1);
  // At exactly 315 bytes the same content is accepted and overwrites both values.
  whole.length(315);
  party(whole);
  EXPECT_EQ(game.titles.counters[0], 0);
  EXPECT_EQ(game.titles.active_kind, -1);
}

// ---------------------------------------------------------------- crusade structures

MessageBuilder structures(std::uint16_t code, const std::string& map, std::uint16_t first,
                          const std::vector<CrusadeStructure>& entries) {
  MessageBuilder m(kNotifyId, code);
  // The map name takes 11 bytes from 6, the first slot index sits at 17 and the count at 19.
  // Entries follow from 20.
  m.text(6, map, 11).u16(17, first).u8(19, static_cast<std::uint8_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // An entry is 6 bytes: kind, x and y as two bytes each, then side. Entry 1 thus starts at 26.
    const std::size_t at = 20 + i * 6;
    m.u8(at, entries[i].kind).i16(at + 1, entries[i].x).i16(at + 3, entries[i].y).u8(at + 5, entries[i].side);
  }
  return m;
}

// Code 2967 carries a part and 2968 the last part. The second message starts at slot 2, behind the
// two already filled, and being last it empties the slots after its own, including the stale one
// at 200.
TEST_F(PartyNoticesTest, MiddleMapStructuresAreMirroredAndAFinalPartClearsTheRest) {
  auto& table = crusade_structure_table();
  table[200] = CrusadeStructure{41, 1, 1, 1};
  party(structures(2967, "2ndmiddle", 0, {{40, 10, 20, 1}, {7, 11, 21, 2}}));
  party(structures(2968, "2ndmiddle", 2, {{42, 12, -22, 3}}));
  EXPECT_EQ(game.structure_map_name, "2ndmiddle");
  EXPECT_EQ(table[0].kind, 40);
  EXPECT_EQ(table[1].kind, 7);
  EXPECT_EQ(table[2].y, -22);
  EXPECT_EQ(table[200].kind, 0);
  const auto* filed = crusade_structure_store().published("2ndmiddle");
  ASSERT_NE(filed, nullptr);
  // Three entries were sent but two are published: kind 7 reaches the table and not the store, so
  // 42 moves up to index 1.
  ASSERT_EQ(filed->size(), 2u);
  EXPECT_EQ((*filed)[1].kind, 42);
}

// The slot table and structure_map_name belong to the middle map. A list for another map is
// published in the store and leaves both alone.
TEST_F(PartyNoticesTest, OtherMapsOnlyReachTheStructureStore) {
  party(structures(2968, "elsewhere", 0, {{41, 5, 6, 0}}));
  EXPECT_TRUE(game.structure_map_name.empty());
  EXPECT_EQ(crusade_structure_table()[0].kind, 0);
  ASSERT_NE(crusade_structure_store().published("elsewhere"), nullptr);
  EXPECT_EQ(crusade_structure_store().published("elsewhere")->size(), 1u);
}

// A count above what the message holds reads only its whole entries.
TEST_F(PartyNoticesTest, AStructureCountIsCutToTheWholeEntriesPresent) {
  struct Case {
    const char* what;
    std::uint8_t claimed;
    std::size_t extra_bytes;  // of a third entry, cut short
    std::size_t stored;
  };
  const Case cases[] = {
      {"two whole entries and half a third", 5, 3, 2},
      {"two whole entries and nothing more", 200, 0, 2},
      {"fewer claimed than present", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    crusade_structure_table().fill(CrusadeStructure{});
    MessageBuilder m = structures(2968, "2ndmiddle", 0, {{40, 10, 20, 1}, {41, 11, 21, 2}});
    // A third entry would start at 20 + 2 * 6 = 32. Three bytes there give 35 in all, and (35 -
    // 20) / 6 leaves two whole entries; reading the half one would put kind 42 in slot 2.
    for (std::size_t i = 0; i < c.extra_bytes; ++i) m.u8(32 + i, 42);
    // Replaces the true count that structures() wrote. The stored number is the smaller of this
    // claim and the whole entries present.
    m.u8(19, c.claimed);
    party(m);
    const auto* filed = crusade_structure_store().published("2ndmiddle");
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(filed->size(), c.stored);
    EXPECT_EQ(crusade_structure_table()[2].kind, 0);
  }
}

// Starting at 298, the first two entries land in 298 and 299, and the other two would need 300 and
// 301, past the end.
TEST_F(PartyNoticesTest, StructuresPastTheTableEndHaveNoSlot) {
  party(structures(2968, "2ndmiddle", 298, {{40, 1, 1, 1}, {41, 2, 2, 2}, {42, 3, 3, 3}, {40, 4, 4, 4}}));
  EXPECT_EQ(crusade_structure_table()[298].kind, 40);
  EXPECT_EQ(crusade_structure_table()[299].kind, 41);
  // The largest first index the field can carry; the call has to return without touching a slot.
  party(structures(2968, "2ndmiddle", 65535, {{40, 1, 1, 1}}));
}

TEST_F(PartyNoticesTest, AStructureListCutShortKeepsOnlyItsWholeEntries) {
  auto& table = crusade_structure_table();
  table[2] = CrusadeStructure{36, 9, 9, 1};
  table[3] = CrusadeStructure{37, 8, 8, 2};
  // Three entries claimed, two and a half sent.
  MessageBuilder cut = structures(2967, "2ndmiddle", 0, {{40, 10, 20, 1}, {38, 11, 21, 2}, {39, 12, 22, 1}});
  cut.u8(19, 5);
  // The length leaves 35 - 20 = 15 bytes for entries, two whole ones and three bytes over, while
  // the count byte says 5.
  cut.length(20 + 2 * 6 + 3);
  party(cut);
  EXPECT_EQ(table[0].kind, 40);
  EXPECT_EQ(table[1].kind, 38);
  // Code 2967 is not the last part, so slots behind the whole entries keep what they held before.
  EXPECT_EQ(table[2].kind, 36) << "a half entry is not read as an empty one";
  EXPECT_EQ(table[3].kind, 37);
  // The last part clears what follows its whole entries.
  MessageBuilder last = structures(2968, "2ndmiddle", 1, {{42, 5, 5, 0}});
  // The count says 9 with one entry present. Clearing starts after the entry really read, at slot
  // 2, and not after the claimed nine.
  last.u8(19, 9);
  party(last);
  EXPECT_EQ(table[1].kind, 42);
  EXPECT_EQ(table[2].kind, 0);
  EXPECT_EQ(table[3].kind, 0);
}

TEST_F(PartyNoticesTest, ShortSocialMessagesReadZerosAndNeverCrash) {
  for (const std::uint16_t code : {2859, 2867, 2868, 2869, 2870, 2871, 2882, 2884, 2885, 2965, 2967, 2968, 3069}) {
    SCOPED_TRACE(code);
    // Only the id and the code remain, so each payload field lies past the end.
    party(MessageBuilder(kNotifyId, code).length(6));
  }
  // With zeros read, the map notice takes its "no map" path and the window stays closed.
  EXPECT_FALSE(dialogs()->is_enabled(22));
}

}  // namespace
}  // namespace qm::test
