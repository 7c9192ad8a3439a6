// The game message list and the numbered contents files read into their tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/contents_files.h"
#include "tests/client/game_fixture.h"

namespace {

// Skips empty slots, so a gap in the table does not show in this list. That is why the tests also
// call packed().
std::vector<std::string> texts(const ContentsTable& table) {
  std::vector<std::string> out;
  for (const auto& slot : table) {
    if (slot) out.push_back(slot->text);
  }
  return out;
}

// Stored records sit in consecutive slots from 0.
bool packed(const ContentsTable& table) {
  bool seen_empty = false;
  for (const auto& slot : table) {
    // A filled slot after an empty one means a gap. A table with no records at all passes.
    if (!slot) seen_empty = true;
    else if (seen_empty) return false;
  }
  return true;
}

TEST(GameMessages, SegmentsSplitAtSemicolonsAndLineFeeds) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // Empty segments are dropped and not counted: "a;b;;c" gives 3, not 4. Nothing is trimmed, so
  // the trailing space in the last row stays part of the message.
  const Case cases[] = {
      {"a;b;;c", {"a", "b", "c"}},
      {"a;b", {"a", "b"}},
      {";a;", {"a"}},
      {"first\nsecond;third\n\n", {"first", "second", "third"}},
      {"", {}},
      {"one line with spaces ", {"one line with spaces "}},
  };
  for (const Case& c : cases) {
    ContentsTable table;
    EXPECT_EQ(split_game_messages(c.text, table), c.expected.size()) << c.text;
    EXPECT_EQ(texts(table), c.expected) << c.text;
    EXPECT_TRUE(packed(table));
  }
}

TEST(GameMessages, KeepsTheFirst300) {
  std::string text;
  for (int i = 0; i < 350; ++i) text += "m" + std::to_string(i) + ";";
  ContentsTable table;
  // The limit is the size of the table: messages m0 to m299 are kept and the other 50 are dropped,
  // also from the returned count.
  EXPECT_EQ(split_game_messages(text, table), 300u);
  EXPECT_EQ(table[299]->text, "m299");
}

TEST(GameMessages, LoadedFromTheContentsFolderReplacingOldRecords) {
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  // The contents folder is looked up from the working directory, so the test moves into its own
  // folder before loading.
  qm::test::ScopedWorkingDir cwd(folder.path());
  qm::test::TestGame game;
  // Put in slot 5, beyond the three messages loaded later, so a load that merely overwrote the
  // first slots would leave it behind.
  game.game_messages[5] = std::make_unique<CMsg>(0, "stale", 0);
  game.load_game_messages();  // no file: the table is only emptied
  EXPECT_TRUE(texts(game.game_messages).empty());

  qm::test::SettingsTestHome::write(folder.path() / "contents" / "gamemsglist.txt",
                                    "Welcome\r\nGoodbye;Last");
  // The text mixes both separators. The carriage return before the line feed must not end up in
  // "Welcome".
  game.load_game_messages();
  EXPECT_EQ(texts(game.game_messages), (std::vector<std::string>{"Welcome", "Goodbye", "Last"}));
  EXPECT_EQ(game.game_messages[0]->type, 0);
  EXPECT_EQ(game.game_messages[0]->value, 0);
}

TEST(GameMessages, NothingPastThe300thMessageIsStored) {
  struct Case {
    const char* label;
    int segments;
    const char* separator;
    const char* tail;  // text after the last separator
  };
  // The last segment has no separator after it, so it could be stored by a separate step that
  // forgets the limit. Rows two and three aim at that: in row three the table is exactly full when
  // "m300" is left over.
  const Case cases[] = {
      {"350 with a trailing separator", 350, ";", ""},
      {"350 without a trailing separator", 349, ";", "m349"},
      {"300 then a last message without a separator", 300, "\n", "m300"},
      {"300 then empty segments", 300, ";", ";;\n"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < c.segments; ++i) text += "m" + std::to_string(i) + c.separator;
    text += c.tail;
    ContentsTable table;
    EXPECT_EQ(split_game_messages(text, table), 300u) << c.label;
    EXPECT_EQ(table[0]->text, "m0") << c.label;
    EXPECT_EQ(table[299]->text, "m299") << c.label;
    EXPECT_TRUE(packed(table)) << c.label;
  }
}

TEST(GameMessages, FileTextsFromTheContentsFolder) {
  struct Case {
    const char* label;
    std::string file;
    std::vector<std::string> expected;
  };
  std::string many;
  std::vector<std::string> first300;
  // Alternates the separators: even messages end in CR LF and odd ones in a semicolon, as in
  // "msg0", CR LF, "msg1;msg2".
  for (int i = 0; i < 350; ++i) many += "msg" + std::to_string(i) + (i % 2 == 0 ? "\r\n" : ";");
  for (int i = 0; i < 300; ++i) first300.push_back("msg" + std::to_string(i));
  const Case cases[] = {
      {"empty segment between semicolons", "a;b;;c", {"a", "b", "c"}},
      {"no trailing separator", "first;second", {"first", "second"}},
      {"CR LF line ends", "one\r\ntwo\r\n\r\nthree\r\n", {"one", "two", "three"}},
      {"a carriage return not before a line feed stays", "a\rb;c", {"a\rb", "c"}},
      {"leading separators", ";\n;x", {"x"}},
      {"350 messages", many, first300},
      {"empty file", "", {}},
  };
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd(folder.path());
  qm::test::TestGame game;
  // The same game object is used for all rows, so each load must first empty what the previous row
  // stored. The empty file comes right after the row that fills all 300 slots.
  for (const Case& c : cases) {
    qm::test::SettingsTestHome::write(folder.path() / "contents" / "gamemsglist.txt", c.file);
    game.load_game_messages();
    EXPECT_EQ(texts(game.game_messages), c.expected) << c.label;
    EXPECT_TRUE(packed(game.game_messages)) << c.label;
  }
}

class ContentsFiles : public ::testing::Test {
 protected:
  void write(int number, const std::string& text) {
    qm::test::SettingsTestHome::write(
        folder.path() / "contents" / ("contents" + std::to_string(number) + ".txt"), text);
  }
  // The line tables belong to the game screen, so a load has nowhere to store lines until this has
  // run.
  void enter_game() {
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  }

  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  // Declared after the folder, so it is destroyed first and the working directory is restored
  // before the folder goes away.
  qm::test::ScopedWorkingDir cwd{folder.path()};
  qm::test::TestGame game;
};

TEST_F(ContentsFiles, NonEmptyLinesWithoutCarriageReturnsFillConsecutiveSlots) {
  write(1000, "Greetings, traveller.\r\n\r\nThe road north is closed.\r\n\nCome back later.");
  enter_game();
  // The return value counts the stored lines; the blank ones, with or without a carriage return,
  // are left out.
  EXPECT_EQ(load_npc_talk_text(1000), 3);
  EXPECT_EQ(texts(get_game_screen()->npc_talk_lines),
            (std::vector<std::string>{"Greetings, traveller.", "The road north is closed.",
                                      "Come back later."}));
  load_text_window_text(1000);
  EXPECT_EQ(texts(get_game_screen()->text_window_lines).size(), 3u);
}

TEST_F(ContentsFiles, ASecondLoadReplacesTheFirstAndAMissingFileEmpties) {
  write(1, "one\ntwo\nthree\n");
  write(2, "other\n");
  write(3, "");
  enter_game();
  Screen_OnGame* screen = get_game_screen();
  ASSERT_EQ(load_npc_talk_text(1), 3);
  EXPECT_EQ(load_npc_talk_text(2), 1);
  EXPECT_EQ(texts(screen->npc_talk_lines), std::vector<std::string>{"other"});
  // An existing but empty file gives 0, a missing one gives -1, so a caller can tell the two apart
  // although the table is empty in both cases.
  EXPECT_EQ(load_npc_talk_text(3), 0);
  EXPECT_EQ(load_npc_talk_text(4), -1);
  EXPECT_TRUE(texts(screen->npc_talk_lines).empty());
}

TEST_F(ContentsFiles, LineTables) {
  struct Case {
    const char* label;
    const char* file;
    std::vector<std::string> expected;
  };
  // Unlike the game messages, these files split at line feeds alone, so "a;b" stays one line. A
  // line holding just a space or a tab is not blank and gets a slot.
  const Case cases[] = {
      {"CR LF line ends", "one\r\ntwo\r\n", {"one", "two"}},
      {"blank lines between and around", "\n\nfirst\n\n\nsecond\n\n", {"first", "second"}},
      {"blank CR LF lines", "\r\nfirst\r\n\r\nsecond", {"first", "second"}},
      {"no line end after the last line", "only", {"only"}},
      {"spaces are text", " \n\t\nx", {" ", "\t", "x"}},
      {"semicolons do not split lines", "a;b\nc", {"a;b", "c"}},
      {"only blank lines", "\n\r\n\n", {}},
  };
  enter_game();
  Screen_OnGame* screen = get_game_screen();
  for (const Case& c : cases) {
    write(42, c.file);
    EXPECT_EQ(load_npc_talk_text(42), static_cast<std::int32_t>(c.expected.size())) << c.label;
    EXPECT_EQ(texts(screen->npc_talk_lines), c.expected) << c.label;
    EXPECT_TRUE(packed(screen->npc_talk_lines)) << c.label;
    // The same file goes through the second loader, which returns nothing, so its table is
    // compared directly.
    load_text_window_text(42);
    EXPECT_EQ(texts(screen->text_window_lines), c.expected) << c.label;
    EXPECT_TRUE(packed(screen->text_window_lines)) << c.label;
  }
}

TEST_F(ContentsFiles, TheTextWindowKeepsOnlyTheLastFileAndEmptiesForAMissingOne) {
  write(1, "one\ntwo\nthree\n");
  write(2, "other\n");
  enter_game();
  Screen_OnGame* screen = get_game_screen();
  load_text_window_text(1);
  load_text_window_text(2);
  EXPECT_EQ(texts(screen->text_window_lines), std::vector<std::string>{"other"});
  // The two loaders fill separate tables: loading the text window leaves the talk lines alone.
  EXPECT_TRUE(texts(screen->npc_talk_lines).empty());
  load_text_window_text(99);
  EXPECT_TRUE(texts(screen->text_window_lines).empty());
}

TEST_F(ContentsFiles, StopsAt300Lines) {
  std::string text;
  for (int i = 0; i < 320; ++i) text += "line " + std::to_string(i) + "\n";
  write(7, text);
  enter_game();
  EXPECT_EQ(load_npc_talk_text(7), 300);
  EXPECT_EQ(get_game_screen()->npc_talk_lines[299]->text, "line 299");
}

TEST_F(ContentsFiles, OutsideTheGameScreenNothingIsRead) {
  write(1, "one\n");
  // The file exists, so the -1 comes from the missing game screen and not from the file.
  EXPECT_EQ(load_npc_talk_text(1), -1);
  load_text_window_text(1);  // nothing to fill, no crash
}

}  // namespace
