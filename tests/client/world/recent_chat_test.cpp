/*
 * Checks the ring of recent chat lines kept by the game screen. Adding a line moves
 * recent_chat_newest on by one slot, wraps at the end and stores the text cut by utf8_prefix;
 * replacing searches from the newest slot backwards for an equal line. Both go through the same
 * 127-byte cut, so a search text must be cut as the stored one was before they are compared.
 */
#include "client/world/recent_chat.h"

#include <gtest/gtest.h>

#include <string>

#include "client/world/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

// The limit is 127 bytes, and a character that would cross it is dropped whole: 126 letters and a
// two-byte character make 128, so 126 bytes remain. Text of continuation bytes alone has no
// character start to go back to and gives an empty result.
TEST(Utf8Prefix, NeverSplitsASequence) {
  const std::string a125(125, 'a');
  const std::string a126(126, 'a');
  const std::string e_acute = "\xC3\xA9";
  const std::string euro = "\xE2\x82\xAC";
  const std::string grin = "\xF0\x9F\x98\x80";
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"short", "hello", "hello"},
      {"ascii cut", std::string(200, 'x'), std::string(127, 'x')},
      {"two bytes ending at 127", a125 + e_acute, a125 + e_acute},
      {"two bytes straddling", a126 + e_acute, a126},
      {"three bytes straddling", a125 + euro, a125},
      {"three bytes ending at 127", std::string(124, 'a') + euro + "b", std::string(124, 'a') + euro},
      {"four bytes straddling", a125 + grin, a125},
      {"four bytes after the cut", std::string(127, 'a') + grin, std::string(127, 'a')},
      {"only continuation bytes", std::string(200, '\x80'), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(utf8_prefix(c.text, kRecentChatTextBytes)), c.expected) << c.name;
  }
}

class RecentChat : public ::testing::Test {
 protected:
  std::string row(int index) const {
    // Reads up to the first zero byte, so a row has to be terminated.
    return std::string(screen.recent_chat[static_cast<std::size_t>(index)].data());
  }

  // Members are built in this order and destroyed in reverse; the screen keeps a pointer to the
  // game and so comes after it.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen{&game};
};

TEST_F(RecentChat, AddingGoesRoundTheRing) {
  EXPECT_EQ(screen.recent_chat_newest, -1);
  for (int i = 0; i < kRecentChatLines + 2; ++i) recent_chat_add(screen, "line " + std::to_string(i));
  EXPECT_EQ(screen.recent_chat_newest, 1);
  EXPECT_EQ(row(1), "line 65");
  EXPECT_EQ(row(0), "line 64");
  EXPECT_EQ(row(2), "line 2");

  recent_chat_add(screen, std::string(126, 'a') + "\xC3\xA9");
  EXPECT_EQ(row(2), std::string(126, 'a'));
}

// Repeating the same call reaches the older copy, because the newer one no longer matches.
TEST_F(RecentChat, ReplacesTheNewestEqualLine) {
  recent_chat_add(screen, "Bob: hola");
  recent_chat_add(screen, "Ann: hi");
  recent_chat_add(screen, "Bob: hola");
  recent_chat_add(screen, "Ann: bye");
  ASSERT_TRUE(recent_chat_replace_newest(screen, "Bob: hola", "Bob: hello"));
  EXPECT_EQ(row(0), "Bob: hola");
  EXPECT_EQ(row(2), "Bob: hello");
  ASSERT_TRUE(recent_chat_replace_newest(screen, "Bob: hola", "Bob: hello"));
  EXPECT_EQ(row(0), "Bob: hello");
  EXPECT_FALSE(recent_chat_replace_newest(screen, "Bob: hola", "Bob: hello"));
  // Unused rows are empty too, yet an empty search text must not match them.
  EXPECT_FALSE(recent_chat_replace_newest(screen, "", "filler"));
  EXPECT_EQ(row(4), "");
}

// With the newest line in slot 0 the search goes on at slot 63 and ends at slot 1, the oldest
// line.
TEST_F(RecentChat, SearchWrapsPastTheStartOfTheRing) {
  for (int i = 0; i < kRecentChatLines; ++i) recent_chat_add(screen, "line " + std::to_string(i));
  recent_chat_add(screen, "line 64");
  ASSERT_EQ(screen.recent_chat_newest, 0);
  ASSERT_TRUE(recent_chat_replace_newest(screen, "line 1", "one"));
  EXPECT_EQ(row(1), "one");
  // Line 0 was overwritten by line 64.
  EXPECT_FALSE(recent_chat_replace_newest(screen, "line 0", "zero"));
}

TEST_F(RecentChat, LongLinesCompareOnTheirFirst127Bytes) {
  const std::string long_line = "Bob: " + std::string(200, 'h');
  recent_chat_add(screen, long_line);
  // Five bytes and 121 make 126, so the three-byte character does not fit and goes, along with the
  // tail.
  const std::string translated = "Bob: " + std::string(121, 'x') + "\xE2\x82\xAC" + "tail";
  ASSERT_TRUE(recent_chat_replace_newest(screen, long_line, translated));
  EXPECT_EQ(row(0), "Bob: " + std::string(121, 'x'));

  recent_chat_add(screen, std::string(127, 'q'));
  EXPECT_TRUE(recent_chat_replace_newest(screen, std::string(127, 'q') + "differs after", "q"));
  EXPECT_EQ(row(1), "q");
}

// 900 is treated like -1: nothing is found, and the next line goes to slot 0.
TEST_F(RecentChat, AnIndexOutsideTheRingIsTakenAsEmpty) {
  screen.recent_chat_newest = 900;
  EXPECT_FALSE(recent_chat_replace_newest(screen, "x", "y"));
  recent_chat_add(screen, "x");
  EXPECT_EQ(screen.recent_chat_newest, 0);
  EXPECT_EQ(row(0), "x");
}

}  // namespace
