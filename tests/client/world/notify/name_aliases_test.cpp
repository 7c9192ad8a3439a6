// The alias table and the per-character statistics filled from one message,
// by notification while playing and by the login server's reply.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/core/event_lines.h"
#include "client/core/game.h"
#include "client/world/notify/character_stats.h"
#include "client/world/notify/notify_families.h"
#include "tests/support/log_repeats.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"

namespace {

using qm::test::MessageBuilder;

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kAliases = 3197;
// An eight-byte header and forty entries of 76 bytes: 8 + 40 * 76 = 3048. The space for all forty
// is present even when the count byte names fewer.
constexpr std::size_t kAliasesOnly = 3048;
// The aliases, then a four-byte magic, a count byte and eight entries of 23 bytes: 3048 + 5 + 8 *
// 23 = 3237.
constexpr std::size_t kWithStats = 3237;

class NameAliasTest : public ::testing::Test {
 protected:
  // The statistics are reached through free functions and not through the game object, so they are
  // cleared both before and after each test to keep one test's entries out of the next.
  NameAliasTest() { clear_character_stats(); }
  ~NameAliasTest() override { clear_character_stats(); }

  static MessageBuilder aliases(std::uint8_t clear, std::uint8_t count,
                                std::size_t length = kAliasesOnly) {
    MessageBuilder m(kNotify, kAliases);
    m.u8(6, clear).u8(7, count).length(length);
    return m;
  }
  // An entry is 11 bytes of name followed by 65 bytes of alias, 76 in all. Entry 1 therefore has
  // its name at 84 and its alias at 95.
  static void entry(MessageBuilder& m, std::size_t i, const std::string& name,
                    const std::string& alias) {
    m.text(8 + 76 * i, name, 11).text(8 + 76 * i + 11, alias, 65);
  }
  static void stats_block(MessageBuilder& m, std::uint8_t count, const char* magic = "CSTA") {
    m.text(3048, magic, 4).u8(3052, count);
  }
  // An entry is an 11-byte name and three 32-bit numbers, 23 bytes. The last one, i = 7, starts at
  // 3053 + 161 = 3214 and ends at 3237, exactly the length of a message with statistics.
  static void stats_entry(MessageBuilder& m, std::size_t i, const std::string& name,
                          std::uint32_t seconds, std::uint32_t kills, std::uint32_t deaths) {
    const std::size_t at = 3053 + 23 * i;
    m.text(at, name, 11).u32(at + 11, seconds).u32(at + 15, kills).u32(at + 19, deaths);
  }
  void apply(const MessageBuilder& m) { game.apply_name_aliases(m.data(), m.size()); }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// The same message is applied twice, first one byte short and then whole, so the length alone
// explains the difference. Its clear byte is 1, yet "Keep" survives: that byte empties the
// aliases, while the statistics stay when no block for them arrives.
TEST_F(NameAliasTest, ShortMessageChangesNothingAndTheShortestAppliesAliasesOnly) {
  game.name_aliases = {{"Old", "Older"}};
  store_character_stats("Keep", CharacterStats{1, 2, 3});
  MessageBuilder m = aliases(1, 1, kAliasesOnly - 1);
  entry(m, 0, "Ann", "Annie");
  apply(m);
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Old", "Older"}}));

  m.length(kAliasesOnly);
  apply(m);
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Ann", "Annie"}}));
  EXPECT_NE(find_character_stats("Keep"), nullptr);
}

// With the clear byte at 0 the entries are merged: "Ann" is overwritten, "Bob" is added and "Old"
// stays. Sending the same entries again with the byte at 1 drops "Old", which the message does not
// name.
TEST_F(NameAliasTest, ClearByteDecidesWhetherEntriesReplaceOrAdd) {
  game.name_aliases = {{"Old", "Older"}, {"Ann", "Anna"}};
  MessageBuilder m = aliases(0, 2);
  entry(m, 0, "Ann", "Annie");
  entry(m, 1, "Bob", "Robert");
  apply(m);
  EXPECT_EQ(game.name_aliases,
            (NameAliasMap{{"Old", "Older"}, {"Ann", "Annie"}, {"Bob", "Robert"}}));

  m.u8(6, 1);
  apply(m);
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Ann", "Annie"}, {"Bob", "Robert"}}));
}

// An empty alias is an instruction to delete, whereas an empty name makes the entry void. The
// skipped entry still takes up its place in the count, so "Cid" at index 2 has to be reached after
// it.
TEST_F(NameAliasTest, EmptyAliasRemovesAndEmptyNameIsSkipped) {
  game.name_aliases = {{"Ann", "Annie"}, {"Bob", "Robert"}};
  MessageBuilder m = aliases(0, 3);
  entry(m, 0, "Ann", "");
  entry(m, 1, "", "Nobody");
  entry(m, 2, "Cid", "Cidney");
  apply(m);
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Bob", "Robert"}, {"Cid", "Cidney"}}));
}

TEST_F(NameAliasTest, OnlyTheFirstFortyEntriesAreRead) {
  // The count byte asks for fifty. A forty-first entry would start at 8 + 40 * 76 = 3048, where
  // the magic stands, so a reader that trusted the count would store an alias for a name beginning
  // with "CSTA".
  MessageBuilder m = aliases(1, 50, kWithStats);
  for (std::size_t i = 0; i < 40; ++i) entry(m, i, "N" + std::to_string(i), "A" + std::to_string(i));
  // Beyond the fortieth entry the message holds the statistics block.
  stats_block(m, 1);
  stats_entry(m, 0, "Zed", 1, 1, 1);
  apply(m);
  EXPECT_EQ(game.name_aliases.size(), 40u);
  EXPECT_EQ(game.name_aliases["N39"], "A39");
  EXPECT_EQ(game.name_aliases.count("CSTA"), 0u);
}

// Both fields are filled to their last byte, leaving no room for a closing zero. Reading has to
// stop at the width of the field, or the name would run on into the alias and the alias into
// "Next".
TEST_F(NameAliasTest, FullWidthFieldsAreReadWithoutTerminator) {
  MessageBuilder m = aliases(1, 2);
  entry(m, 0, std::string(11, 'n'), std::string(65, 'a'));
  // The next entry's name follows the full alias directly.
  entry(m, 1, "Next", "Alias");
  apply(m);
  EXPECT_EQ(game.name_aliases[std::string(11, 'n')], std::string(65, 'a'));
  EXPECT_EQ(game.name_aliases["Next"], "Alias");
}

TEST_F(NameAliasTest, StatisticsNeedTheFullBlockAndItsMagic) {
  struct Case {
    const char* what;
    std::size_t length;
    const char* magic;
    bool stored;
  };
  // Each refused row differs from the accepted one in a single respect, either the length or the
  // magic. The match is exact, including case.
  for (const Case& c : {Case{"one byte short", kWithStats - 1, "CSTA", false},
                        Case{"no magic", kWithStats, "CSTX", false},
                        Case{"lower-case magic", kWithStats, "csta", false},
                        Case{"whole block", kWithStats, "CSTA", true}}) {
    clear_character_stats();
    store_character_stats("Keep", CharacterStats{7, 8, 9});
    MessageBuilder m = aliases(0, 0);
    stats_block(m, 1, c.magic);
    stats_entry(m, 0, "Aria", 3600, 250, 4);
    // The length is set after the block is written. "Aria" ends at 3053 + 23 = 3076, well inside
    // the 3236 bytes of the short row, so that row shows the block is refused as a whole even
    // though its one counted entry is complete.
    m.length(c.length);
    apply(m);
    const CharacterStats* aria = find_character_stats("Aria");
    ASSERT_EQ(aria != nullptr, c.stored) << c.what;
    // A block that is taken replaces the table; one that is not leaves it.
    EXPECT_EQ(find_character_stats("Keep") != nullptr, !c.stored) << c.what;
    if (aria != nullptr) {
      EXPECT_EQ(aria->seconds_played, 3600u);
      EXPECT_EQ(aria->monsters_killed, 250u);
      EXPECT_EQ(aria->deaths, 4u);
    }
  }
}

TEST_F(NameAliasTest, AtMostEightStatisticsEntriesWithNamesAreStored) {
  MessageBuilder m = aliases(0, 0, kWithStats);
  // The count of 200 is far above the eight entries that the message has room for; reading must
  // end with the eighth.
  stats_block(m, 200);
  for (std::size_t i = 0; i < 8; ++i) {
    // Entry 3 has no name and is passed over without ending the loop, so entries 4 to 7 must still
    // be found. The seconds, 10 + i, differ per entry and show that each name kept its own
    // numbers.
    stats_entry(m, i, i == 3 ? "" : "Char" + std::to_string(i), 10 + i, 0, 0);
  }
  apply(m);
  for (std::size_t i = 0; i < 8; ++i) {
    const CharacterStats* s = find_character_stats("Char" + std::to_string(i));
    if (i == 3) {
      EXPECT_EQ(s, nullptr);
    } else {
      ASSERT_NE(s, nullptr) << i;
      EXPECT_EQ(s->seconds_played, 10 + i);
    }
  }
}

TEST_F(NameAliasTest, StatisticsAreFoundInAnyCase) {
  MessageBuilder m = aliases(0, 0, kWithStats);
  stats_block(m, 1);
  stats_entry(m, 0, "MiXeD", 5, 6, 7);
  apply(m);
  for (const char* name : {"MiXeD", "mixed", "MIXED", "mIxEd"}) {
    const CharacterStats* s = find_character_stats(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->deaths, 7u);
  }
  // An empty name finds nothing, and neither does a prefix: "Mixe" must not match "MiXeD".
  EXPECT_EQ(find_character_stats(""), nullptr);
  EXPECT_EQ(find_character_stats("Mixe"), nullptr);
}

// The stored name is exactly eleven characters long. The sixteen-character query is cut to the
// same eleven and matches in any case, while the ten-character one is a different name.
TEST_F(NameAliasTest, LongNamesAreComparedByTheirFirstElevenCharacters) {
  store_character_stats("Abcdefghijk", CharacterStats{1, 2, 3});
  EXPECT_NE(find_character_stats("ABCDEFGHIJKLMNOP"), nullptr);
  EXPECT_EQ(find_character_stats("Abcdefghij"), nullptr);
}

TEST_F(NameAliasTest, LowercaseNameStopsAtItsLimitOrTheFirstZero) {
  struct Case {
    const char* text;
    std::size_t n;
    std::string expected;
  };
  // The limit of 5 covers the whole array, so it is the zero at index 2 that ends the result at
  // "ab". The other rows stop at the limit, at the end of the text, or at once for a null pointer.
  const char zero_inside[] = {'A', 'B', '\0', 'C', '\0'};
  for (const Case& c : {Case{"HeLLo", 11, "hello"}, Case{"HeLLo", 3, "hel"}, Case{"HeLLo", 0, ""},
                        Case{zero_inside, 5, "ab"}, Case{"Z9_x", 11, "z9_x"},
                        Case{nullptr, 11, ""}}) {
    EXPECT_EQ(lowercase_name(c.text, c.n), c.expected) << (c.text ? c.text : "(null)") << c.n;
  }
}

// A server that never clears, naming 40 new characters in every message.
TEST_F(NameAliasTest, TableStopsAtItsLimitAndLogsOncePerMessageThatOverflows) {
  home.capture_log();
  constexpr std::size_t kMessages = 5000;
  for (std::size_t k = 0; k < kMessages; ++k) {
    MessageBuilder m = aliases(0, 40);
    for (std::size_t i = 0; i < 40; ++i) {
      const std::string n = std::to_string(k * 40 + i);
      entry(m, i, "n" + n, "alias" + n);
    }
    // An overflowing message is still accepted: the dispatcher returns true although names are
    // dropped.
    ASSERT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size()));
  }
  ASSERT_EQ(game.name_aliases.size(), kNameAliasLimit);
  // The names first sent are the ones kept.
  EXPECT_EQ(game.name_aliases["n0"], "alias0");
  EXPECT_EQ(game.name_aliases.count("n" + std::to_string(kNameAliasLimit)), 0u);

  const std::string log = home.log_text();
  // kNameAliasLimit / 40 messages fit whole, and the next one fits in part. Its line reports 24
  // dropped, so 40 - 24 = 16 names still found a place. Each message from there on adds one line,
  // not one per name.
  const std::size_t lines = qm::test::count_logged(log, "alias nuevos descartados: ");
  // Every message after the ones that fit whole drops some of its names.
  EXPECT_EQ(lines, kMessages - kNameAliasLimit / 40);
  EXPECT_NE(log.find("alias nuevos descartados: 24\n"), std::string::npos) << log.substr(0, 300);
}

// Entries are applied in order, and the table is full at the start. "n1" exists and may change,
// "New1" finds no place, deleting "n2" frees one, and "New2" takes it, which brings the size back
// to the limit.
TEST_F(NameAliasTest, FullTableStillTakesChangesToItsNames) {
  for (std::size_t i = 0; i < kNameAliasLimit; ++i) {
    game.name_aliases["n" + std::to_string(i)] = "old";
  }
  MessageBuilder m = aliases(0, 4);
  entry(m, 0, "n1", "renamed");
  entry(m, 1, "New1", "dropped");
  entry(m, 2, "n2", "");
  entry(m, 3, "New2", "kept");
  apply(m);
  EXPECT_EQ(game.name_aliases.size(), kNameAliasLimit);
  EXPECT_EQ(game.name_aliases["n1"], "renamed");
  EXPECT_EQ(game.name_aliases.count("n2"), 0u);
  EXPECT_EQ(game.name_aliases.count("New1"), 0u);
  EXPECT_EQ(game.name_aliases["New2"], "kept");

  // The clear byte empties the full table before the entries are read, so "Ann" is not turned away
  // by the limit.
  m = aliases(1, 1);
  entry(m, 0, "Ann", "Annie");
  apply(m);
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Ann", "Annie"}}));
}

TEST_F(NameAliasTest, NotificationAndLoginReplyBothApply) {
  MessageBuilder m = aliases(1, 1);
  entry(m, 0, "Ann", "Annie");
  notify_aliases(game, kAliases, NotifyReader(m.data(), m.size()));
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Ann", "Annie"}}));

  game.name_aliases.clear();
  // The handler checks the sub-code it is given: the same bytes under 3196 leave the table empty.
  notify_aliases(game, 3196, NotifyReader(m.data(), m.size()));
  EXPECT_TRUE(game.name_aliases.empty());
  EXPECT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size()));
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Ann", "Annie"}}));

  // The copy keeps the clear byte of 1 and the alias layout; the id and the two bytes after it are
  // rewritten. "Bob" overwrites "Ann" in entry 0, and the clear byte removes the "Ann" stored by
  // the notification.
  MessageBuilder login = m;
  login.u32(0, 0x0FC94292).u16(4, 0);
  entry(login, 0, "Bob", "Robert");
  game.on_login_list_message(login.data(), login.size());
  EXPECT_EQ(game.name_aliases, (NameAliasMap{{"Bob", "Robert"}}));
  EXPECT_EQ(game.display_name_for("Bob"), "Robert");
}

}  // namespace
