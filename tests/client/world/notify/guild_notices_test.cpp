// Guild messages: the creation follow-ups at the server, the guild record
// and the window's lists, command replies and refresh flags, member events,
// the guild chat ring, and messages that are short or arrive off the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_mode_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/guild/guild_state.h"
#include "tests/client/world/notify/player_notices_fixture.h"

namespace qm::test {
namespace {

// Both directions use ids in this range: what the tests deliver carries 0x1C000004, while the
// messages the client sends back start with 0x1C000003, low byte first as 03 00 00 1C.
constexpr std::uint32_t kGuildId = 0x1C000004;
using Lines = std::vector<std::pair<std::string, int>>;

// Guild data lives in two places, the guild fields of `game` and the screen's `guild_state`. A
// handler may write either or both, so the tests check each side separately. `deliver` calls the
// guild handler directly, while `member_event` goes through the dispatcher.
class GuildNoticesTest : public PlayerNoticesTest {
 protected:
  // A reference into the live screen, so a test can preset fields before a message and see the
  // handler's writes right after it.
  GuildState& guild() { return screen->guild_state; }
  // The id takes four bytes and the sub code two, which is why the fields of every guild message
  // below start at offset 6.
  static MessageBuilder guild_message(std::uint16_t sub_code) {
    return MessageBuilder(kGuildId, sub_code);
  }
  // A reply with its result byte, as long as the server's short form.
  static MessageBuilder reply(std::uint16_t sub_code, std::uint8_t result) {
    return guild_message(sub_code).u8(6, result).length(10);
  }
  void deliver(const MessageBuilder& m) { game.on_guild_message(m.data(), m.size()); }
  // The event byte is at 6, the name fills 11 bytes from 8, and the value follows directly at 8 +
  // 11 = 19. The dispatcher must report the message as handled even for events that change
  // nothing, such as 200.
  void member_event(std::uint8_t event, const std::string& name, std::uint8_t value) {
    const MessageBuilder m = MessageBuilder(kNotifyId, 3070).u8(6, event).text(8, name, 11).u8(19, value);
    EXPECT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }
  // Sets the game's own copy only; the name held in `guild_state` stays as it was.
  void set_own_guild(const std::string& name, std::int32_t rank) {
    set_guild_text(game.guild_name, name);
    game.guild_rank = rank;
  }
  std::string own_guild() const { return std::string(guild_field_text(game.guild_name)); }
  // The state outlives each row of a table loop, so both flags go back to zero before a delivery.
  // Otherwise a 1 raised by one row could pass for the result of the next.
  void reset_flags() {
    guild().refresh_info = 0;
    guild().refresh_members = 0;
  }
  bool window_open(int id) { return screen->dialogs()->is_enabled(id); }
};

// Taking ints lets numbers and character literals mix in one list without narrowing errors; each
// value is then cut to a byte.
Bytes bytes_of(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// ---------------------------------------------------------------- creation

TEST_F(GuildNoticesTest, CreationSendsTheMarkAndAnInvitationPerFounderByteExact) {
  game.location_key = "aresden_city_hall";
  // The success reply carries no more than a result byte, so the name, mark and founders must come
  // from what was stored when the player asked for the guild.
  guild().pending_create_name = "Ironhold";
  guild().pending_emblem = 3;
  guild().pending_founders = {"Alice", "Bartholomew9"};
  // Seeded so that the check for an empty `founder_status` further down proves a clearing and not
  // just an untouched map.
  guild().founder_status["Alice"] = 255;

  deliver(reply(2, 0));

  const std::vector<Bytes> got = sent(3);
  ASSERT_EQ(got.size(), 3u);
  // Four id bytes, sub code 56 as two bytes, then the chosen mark 3.
  EXPECT_EQ(got[0], bytes_of({0x03, 0x00, 0x00, 0x1C, 56, 0, 3}));
  // An invitation is 18 bytes: six of header with sub code 7, then a fixed 12-byte name field.
  // "Alice" fills five of those and seven zeros follow.
  EXPECT_EQ(got[1], bytes_of({0x03, 0x00, 0x00, 0x1C, 7, 0, 'A', 'l', 'i', 'c', 'e', 0, 0, 0, 0, 0, 0, 0}));
  // At most ten characters of a name, then zeros to the end.
  EXPECT_EQ(got[2], bytes_of({0x03, 0x00, 0x00, 0x1C, 7, 0, 'B', 'a', 'r', 't', 'h', 'o', 'l', 'o', 'm', 'e', 0, 0}));
  EXPECT_EQ(lines(), (Lines{{"Guild created successfully!", 0},
                            {"2 invitation(s) sent to the founding members.", 0}}));

  EXPECT_EQ(own_guild(), "Ironhold");
  EXPECT_EQ(game.guild_rank, 0);
  EXPECT_EQ(game.guild_mark, 3);
  const GuildState& g = guild();
  EXPECT_EQ(std::string(guild_field_text(g.name)), "Ironhold");
  EXPECT_EQ(std::string(guild_field_text(g.founder)), "Hero");
  // The location key has 17 characters, but the city is kept in 16 bytes with a closing zero, so
  // 15 remain and the final "ll" is lost.
  EXPECT_EQ(std::string(guild_field_text(g.city)), "aresden_city_ha");
  EXPECT_EQ(g.own_rank, 0);
  EXPECT_EQ(g.member_count, 1);
  EXPECT_EQ(g.member_max, 128);
  EXPECT_EQ(g.info_loaded, 1);
  EXPECT_EQ(g.icon, 3);
  // The mark is also remembered as the last choice, the field a later reply 57 takes its mark
  // from.
  EXPECT_EQ(g.last_icon_choice, 3);
  // The pending values are used up by the reply. With a zero mark and no founders, another success
  // reply has nothing to send, as the next test shows.
  EXPECT_EQ(g.pending_emblem, 0);
  EXPECT_TRUE(g.pending_founders.empty());
  EXPECT_TRUE(g.founder_status.empty());
  EXPECT_EQ(g.last_reply_sub_code, 2);
  EXPECT_EQ(g.last_reply_result, 0);
}

// With nothing pending, neither message 56 nor any invitation goes out, and the line counting
// invitations is left out too. The success itself still counts: the rank becomes 0 and the guild
// is marked as loaded.
TEST_F(GuildNoticesTest, CreationWithoutMarkFoundersOrNameSendsNothingAndLeavesTheNamesEmpty) {
  deliver(reply(2, 0));
  EXPECT_TRUE(sent(0).empty());
  EXPECT_EQ(lines(), (Lines{{"Guild created successfully!", 0}}));
  EXPECT_EQ(own_guild(), "");
  EXPECT_EQ(game.guild_rank, 0);
  EXPECT_EQ(guild().info_loaded, 1);
}

// ---------------------------------------------------------------- replies

TEST_F(GuildNoticesTest, RepliesPostTheirTextsAndRaiseTheirFlags) {
  // `flag_a` is the expected `refresh_info` and `flag_b` the expected `refresh_members`. For
  // example, {64, 0} refreshes just the members, {20, 0} just the guild info, and {68, 0} both.
  struct Case {
    std::uint16_t sub_code;
    std::uint8_t result;
    const char* text;  // null: no line
    std::uint8_t flag_a;
    std::uint8_t flag_b;
  };
  // The text depends on sub code and result together. Result 10 tells a leader to disband under 6
  // but refuses an upgrade under 62, and result 2 means missing gold under 28 yet posts nothing
  // under 6. The successes of 4, 6 and 10 also change the player's guild and have tests of their
  // own.
  const Case cases[] = {
      {2, 2, "Not enough gold to create guild (need 5000).", 0, 0},
      {2, 3, "Level too low to create guild (need 180).", 0, 0},
      {2, 4, "Not enough agility to create guild (need 10).", 0, 0},
      {2, 5, "You are already in a guild.", 0, 0},
      {2, 9, "Guild name is already taken.", 0, 0},
      {2, 1, "Failed to create guild.", 0, 0},
      {4, 11, "Cannot disband: withdraw all bank items first.", 0, 0},
      {4, 3, nullptr, 0, 0},
      {6, 10, "Leader cannot leave. Disband instead.", 0, 0},
      {6, 2, nullptr, 0, 0},
      {8, 21, "Cannot invite an enemy faction player.", 0, 0},
      {8, 0, nullptr, 0, 0},
      {16, 0, "Join request sent!", 0, 0},
      {16, 7, "Guild not found.", 0, 0},
      {16, 19, "You already have a pending request.", 0, 0},
      {16, 21, "Cannot join an enemy faction's guild.", 0, 0},
      {16, 3, nullptr, 0, 0},
      {20, 0, nullptr, 1, 0},
      {20, 21, "Cannot accept an enemy faction player.", 0, 0},
      {28, 0, "Donation successful!", 1, 0},
      {28, 2, "Not enough gold.", 0, 0},
      {28, 5, "Donation failed.", 0, 0},
      {62, 0, "Guild upgrade purchased!", 1, 0},
      {62, 2, "Not enough resources in the guild pool.", 0, 0},
      {62, 10, "Only the Guildmaster can buy upgrades.", 0, 0},
      {62, 1, "Guild upgrade failed.", 0, 0},
      {64, 0, nullptr, 0, 1},
      {64, 10, "Only the Guildmaster can assign roles.", 0, 0},
      {64, 1, nullptr, 0, 0},
      {66, 0, nullptr, 1, 0},
      {66, 10, "Only guild leadership can change recruitment.", 0, 0},
      {66, 1, nullptr, 0, 0},
      {68, 0, "Guild leadership transferred.", 1, 1},
      {68, 10, "Only the Guild Master can transfer leadership.", 0, 0},
      {68, 4, "Leadership transfer failed.", 0, 0},
      {75, 10, "Only guild leadership can summon members.", 0, 0},
      {75, 0, nullptr, 0, 0},
      {77, 10, "Only guild leadership can cancel the war.", 0, 0},
      {77, 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    // Every row runs the same expectations, so the trace is what names the failing sub code and
    // result.
    SCOPED_TRACE(std::to_string(c.sub_code) + "/" + std::to_string(c.result));
    // The log is shared by the whole process and `lines()` is compared as a complete list, so
    // lines of the previous row must go first.
    EventMessageLog::instance().clear();
    reset_flags();
    deliver(reply(c.sub_code, c.result));
    EXPECT_EQ(lines(), c.text != nullptr ? (Lines{{c.text, 0}}) : Lines{});
    EXPECT_EQ(guild().refresh_info, c.flag_a);
    EXPECT_EQ(guild().refresh_members, c.flag_b);
  }
  // Checked once after the loop: none of these replies may make the client send anything.
  EXPECT_TRUE(sent(0).empty());
}

TEST_F(GuildNoticesTest, ResultRepliesAreRecordedAsTheLastReply) {
  // Result 77 appears in no row of the reply table, so a reply is recorded whether or not its
  // result has a text.
  for (std::uint16_t sub_code : {4, 6, 8, 10, 12, 14, 16, 20, 22, 28, 32, 34, 38, 42, 44}) {
    deliver(reply(sub_code, 77));
    EXPECT_EQ(guild().last_reply_sub_code, sub_code);
    EXPECT_EQ(guild().last_reply_result, 77);
  }
  // The command texts and the mark change leave the last reply alone.
  for (std::uint16_t sub_code : {57, 62, 64, 66, 68, 75, 77}) {
    deliver(reply(sub_code, 1));
    // 44 is the last sub code of the first loop, so it must still stand after each of these
    // replies.
    EXPECT_EQ(guild().last_reply_sub_code, 44) << sub_code;
  }
}

TEST_F(GuildNoticesTest, DisbandAndLeaveClearThePlayersGuild) {
  for (std::uint16_t sub_code : {4, 6}) {
    // Set again on each pass, because the first reply wipes the guild and the second would
    // otherwise have nothing to clear.
    set_own_guild("Ironhold", 2);
    game.guild_war = 1;
    guild().info_loaded = 1;
    deliver(reply(sub_code, 0));
    EXPECT_EQ(own_guild(), "");
    // -1 stands for no guild; 0 cannot, since it is the rank a player gets by creating one.
    EXPECT_EQ(game.guild_rank, -1);
    EXPECT_EQ(game.guild_war, 0);
    EXPECT_EQ(guild().info_loaded, 0);
  }
  // The log is not cleared between the passes, so both lines are expected, in the order of the
  // replies.
  EXPECT_EQ(lines(), (Lines{{"Guild has been disbanded.", 0}, {"You left the guild.", 0}}));
}

TEST_F(GuildNoticesTest, InvitationOpensTheOperationWindowAndJoiningTakesItsGuild) {
  // Sub code 8 has two meanings. A message of 40 bytes with a guild name at 6 and an inviter at 27
  // is an invitation to this player; anything else is the result of an invitation the player sent.
  deliver(guild_message(8).text(6, "Stonewatch", 21).text(27, "Mara", 11).length(40));
  EXPECT_EQ(guild().invitation.pending, 1);
  EXPECT_EQ(std::string(guild_field_text(guild().invitation.guild)), "Stonewatch");
  EXPECT_EQ(std::string(guild_field_text(guild().invitation.inviter)), "Mara");
  EXPECT_TRUE(window_open(8));
  // An invitation is not an answer to a command, so the last reply stays untouched.
  EXPECT_EQ(guild().last_reply_sub_code, 0);

  // The join reply names no guild. The name comes from the stored invitation, so it has to be
  // copied before the invitation is closed.
  deliver(reply(10, 0));
  EXPECT_EQ(own_guild(), "Stonewatch");
  EXPECT_EQ(game.guild_rank, 3);
  EXPECT_EQ(guild().refresh_info, 1);
  EXPECT_EQ(guild().invitation.pending, 0);
  EXPECT_EQ(lines(), (Lines{{"You joined the guild!", 0}}));
}

TEST_F(GuildNoticesTest, InvitationWithoutBothNamesIsAnInviteResult) {
  // 40 bytes but no guild name; a name pair in a 39-byte message.
  for (const MessageBuilder& m : {guild_message(8).text(27, "Mara", 11).length(40),
                                  guild_message(8).text(6, "Stonewatch", 21).text(27, "Mara", 11).length(39)}) {
    EventMessageLog::instance().clear();
    deliver(m);
    EXPECT_EQ(guild().invitation.pending, 0);
    EXPECT_FALSE(window_open(8));
    // Recorded as a reply with sub code 8, which shows that the message took the result path and
    // not the invitation path.
    EXPECT_EQ(guild().last_reply_sub_code, 8);
  }
  EXPECT_EQ(lines(), Lines{});
  // A failed join keeps the player's guild and closes the invitation.
  guild().invitation.pending = 1;
  deliver(reply(10, 4));
  EXPECT_EQ(guild().invitation.pending, 0);
  EXPECT_EQ(game.guild_rank, -1);
}

TEST_F(GuildNoticesTest, MarkChangeTakesTheAppliedMarkOnSuccessOnly) {
  // Reply 57 says no more than whether the change worked; the mark itself is the one remembered
  // here. A refusal therefore leaves the icon at 0, and the success moves 6 into both the guild
  // state and the game.
  guild().last_icon_choice = 6;
  deliver(reply(57, 1));
  EXPECT_EQ(guild().icon, 0);
  deliver(reply(57, 0));
  EXPECT_EQ(guild().icon, 6);
  EXPECT_EQ(game.guild_mark, 6);
}

// ---------------------------------------------------------------- the guild record

MessageBuilder guild_record(std::size_t length) {
  // Fills a whole guild record, then sets its size to `length`, so the same content can be sent
  // complete or one byte short.
  MessageBuilder m(kGuildId, 26);
  // The 25 letters exceed the 21-byte name field, and the history count of 9 exceeds the five
  // entries there is room for: they start at 82, take 26 bytes each and end at 82 + 5 * 26 = 212,
  // where the leader's look begins. Entry 1 is filled instead of entry 0, so that a wrong entry
  // size shows up.
  m.text(6, std::string(25, 'G'), 21)
      .text(27, "Founderman", 11)
      .text(38, "Vuzariv Hallows", 16)
      .u8(54, 0xFF)
      .u16(55, 37)
      .u16(57, 128)
      .i32(60, 5000)
      .i32(64, 12)
      .i32(68, 340)
      .i32(72, 99)
      .i16(76, 4)
      .i16(78, -2)
      .u8(80, 9)
      .text(82 + 26, "Ashen", 21)
      .u16(82 + 26 + 21, 15)
      .u16(82 + 26 + 23, 9)
      .u8(82 + 26 + 25, 1)
      .u16(212, 5)
      .u8(214, 0xAB)
      .u8(281, 0xCD)
      .text(282, "Rally at dawn", 38)
      .i16(320, 7)
      .i32(322, 1234)
      .i32(326, 5000)
      .u8(330, 255)
      .u16(332, 1)
      .u16(334, 2)
      .u16(336, 3)
      .u16(338, 4)
      .u16(340, 5)
      .u8(342, 3)
      .u8(343, 1)
      .u8(344, 2)
      .u8(345, 1)
      .u8(346, 1)
      .length(length);
  return m;
}

TEST_F(GuildNoticesTest, RecordOf348BytesFillsTheGuildAnd347ClearsIt) {
  deliver(guild_record(348));
  const GuildState& g = guild();
  EXPECT_EQ(std::string(guild_field_text(g.name)), std::string(20, 'G'));
  EXPECT_EQ(std::string(guild_field_text(g.founder)), "Founderman");
  EXPECT_EQ(std::string(guild_field_text(g.city)), "Vuzariv Hallows");
  // The same byte 0xFF is kept unsigned here but becomes -1 in `game.guild_rank` below, so the two
  // ranks must not be compared directly.
  EXPECT_EQ(g.own_rank, 0xFF);
  EXPECT_EQ(g.member_count, 37);
  EXPECT_EQ(g.member_max, 128);
  EXPECT_EQ(g.gold, 5000);
  EXPECT_EQ(g.majestics, 12);
  EXPECT_EQ(g.contribution, 340);
  EXPECT_EQ(g.eks, 99);
  EXPECT_EQ(g.war_wins, 4);
  EXPECT_EQ(g.war_losses, -2);
  // The record says 9; the count is cut to the five entries that can be stored, which keeps loops
  // over the history inside the array.
  EXPECT_EQ(g.war_history_count, 5);
  EXPECT_EQ(std::string(guild_field_text(g.war_history[1].opponent)), "Ashen");
  EXPECT_EQ(g.war_history[1].own_score, 15);
  EXPECT_EQ(g.war_history[1].enemy_score, 9);
  EXPECT_EQ(g.war_history[1].won, 1);
  EXPECT_EQ(g.leader_look_kind, 5);
  // The look spans bytes 214 to 281, 68 in all. Marking its first and last byte checks both ends
  // of the copy.
  EXPECT_EQ(g.leader_look.front(), 0xAB);
  EXPECT_EQ(g.leader_look.back(), 0xCD);
  EXPECT_EQ(std::string(guild_field_text(g.motd)), "Rally at dawn");
  EXPECT_EQ(g.level, 7);
  EXPECT_EQ(g.exp, 1234);
  EXPECT_EQ(g.exp_next, 5000);
  EXPECT_EQ(g.icon, 255);
  EXPECT_EQ(g.upgrade_levels, (std::array<std::uint16_t, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(g.recruitment_open, 1);
  EXPECT_EQ(g.captains_in_use, 2);
  EXPECT_EQ(g.raid_masters_in_use, 1);
  EXPECT_EQ(g.hunt_masters_in_use, 1);
  EXPECT_EQ(g.info_loaded, 1);
  EXPECT_EQ(own_guild(), std::string(20, 'G'));
  EXPECT_EQ(game.guild_rank, -1) << "the rank byte is signed";
  EXPECT_EQ(game.guild_mark, 255);
  EXPECT_EQ(game.guild_role_bits, 3);

  // One byte less than a full record is taken as having no guild, not as a record to read in part.
  deliver(guild_record(347));
  EXPECT_EQ(own_guild(), "");
  EXPECT_EQ(game.guild_rank, -1);
  EXPECT_EQ(game.guild_mark, 0);

  // The full record had already left the rank at -1, so a real rank and mark are set here to make
  // the clearing visible.
  set_own_guild("Ironhold", 1);
  game.guild_mark = 4;
  // Six bytes hold the id and sub code alone, the shortest form of the answer for a player without
  // a guild.
  deliver(guild_message(26).length(6));
  EXPECT_EQ(own_guild(), "");
  EXPECT_EQ(game.guild_rank, -1);
  EXPECT_EQ(game.guild_mark, 0);
}

// ---------------------------------------------------------------- lists

MessageBuilder roster(std::uint8_t count, std::size_t entries) {
  // The declared count and the entries really present are separate arguments, so a test can make
  // them disagree.
  MessageBuilder m(kGuildId, 24);
  m.u8(6, count);
  for (std::size_t i = 0; i < entries; ++i) {
    // Entries start at 10 and take 52 bytes each, so member 127 starts at 10 + 127 * 52 = 6614.
    const std::size_t at = 10 + i * 52;
    m.text(at, "member" + std::to_string(i), 11).u8(at + 11, static_cast<std::uint8_t>(i % 4));
  }
  return m;
}

TEST_F(GuildNoticesTest, RosterKeepsTheFirst128MembersWithTheirFields) {
  deliver(roster(130, 130));
  EXPECT_EQ(guild().members_listed, 128);
  // 130 members are declared and present but 128 are kept, so the last slot holds the member with
  // index 127 and the two after it are dropped.
  EXPECT_EQ(std::string(guild_field_text(guild().members[127].name)), "member127");

  MessageBuilder one(kGuildId, 24);
  // One entry with a different value in nearly every field. It ends at 10 + 52 = 62, exactly the
  // message length, so the last field is read right up to the end.
  one.u8(6, 1)
      .text(10, "Longername11", 11)
      .u8(21, 2)
      .u8(24, 1)
      .i32(26, 1700000000)
      .i32(30, 1700000500)
      .i32(34, -40)
      .u16(38, 321)
      .u8(40, 1)
      .u8(41, 0)
      .text(42, "AFK in town", 16)
      .u16(58, 65535)
      .length(62);
  deliver(one);
  const GuildMember& m = guild().members[0];
  EXPECT_EQ(guild().members_listed, 1);
  EXPECT_EQ(std::string(guild_field_text(m.name)), "Longername");
  EXPECT_EQ(m.rank, 2);
  EXPECT_EQ(m.online, 1);
  EXPECT_EQ(m.joined_at, 1700000000);
  EXPECT_EQ(m.last_seen_at, 1700000500);
  // Donations are signed, while the summon cooldown below is unsigned and keeps 65535 as it is.
  EXPECT_EQ(m.donated, -40);
  EXPECT_EQ(m.war_kills, 321);
  EXPECT_EQ(m.raid_master, 1);
  EXPECT_EQ(std::string(guild_field_text(m.map)), "AFK in town");
  EXPECT_EQ(m.summon_cooldown_s, 65535);
  EXPECT_EQ(guild_field_text(guild().members[1].name), "") << "the list is zeroed first";
}

TEST_F(GuildNoticesTest, ListsCapTheirCountsAndKeepSignedCountsOfNoneAsReceived) {
  struct Case {
    std::uint16_t sub_code;
    std::int16_t count;
    // A pointer to member lets one loop check a different count field in each row.
    std::int32_t GuildState::*stored;
    std::int32_t expected;
  };
  // The caps differ by list: 50 join requests, 20 guilds, 50 bank entries, 50 join entries and 30
  // donors. Counts below the cap are stored unchanged, so -3 stays -3 and code that walks a list
  // must treat a negative count as no entries.
  const Case cases[] = {
      {18, 200, &GuildState::join_request_count, 50},
      {36, 25, &GuildState::guild_list_count, 20},
      {55, 60, &GuildState::bank_log_count, 50},
      {55, -3, &GuildState::bank_log_count, -3},
      {50, 51, &GuildState::join_log_count, 50},
      {50, 0, &GuildState::join_log_count, 0},
      {70, 31, &GuildState::top_donor_count, 30},
      {70, -1, &GuildState::top_donor_count, -1},
      {70, 12, &GuildState::top_donor_count, 12},
  };
  for (const Case& c : cases) {
    // Eleven bytes is one more than the short form that is ignored. The message holds no whole
    // entry, yet the count is still stored.
    deliver(guild_message(c.sub_code).i16(6, c.count).length(11));
    EXPECT_EQ(guild().*c.stored, c.expected) << c.sub_code << "/" << c.count;
  }
}

TEST_F(GuildNoticesTest, ListEntriesAreReadAtTheirOffsets) {
  // 25 letters go into a 20-byte field, so 19 remain beside the closing zero.
  deliver(guild_message(18).u8(6, 1).text(10, "Petitioner", 11).u16(21, 181).text(23, std::string(25, 'd'), 20));
  EXPECT_EQ(std::string(guild_field_text(guild().join_requests[0].name)), "Petitioner");
  EXPECT_EQ(guild().join_requests[0].level, 181);
  EXPECT_EQ(std::string(guild_field_text(guild().join_requests[0].requested)), std::string(19, 'd'));

  deliver(guild_message(36).u8(6, 1).text(10, "Stonewatch", 21).u16(31, 44).text(33, "Mara", 16).u8(49, 6).u8(50, 255));
  const GuildListEntry& s = guild().guild_list[0];
  EXPECT_EQ(std::string(guild_field_text(s.name)), "Stonewatch");
  EXPECT_EQ(s.members, 44);
  EXPECT_EQ(std::string(guild_field_text(s.city)), "Mara");
  EXPECT_EQ(s.level, 6);
  EXPECT_EQ(s.icon, 255);

  // The time needs all 64 bits of its field: 1700000000123 is far above what 32 bits can hold.
  deliver(guild_message(55).i16(6, 1).text(10, "Banker", 11).u8(21, 1).text(22, "Long Sword", 42).u32(64, 7).u64(68, 1700000000123ull));
  const GuildBankLogEntry& b = guild().bank_log[0];
  EXPECT_EQ(std::string(guild_field_text(b.player)), "Banker");
  EXPECT_EQ(b.withdrawal, 1);
  EXPECT_EQ(std::string(guild_field_text(b.item)), "Long Sword");
  EXPECT_EQ(b.value, 7u);
  EXPECT_EQ(b.time, 1700000000123ll);

  deliver(guild_message(50).i16(6, 1).text(10, "Newbie", 11).text(21, "Mara", 11).text(32, "2026-12-01", 20));
  EXPECT_EQ(std::string(guild_field_text(guild().join_log[0].accepted_by)), "Mara");
  EXPECT_EQ(std::string(guild_field_text(guild().join_log[0].date)), "2026-12-01");

  deliver(guild_message(70).i16(6, 1).text(10, "Patron", 11).i32(22, 100).i32(26, 2).i32(30, 3).i32(34, 4));
  const GuildDonor& d = guild().top_donors[0];
  EXPECT_EQ(std::string(guild_field_text(d.name)), "Patron");
  // The four amounts are compared as one array, so a mix-up between neighbouring fields shows all
  // of them in a single failure.
  EXPECT_EQ((std::array<std::int32_t, 4>{d.gold, d.majestics, d.contribution, d.eks}),
            (std::array<std::int32_t, 4>{100, 2, 3, 4}));
}

TEST_F(GuildNoticesTest, WarehouseSlotsArePresentByTheirNames) {
  // Slots start at 10 and take 92 bytes each, numbered along the row, so the right-hand slot of
  // row 0 is index 1.
  const std::size_t second = 10 + 92;  // row 0, right-hand slot
  MessageBuilder m(kGuildId, 30);
  // Byte 7 is the number of withdrawals today, not a count of items. The message has room for all
  // 100 slots, and one with no name counts as empty.
  m.u8(7, 2)
      .text(second, "Plate Mail", 42)
      .i32(second + 42, 3)
      .i32(second + 46, -9)
      .u8(second + 50, 4)
      .u16(second + 51, 812)
      .u16(second + 53, 17)
      .text(second + 55, "Quartermaster", 11)
      .u16(second + 66, 455)
      .u16(second + 68, 80)
      .u64(second + 70, 1700000000)
      .u8(second + 78, 1)
      .u8(second + 83, 6)
      .u16(second + 86, 100)
      .u16(second + 90, 300)
      .length(10 + 100 * 92);
  deliver(m);
  const GuildState& g = guild();
  EXPECT_EQ(g.withdrawals_today, 2);
  // Counted from the slots that have a name: slot 0 was left blank, so the total is 1 although the
  // item sits at index 1.
  EXPECT_EQ(g.vault_count, 1);
  EXPECT_EQ(g.vault[0].occupied, 0);
  const GuildVaultSlot& s = g.vault[1];
  EXPECT_EQ(s.occupied, 1);
  EXPECT_EQ(std::string(guild_field_text(s.item_name)), "Plate Mail");
  EXPECT_EQ(s.amount, 3);
  EXPECT_EQ(s.value_a, -9);
  EXPECT_EQ(s.colour, 4);
  EXPECT_EQ(s.display_id, 812);
  EXPECT_EQ(s.value_b, 17);
  EXPECT_EQ(std::string(guild_field_text(s.added_by)), "Quartermas");
  EXPECT_EQ(s.item_id, 455);
  EXPECT_EQ(s.durability, 80);
  EXPECT_EQ(s.added_at, 1700000000);
  // Six bytes from +78 to +83, with the first and last set so that a shifted read would be
  // noticed.
  EXPECT_EQ(s.attributes, (std::array<std::uint8_t, 6>{1, 0, 0, 0, 0, 6}));
  // Three 16-bit words at +86, +88 and +90; the last one ends the slot at +92.
  EXPECT_EQ(s.instance_words, (std::array<std::uint16_t, 3>{100, 0, 300}));

  // A later list that stops early leaves the missing slots empty.
  deliver(guild_message(30).text(10, "Dagger", 42).length(60));
  // The message stops at 60, inside slot 0, which would run to 102. The name ends before that and
  // is enough to count the slot, while the old item in slot 1 must not survive.
  EXPECT_EQ(guild().vault_count, 1);
  EXPECT_EQ(guild().vault[1].occupied, 0);
  EXPECT_EQ(std::string(guild_field_text(guild().vault[0].item_name)), "Dagger");
}

TEST_F(GuildNoticesTest, ShortListFormsAreIgnored) {
  // Three members are loaded first, because a ten-byte roster that was processed would set the
  // count to its own 0.
  deliver(roster(3, 3));
  for (std::uint16_t sub_code : {18, 24, 30, 36, 50, 55, 70}) {
    deliver(guild_message(sub_code).u8(6, 0).length(10));
  }
  EXPECT_EQ(guild().members_listed, 3);
}

// ---------------------------------------------------------------- war, challenge, summon

TEST_F(GuildNoticesTest, WarStatusAndEndReachTheGame) {
  // The test clock is set by hand so that the time of the update can be checked exactly.
  clock_ms = 777000;
  deliver(guild_message(45)
              .text(6, "Ironhold", 21)
              .text(27, "Ashen", 21)
              .u16(48, 12)
              .u16(50, 0xFFFE)
              .i32(52, 50)
              .u8(56, 1));
  EXPECT_EQ(guild().war_active, 1);
  EXPECT_EQ(guild().war_updated_ms, 777000u);
  EXPECT_EQ(std::string(guild_field_text(guild().war_own_guild)), "Ironhold");
  EXPECT_EQ(game.guild_war, 1);
  EXPECT_EQ(std::string(guild_field_text(game.enemy_guild)), "Ashen");
  EXPECT_EQ(game.guild_own_kills, 12);
  EXPECT_EQ(game.guild_enemy_kills, -2) << "sign-extended";
  EXPECT_EQ(game.guild_kills_to_win, 50);

  // The end message brings the final score. `guild_state` keeps it, 30 to 20, while the game's own
  // counters and enemy name are wiped, so after a war the result can be read from the guild state
  // alone.
  deliver(guild_message(47).u16(48, 30).u16(50, 20).length(56));
  EXPECT_EQ(guild().war_active, 0);
  EXPECT_EQ(guild().war_own_kills, 30);
  EXPECT_EQ(guild().war_enemy_kills, 20);
  EXPECT_EQ(game.guild_war, 0);
  EXPECT_EQ(guild_field_text(game.enemy_guild), "");
  EXPECT_EQ(game.guild_own_kills, 0);
  EXPECT_EQ(game.guild_enemy_kills, 0);
  EXPECT_EQ(game.guild_kills_to_win, 0);
}

TEST_F(GuildNoticesTest, ChallengeAndSummonOpenTheirWindowsAndAnswersClearTheChallenge) {
  deliver(guild_message(39).text(6, "Ashen", 21).text(27, "Warlord", 11));
  EXPECT_EQ(guild().war_challenge.pending, 1);
  EXPECT_EQ(std::string(guild_field_text(guild().war_challenge.declared_by)), "Warlord");
  EXPECT_TRUE(window_open(59));
  // The answer to a challenge clears it even though its window was opened by a different sub code,
  // 39.
  deliver(reply(44, 0));
  EXPECT_EQ(guild().war_challenge.pending, 0);

  deliver(guild_message(72).text(6, "Mara", 11).text(17, "middleland", 16));
  EXPECT_EQ(guild().summon.pending, 1);
  EXPECT_EQ(std::string(guild_field_text(guild().summon.summoner)), "Mara");
  EXPECT_EQ(std::string(guild_field_text(guild().summon.map)), "middleland");
  // A summon uses the same window as an invitation, id 8, whereas a challenge opens 59.
  EXPECT_TRUE(window_open(8));
}

TEST_F(GuildNoticesTest, AnnouncementIsQueuedForEightSecondsUnlessEmpty) {
  deliver(guild_message(51).length(40));
  EXPECT_TRUE(screen->announcements.empty());
  deliver(guild_message(51).text(6, "Guild war begins!", 30));
  ASSERT_EQ(screen->announcements.size(), 1u);
  EXPECT_EQ(screen->announcements.front().text, "Guild war begins!");
  EXPECT_EQ(screen->announcements.front().seconds, 8);
}

TEST_F(GuildNoticesTest, CandidateStatusesAreKeptByNameWithinTheLimit) {
  deliver(guild_message(79).text(6, "Alice", 11).u8(17, 254));
  // A status without a name is dropped, so it cannot take up one of the limited places.
  deliver(guild_message(79).u8(17, 3));
  EXPECT_EQ(guild().founder_status, (std::map<std::string, std::uint8_t>{{"Alice", 254}}));
  for (std::size_t i = 0; i < kGuildCandidateLimit + 5; ++i) {
    deliver(guild_message(79).text(6, "c" + std::to_string(i), 11).u8(17, 1));
  }
  // Alice already holds one place, so the last six of the new names find the map full and are left
  // out.
  EXPECT_EQ(guild().founder_status.size(), kGuildCandidateLimit);
  deliver(guild_message(79).text(6, "Alice", 11).u8(17, 9));
  EXPECT_EQ(guild().founder_status["Alice"], 9) << "a known name is still updated";
}

// ---------------------------------------------------------------- member events

TEST_F(GuildNoticesTest, MemberEvents) {
  // `flag_a` and `flag_b` mean the same as in the reply table, and `drops_guild` says whether the
  // player must end up without a guild.
  struct Case {
    std::uint8_t event;
    const char* name;
    std::uint8_t value;
    Lines lines;
    std::uint8_t flag_a;
    std::uint8_t flag_b;
    bool drops_guild;
  };
  // Events 2 and 3 matter most when they name the player, "Hero": both drop the guild, but only 3
  // posts a line. That line quotes 'Ironhold', so it has to be built before the name is cleared.
  // For event 7 the value picks the title, with 9 falling back to "[Guild]", and the player's own
  // log-on stays silent.
  const Case cases[] = {
      {1, "Newbie", 0, {{"[Guild]: Welcome \"Newbie\" to the guild!", 11}}, 1, 1, false},
      {2, "Other", 0, {}, 1, 1, false},
      {2, "Hero", 0, {}, 1, 1, true},
      {3, "Other", 0, {}, 1, 1, false},
      {3, "Hero", 0, {{"You have been removed from the guild 'Ironhold'.", 0}}, 1, 1, true},
      {4, "Other", 1, {}, 0, 1, false},
      {7, "Mara", 1, {{"[Captain]: \"Mara\" Has Logged On.", 11}}, 0, 1, false},
      {7, "Mara", 3, {{"[Member]: \"Mara\" Has Logged On.", 11}}, 0, 1, false},
      {7, "Mara", 9, {{"[Guild]: \"Mara\" Has Logged On.", 11}}, 0, 1, false},
      {7, "Hero", 0, {}, 0, 1, false},
      {8, "Mara", 0, {}, 0, 1, false},
      {9, "Mara", 0, {{"[Guild]: \"Mara\" lost the Raid Master role.", 11}}, 1, 1, false},
      {9, "Mara", 1, {{"[Guild]: \"Mara\" lost the Hunt Master role.", 11}}, 1, 1, false},
      {9, "Mara", 7, {{"[Guild]: \"Mara\" lost the Raid/Hunt Master role.", 11}}, 1, 1, false},
      {5, "Hero", 0, {}, 0, 0, false},
      {200, "Hero", 0, {}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.event) + " " + c.name);
    EventMessageLog::instance().clear();
    reset_flags();
    // Restored for each row, because the rows that remove the player leave the guild fields
    // cleared.
    set_own_guild("Ironhold", 2);
    game.guild_war = 1;
    guild().info_loaded = 1;
    member_event(c.event, c.name, c.value);
    EXPECT_EQ(lines(), c.lines);
    EXPECT_EQ(guild().refresh_info, c.flag_a);
    EXPECT_EQ(guild().refresh_members, c.flag_b);
    EXPECT_EQ(own_guild(), c.drops_guild ? "" : "Ironhold");
    EXPECT_EQ(game.guild_rank, c.drops_guild ? -1 : 2);
    EXPECT_EQ(guild().info_loaded, c.drops_guild ? 0 : 1);
    EXPECT_EQ(game.guild_war, 1) << "member events keep the war flag";
  }
}

TEST_F(GuildNoticesTest, MemberEventsThatClearOrRankThePlayer) {
  set_own_guild("Ironhold", 2);
  game.guild_war = 1;
  guild().info_loaded = 1;
  // Event 0 also resets the war flag, unlike the removals by events 2 and 3, which leave it set.
  member_event(0, "", 0);
  EXPECT_EQ(own_guild(), "");
  EXPECT_EQ(game.guild_rank, -1);
  EXPECT_EQ(game.guild_war, 0);
  EXPECT_EQ(guild().info_loaded, 0);

  member_event(4, "Hero", 0xFE);
  EXPECT_EQ(game.guild_rank, -2) << "the value is a signed byte";
  member_event(4, "Hero", 1);
  EXPECT_EQ(game.guild_rank, 1);
  // Only the first ten characters of the name count as the player's.
  p->name = "Longername11";
  // The player's name has 12 characters but the message field holds ten, so comparing the full
  // name would never match.
  member_event(4, "Longername", 3);
  EXPECT_EQ(game.guild_rank, 3);

  // Removed without a guild name: no name in the line.
  p->name = "Hero";
  member_event(3, "Hero", 0);
  // This is the whole log of the test, so event 0 and the three rank changes posted nothing.
  EXPECT_EQ(lines(), (Lines{{"You have been removed from the guild.", 0}}));
}

// ---------------------------------------------------------------- chat ring

TEST(GuildChatRing, KeepsThe64NewestLinesCutTo127Bytes) {
  GuildState state;
  state.add_chat_line("", 11);
  EXPECT_EQ(state.chat_count, 0);
  for (int i = 0; i < 70; ++i) state.add_chat_line("line " + std::to_string(i), static_cast<std::uint8_t>(11 + i % 5));
  EXPECT_EQ(state.chat_count, 64);
  // `chat_head` counts every line ever added and does not wrap; the slot is its remainder by 64.
  // `chat_count` stops at 64.
  EXPECT_EQ(state.chat_head, 70);
  EXPECT_EQ(guild_field_text(state.chat_lines[5].text), "line 69");
  EXPECT_EQ(state.chat_lines[5].rank, 11 + 69 % 5);
  EXPECT_EQ(guild_field_text(state.chat_lines[6].text), "line 6");

  // The head is 70, so this line overwrites slot 70 - 64 = 6.
  state.add_chat_line(std::string(200, 'x'), 12);
  EXPECT_EQ(guild_field_text(state.chat_lines[6].text), std::string(127, 'x'));
  // A two-byte character across the cut is left out whole.
  state.add_chat_line(std::string(126, 'a') + "\xC3\xA9", 12);
  EXPECT_EQ(guild_field_text(state.chat_lines[7].text), std::string(126, 'a'));
}

TEST(GuildChatRing, TranslationReplacesTheNewestEqualLineOnly) {
  GuildState state;
  state.add_chat_line("Mara: hola", 12);
  state.add_chat_line("Mara: hola", 12);
  state.add_chat_line("Ash: adios", 13);
  state.replace_chat_line("Mara: hola", "Mara: hello");
  // Of two equal lines the older one stays, so the search has to run from the newest line
  // backwards.
  EXPECT_EQ(guild_field_text(state.chat_lines[0].text), "Mara: hola");
  EXPECT_EQ(guild_field_text(state.chat_lines[1].text), "Mara: hello");
  // Just the text is replaced; the rank stored with the line remains.
  EXPECT_EQ(state.chat_lines[1].rank, 12);

  state.replace_chat_line("Nobody: hi", "Nobody: hello");
  EXPECT_EQ(guild_field_text(state.chat_lines[2].text), "Ash: adios");
  // A line that is not found changes nothing and is not added either.
  EXPECT_EQ(state.chat_count, 3);

  // The old text is compared cut like a stored line; the replacement is cut
  // without splitting a character.
  const std::string long_line(150, 'z');
  state.add_chat_line(long_line, 11);
  // 126 letters and a three-byte character make 129 bytes. A cut at 127 would keep one byte of
  // that character, so all three are left out.
  state.replace_chat_line(long_line, std::string(126, 'b') + "\xE2\x82\xAC");
  EXPECT_EQ(guild_field_text(state.chat_lines[3].text), std::string(126, 'b'));
}

TEST(GuildChatRing, SearchWrapsPastTheStartOfTheRing) {
  GuildState state;
  for (int i = 0; i <= 64; ++i) state.add_chat_line("line " + std::to_string(i), 11);
  // Line 0 was overwritten by line 64; line 1 sits just past the ring's start.
  state.replace_chat_line("line 1", "one");
  EXPECT_EQ(guild_field_text(state.chat_lines[1].text), "one");
  state.replace_chat_line("line 0", "zero");
  EXPECT_EQ(guild_field_text(state.chat_lines[0].text), "line 64");
}

TEST(GuildChatRing, EmptySlotsNeverMatch) {
  GuildState state;
  state.replace_chat_line("", "filled");
  EXPECT_EQ(guild_field_text(state.chat_lines[0].text), "");
  EXPECT_EQ(state.chat_count, 0);
}

// ---------------------------------------------------------------- robustness

TEST_F(GuildNoticesTest, EveryShortMessageReadsZerosWithoutCrashing) {
  // The range runs past the highest sub code used in these tests, 79, and takes in the unused
  // numbers between them.
  for (std::uint16_t sub_code = 0; sub_code <= 82; ++sub_code) {
    // The lengths sit on both sides of the limits seen above: 10 and 11 for lists, 39 and 40 for
    // invitations, 347 for a record one byte short.
    for (std::size_t length : {0u, 4u, 5u, 6u, 7u, 10u, 11u, 39u, 40u, 347u}) {
      // The builder needs at least six bytes for its header, so for 0, 4 and 5 the buffer is
      // longer than the length handed to the handler. The handler must go by that length.
      MessageBuilder m = guild_message(sub_code).length(std::max<std::size_t>(length, 6));
      game.on_guild_message(m.data(), length);
    }
  }
  game.on_guild_message(nullptr, 100);
  game.on_guild_member_event(nullptr, 20);
  const MessageBuilder three = MessageBuilder(kNotifyId, 3070).u8(6, 1);
  // Seven bytes reach just past the event byte at 6, so event 1 arrives without its name or value.
  game.on_guild_member_event(three.data(), 7);
  EXPECT_EQ(guild().members_listed, 0);
  EXPECT_EQ(guild().war_history_count, 0);
}

TEST_F(GuildNoticesTest, TheDispatcherHandsGuildMessagesOverWhole) {
  const MessageBuilder m = reply(16, 7);
  // The handler still finds the result at offset 6, so the dispatcher must pass the message with
  // its header and not just the part after it.
  EXPECT_TRUE(game.notify_dispatch(kGuildId, m.data(), m.size()));
  EXPECT_EQ(lines(), (Lines{{"Guild not found.", 0}}));
}

TEST_F(GuildNoticesTest, OffTheGameScreenNothingChanges) {
  set_own_guild("Ironhold", 2);
  guild().pending_create_name = "Other";
  guild().pending_founders = {"Alice"};
  // Mode 4 is the game screen; in mode 3 the handlers must leave everything alone. The pending
  // name and founder above would turn the reply (2, 0) into a rename and an invitation if it were
  // processed.
  GameModeManager::instance().set_mode(3);
  for (const MessageBuilder& m : {reply(2, 0), reply(4, 0), guild_record(347), guild_record(348),
                                  roster(5, 5), reply(62, 0)}) {
    deliver(m);
  }
  // `member_event` also expects the dispatcher to accept the message, so off the game screen the
  // event is consumed but has no effect.
  member_event(0, "", 0);
  member_event(1, "Newbie", 0);
  GameModeManager::instance().set_mode(4);
  EXPECT_EQ(own_guild(), "Ironhold");
  EXPECT_EQ(game.guild_rank, 2);
  EXPECT_EQ(guild().members_listed, 0);
  EXPECT_EQ(guild().info_loaded, 0);
  EXPECT_EQ(guild().refresh_info, 0);
  EXPECT_EQ(guild().refresh_members, 0);
  EXPECT_EQ(guild().last_reply_sub_code, 0);
  // The founder is still waiting, so the creation reply was ignored as a whole and did not use up
  // the pending data.
  EXPECT_EQ(guild().pending_founders.size(), 1u);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sent(0).empty());
}

}  // namespace
}  // namespace qm::test
