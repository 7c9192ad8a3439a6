/*
 * Checks how ChatManager keeps a character's chat log, window settings and ignore list as three
 * files under save/chatlogs. Opening a character loads them; new lines then mark the log dirty,
 * and save_log, flush_log or a switch to another character writes it out, while settings and
 * ignored names are written as they change. The paths are relative, so each test runs inside its
 * own temporary directory and prepares or reads the files there directly. The manager is a
 * singleton, so its state is cleared around every test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/windows/chat/chat_manager.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/chat_lines.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class ChatFiles : public ::testing::Test {
 protected:
  // No character's files open, as before one is chosen.
  void forget_files() {
    // Opening the character that is already open loads nothing, and nearly every test opens
    // "Alba", so the key of the last test must not survive. The cleared dirty flag keeps lines of
    // one test from being written in the next.
    chat.character_key.clear();
    chat.log_path.clear();
    chat.settings_path.clear();
    chat.ignore_path.clear();
    chat.log_dirty = false;
  }
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    chat.reset();
    forget_files();
    // A known starting point for the two-second rule, which is measured from this value.
    chat.last_write_ms = 0;
    chat.size = 0;
    chat.active_tab = ChatManager::kAllTab;
    chat.hidden = false;
  }
  void TearDown() override {
    // Comes before the paths are forgotten, so the manager shuts down with the files of the test
    // still set.
    chat.shutdown();
    forget_files();
    while (!chat.ignored().empty()) chat.remove_ignored(chat.ignored().front());
    qm::shared::data::reset_packaged_layout_cache();
  }

  fs::path folder() const { return dir.path() / "save" / "chatlogs"; }
  // Creates the folder first, so a test can lay out files before any character has been opened.
  // Binary mode keeps "\r\n" and broken bytes exactly as given.
  void write(const std::string& name, const std::string& text) const {
    fs::create_directories(folder());
    std::ofstream(folder() / name, std::ios::binary) << text;
  }
  // A file that does not exist reads as an empty string, so a missing log shows up as zero lines
  // rather than as an error.
  std::string read(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> read_lines(const std::string& name) const {
    std::vector<std::string> lines;
    std::istringstream in(read(name));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Makes the current character's files be read again from the disk.
  void reopen(const std::string& name) {
    // The detour is needed because opening the current name again is ignored. Leaving it also
    // saves its log if that has changes.
    chat.open_character("somebody else");
    chat.open_character(name);
  }

  qm::test::SettingsTestHome home;
  qm::test::TempDir dir;
  // Declared after dir, whose path it needs. From here on the manager's relative "save/chatlogs"
  // and the absolute folder() name the same place.
  qm::test::ScopedWorkingDir in_dir{dir.path()};
  ChatManager& chat = ChatManager::instance();
};

// A name made of letters, digits and underscores is its own key. When characters are lost, the key
// is what was kept, a dash and a suffix that depends on the full name, so "Bob-" and "Bob." share
// neither each other's files nor those of "Bob". If nothing is kept, "default" takes the place of
// the name.
TEST(ChatFileKey, NamesKeepTheirFilesAndLossyNamesGetTheirOwn) {
  EXPECT_EQ(chat_file_key("Alba_2"), "Alba_2");
  EXPECT_EQ(chat_file_key(""), "default");
  const std::string dashed = chat_file_key("Bob-");
  EXPECT_EQ(dashed.rfind("Bob-", 0), 0u) << dashed;
  EXPECT_NE(dashed, chat_file_key("Bob"));
  EXPECT_NE(dashed, chat_file_key("Bob."));
  EXPECT_EQ(dashed, chat_file_key("Bob-")) << "the same name keeps its key";
  // Two names of another script keep nothing but must not share files.
  const std::string korean = chat_file_key("\xEA\xB0\x80");
  EXPECT_EQ(korean.rfind("default-", 0), 0u) << korean;
  EXPECT_NE(korean, chat_file_key("\xEA\xB0\x81"));
  // The key becomes part of a file name, so it must not bring in a path separator.
  EXPECT_EQ(chat_file_key("..").find('/'), std::string::npos);
}

TEST_F(ChatFiles, OpeningACharacterLoadsItsLogSettingsAndIgnoreList) {
  // Only the first and last rows are chat lines. The text, the array and the blank row are skipped
  // without ending the load, and the "\r" before the last newline does no harm.
  write("Alba_chat.log",
        "{\"t\":2,\"m\":\"Ann: first\",\"h\":61}\n"
        "this is not json\n"
        "[1,2]\n"
        "\n"
        "{\"t\":1,\"m\":\"Bo: third\"}\r\n");
  write("Alba_chat_settings.json", R"({"active_tab": 2, "hidden": true, "size": 1})");
  // Entries that are not strings are passed over one by one, so "Troll" after the 5 is still read.
  write("Alba_ignore.json", R"({"ignored": ["Pest", 5, "Troll", null]})");
  chat.open_character("Alba");

  EXPECT_EQ(chat.character_key, "Alba");
  EXPECT_EQ(chat.log_path, "save/chatlogs/Alba_chat.log");
  // The file runs from oldest to newest, while index 0 in memory is the newest line, so the order
  // appears reversed.
  EXPECT_EQ(qm::test::chat_texts(), (std::vector<std::string>{"Bo: third", "Ann: first"}));
  // "t" holds the kind of the line, not its tab: kind 2 lands in tab 0 and kind 1 in tab 2.
  EXPECT_EQ(qm::test::chat_texts(0), std::vector<std::string>{"Ann: first"});
  EXPECT_EQ(qm::test::chat_texts(2), std::vector<std::string>{"Bo: third"});
  EXPECT_EQ(chat.line(7, 1)->clock_minutes, 61);
  EXPECT_EQ(chat.line(7, 0)->clock_minutes, -1) << "no \"h\" reads as none";
  EXPECT_EQ(chat.unread_count(0) + chat.unread_count(2), 0) << "loaded lines are not unread";
  EXPECT_EQ(chat.active_tab, 2);
  EXPECT_EQ(chat.size, 1);
  EXPECT_TRUE(chat.hidden);
  EXPECT_EQ(chat.ignored(), (std::vector<std::string>{"Pest", "Troll"}));

  // The log is rewritten from memory, so the three unreadable rows are gone and the oldest line is
  // first again.
  chat.save_log();
  const std::vector<std::string> saved = read_lines("Alba_chat.log");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(json::parse(saved[0]), json::parse(R"({"t":2,"m":"Ann: first","h":61})"));
  EXPECT_EQ(json::parse(saved[1]), json::parse(R"({"t":1,"m":"Bo: third"})")) << "written back without \"h\"";
}

TEST_F(ChatFiles, LogKeepsTheNewestTwoHundredLines) {
  std::string log;
  for (int i = 1; i <= 250; ++i) log += R"({"t":0,"m":"line )" + std::to_string(i) + "\"}\n";
  write("Alba_chat.log", log);
  chat.open_character("Alba");
  ASSERT_EQ(chat.line_count(7), ChatManager::kTabLines);
  EXPECT_EQ(chat.line(7, 0)->text, "line 250");
  EXPECT_EQ(chat.line(7, 199)->text, "line 51");
}

TEST_F(ChatFiles, AttachmentsTranslationsAndOnlyTheAllTabAreWritten) {
  chat.open_character("Alba");
  // The middle slot is left as constructed, to show that an empty slot is not written: three go in
  // and two come out.
  ChatLineAttachment links[3];
  links[0].item_id = 12;
  // A negative value, and below it a count above 4294967295, the 32-bit limit, would both come
  // back changed if the file narrowed them.
  links[0].attribute_words[0] = -1;
  links[0].count = 5000000000ULL;
  links[2].item_id = 40;
  links[2].gem_level[2] = 3;
  chat.add_line("Ann: see [Sword] and [Ring]", 2, links, 3, {}, 4);
  chat.add_line("Bo: hola", 2, nullptr, 0, {}, 5);
  chat.replace_line(5, {"Bo: hello"}, "Bo: hola", 7);
  chat.add_system_line("only the system tab");
  // The first two bytes after "caf" are a valid character, but 0xFF and 0xFE can never occur in
  // UTF-8, so writing them unchanged would not give valid JSON.
  chat.add_line("caf\xC3\xA9 \xFF\xFE", 0, nullptr, 0, {}, 0);
  ASSERT_TRUE(chat.save_log());

  const std::vector<std::string> saved = read_lines("Alba_chat.log");
  ASSERT_EQ(saved.size(), 3u) << "system-only lines are never logged";
  const json linked = json::parse(saved[0]);
  ASSERT_TRUE(linked.contains("l"));
  ASSERT_EQ(linked["l"].size(), 2u);
  // A link is written with all its 24 keys, whether or not a value was set.
  for (const json& link : linked["l"]) EXPECT_EQ(link.size(), 24u);
  EXPECT_EQ(linked["l"][0]["id"], 12);
  EXPECT_EQ(linked["l"][0]["tt"], -1);
  EXPECT_EQ(linked["l"][0]["n"], 5000000000ULL);
  EXPECT_EQ(linked["l"][1]["id"], 40);
  EXPECT_EQ(linked["l"][1]["gl2"], 3);
  EXPECT_FALSE(linked.contains("o"));
  // Searches for a quote, a colon and a space, which a spaced-out object would have after each
  // key. The "Ann: " inside the message has no quote before its colon and does not match.
  EXPECT_EQ(saved[0].find("\": "), std::string::npos) << "one compact object a line";
  // Keys in byte order.
  EXPECT_LT(saved[0].find("\"h\""), saved[0].find("\"l\""));
  EXPECT_LT(saved[0].find("\"l\""), saved[0].find("\"m\""));
  const json translated = json::parse(saved[1]);
  EXPECT_EQ(translated["m"], "Bo: hello");
  EXPECT_EQ(translated["o"], "Bo: hola");
  EXPECT_EQ(translated["ol"], 7);
  EXPECT_EQ(translated["oe"], true);
  EXPECT_FALSE(translated.contains("l"));
  // Raw UTF-8 kept, bad bytes replaced.
  EXPECT_NE(saved[2].find("caf\xC3\xA9 \xEF\xBF\xBD"), std::string::npos) << saved[2];

  reopen("Alba");
  // Index 2 is the oldest of the three saved lines. The system line was never in the All tab, so
  // it takes no index here.
  const CMsg* line = chat.line(7, 2);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->attachments[0].item_id, 12);
  EXPECT_EQ(line->attachments[0].attribute_words[0], -1);
  EXPECT_EQ(line->attachments[0].count, 5000000000ULL);
  EXPECT_EQ(line->attachments[1].item_id, 40) << "slots close up as written";
  EXPECT_EQ(line->attachments[1].gem_level[2], 3);
  const CMsg* again = chat.line(7, 1);
  EXPECT_TRUE(again->translated);
  EXPECT_EQ(again->original_text, "Bo: hola");
  EXPECT_EQ(again->original_language, 7);
}

TEST_F(ChatFiles, SettingsIgnoreOutOfRangeValuesAndStopAtAWrongType) {
  // Every case starts from size 1, tab 4 and not hidden, which differ from the defaults 0 and 7,
  // so a kept value can be told from a default. A value out of range keeps the current one, but a
  // missing key gives the default. The wrong-type row shows the reading order: size has already
  // become 2 when the tab fails, and hidden, read after it, stays false.
  const struct {
    const char* name;
    const char* file;
    int size;
    int tab;
    bool hidden;
  } cases[] = {
      {"size 5 kept out", R"({"active_tab": 3, "hidden": true, "size": 5})", 1, 3, true},
      {"tab 8 kept out", R"({"active_tab": 8, "hidden": true, "size": 2})", 2, 4, true},
      {"wrong type stops", R"({"active_tab": "x", "hidden": true, "size": 2})", 2, 4, false},
      {"not json", "{", 1, 4, false},
      {"missing keys read as defaults", "{}", 0, 7, false},
  };
  for (const auto& c : cases) {
    chat.size = 1;
    chat.active_tab = 4;
    chat.hidden = false;
    write("Alba_chat_settings.json", c.file);
    // Set by hand so that load_settings() can be run again for each file without opening a
    // character.
    chat.settings_path = "save/chatlogs/Alba_chat_settings.json";
    chat.load_settings();
    EXPECT_EQ(chat.size, c.size) << c.name;
    EXPECT_EQ(chat.active_tab, c.tab) << c.name;
    EXPECT_EQ(chat.hidden, c.hidden) << c.name;
  }
}

TEST_F(ChatFiles, ChangesAreSavedSortedIndentedAndForTheOwnerOnly) {
  chat.open_character("Alba");
  // Settings and ignored names reach the disk at once, without a flush; only the log needs
  // save_log() below.
  chat.set_size(2);
  chat.set_hidden(true);
  chat.add_ignored("Pest");
  // Compared as exact text: keys in order, two spaces of indent and no newline at the end.
  EXPECT_EQ(read("Alba_chat_settings.json"), "{\n  \"active_tab\": 7,\n  \"hidden\": true,\n  \"size\": 2\n}");
  EXPECT_EQ(read("Alba_ignore.json"), "{\n  \"ignored\": [\n    \"Pest\"\n  ]\n}");
  chat.add_line("Bo: psst", 20, nullptr, 0, {}, 0);
  ASSERT_TRUE(chat.save_log());
  for (const char* name : {"Alba_chat.log", "Alba_chat_settings.json", "Alba_ignore.json"}) {
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for others.
    struct stat info {};
    ASSERT_EQ(::stat((folder() / name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

TEST_F(ChatFiles, FlushWritesAtMostEveryTwoSeconds) {
  chat.open_character("Alba");
  chat.add_line("one", 0, nullptr, 0, {}, 0);
  EXPECT_TRUE(chat.log_dirty);
  chat.flush_log(1000);
  EXPECT_TRUE(chat.log_dirty) << "not two seconds since the last write";
  // The last write counts as 0, so 1000 is too early and 2500 is due. The next is measured from
  // 2500: 3000 is 500 ms later and waits, while 4500 is exactly 2000 ms later and writes.
  chat.flush_log(2500);
  EXPECT_FALSE(chat.log_dirty);
  EXPECT_EQ(chat.last_write_ms, 2500u);
  EXPECT_EQ(read_lines("Alba_chat.log").size(), 1u);
  chat.add_line("two", 0, nullptr, 0, {}, 0);
  chat.flush_log(3000);
  EXPECT_EQ(read_lines("Alba_chat.log").size(), 1u) << "a busy chat waits";
  chat.flush_log(4500);
  EXPECT_EQ(read_lines("Alba_chat.log").size(), 2u);
}

TEST_F(ChatFiles, SwitchingCharactersSavesTheOldLogAndStartsClean) {
  chat.open_character("Alba");
  chat.add_line("Alba's line", 0, nullptr, 0, {}, 0);
  chat.add_ignored("Pest");
  // No flush happens before this; the switch itself has to write Alba's line.
  chat.open_character("Bram");
  EXPECT_EQ(read_lines("Alba_chat.log").size(), 1u);
  EXPECT_EQ(chat.line_count(7), 0);
  EXPECT_TRUE(chat.ignored().empty());
  chat.open_character("Alba");
  EXPECT_EQ(qm::test::chat_texts(), std::vector<std::string>{"Alba's line"});
  EXPECT_EQ(chat.ignored(), std::vector<std::string>{"Pest"});
  // This line is only in memory. Reading the log again would lose it or load the old line twice,
  // so a count of 2 shows that nothing was reloaded.
  chat.add_line("new", 0, nullptr, 0, {}, 0);
  chat.open_character("Alba");
  EXPECT_EQ(chat.line_count(7), 2) << "the same character changes nothing";
}

TEST_F(ChatFiles, AFolderThatCannotBeMadeLeavesTheFilesOff) {
  fs::create_directories(dir.path() / "save");
  // A plain file with the folder's name makes creating the folder fail.
  std::ofstream(dir.path() / "save" / "chatlogs") << "a file where the folder goes";
  // Must start before the character is opened, as that is when the failure is logged.
  home.capture_log();
  chat.open_character("Alba");
  EXPECT_TRUE(chat.log_path.empty());
  chat.add_line("still shown", 0, nullptr, 0, {}, 0);
  // With no log path there is nothing to write to, so the new line does not mark the log dirty,
  // though it is still shown.
  EXPECT_FALSE(chat.log_dirty);
  EXPECT_EQ(chat.line_count(7), 1);
  EXPECT_NE(home.log_text().find("save/chatlogs"), std::string::npos);
}

TEST_F(ChatFiles, AnUnwritableLogWarnsAndTriesAgain) {
  chat.open_character("Alba");
  // A directory that is not empty cannot be replaced by a file, so every write to the log's path
  // fails. It is made after opening, so the load itself met no obstacle.
  fs::create_directories(folder() / "Alba_chat.log" / "blocker");
  home.capture_log();
  chat.add_line("kept in memory", 0, nullptr, 0, {}, 0);
  chat.flush_log(5000);
  // The failed attempt clears the flag but does not count as a write: last_write_ms stays at 0, so
  // no new two-second wait begins.
  EXPECT_FALSE(chat.log_dirty);
  EXPECT_EQ(chat.last_write_ms, 0u);
  EXPECT_NE(home.log_text().find("ChatManager: cannot write save/chatlogs/Alba_chat.log"), std::string::npos);
  EXPECT_EQ(chat.line_count(7), 1);
}

TEST_F(ChatFiles, OverlongLogLinesAreSkipped) {
  // 70 * 1024 is 71680 bytes in one row. The row is dropped whole, and reading goes on at the next
  // one.
  const std::string huge(70 * 1024, 'x');
  write("Alba_chat.log", "{\"t\":0,\"m\":\"" + huge + "\"}\n{\"t\":0,\"m\":\"short\"}\n");
  chat.open_character("Alba");
  EXPECT_EQ(qm::test::chat_texts(), std::vector<std::string>{"short"});
}

}  // namespace
