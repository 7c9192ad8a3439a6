// The contents and news answers: the local contents file, the text, guide and
// news windows, the news-hiding marker and the notice line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/assets/install_layout.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/news/dialog_box_news.h"
#include "tests/client/game_fixture.h"
#include "tests/support/guide_messages.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using qm::test::MessageBytes;

// Hands built contents and news messages straight to the game's handlers and checks what they
// leave behind: the bytes of the contents file, the windows that opened and the notice line in the
// event log. The fixture registers counting windows with the dialog manager, so a test can tell an
// opening from a mere refresh of data. Each test runs in its own temporary folder, made the
// working directory so that relative paths end up inside it. The packaged layout answer is cached,
// so it is reset around each test and again when a test changes the folders it depends on.
constexpr char kNotice[] = "Press F1 for news and help.";
constexpr char kOneEntry[] = R"({"entries":[{"version":"1.2","title":"Patch"}]})";

// Counts how often the manager opened it.
class CountingDialog : public DialogBox_Placeholder {
 public:
  using DialogBox_Placeholder::DialogBox_Placeholder;
  // The base version is not called, so an opening leaves nothing behind but the count and the
  // type.
  bool on_enable(int opened_type, std::int64_t, int, const char*) override {
    ++opened;
    type = opened_type;
    return true;
  }
  int opened = 0;
  int type = 0;
};

// Derives from the news window itself, not the placeholder, because the tests read the entries it
// holds; only the opening is replaced.
class CountingNews : public DialogBox_News {
 public:
  using DialogBox_News::DialogBox_News;
  bool on_enable(int opened_type, std::int64_t, int, const char*) override {
    ++opened;
    type = opened_type;
    return true;
  }
  int opened = 0;
  int type = 0;
};

class NewsContents : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cached answer outlives a test, so one worked out for an earlier folder must not carry
    // over.
    qm::shared::data::reset_packaged_layout_cache();
    // The log is one shared instance; lines left by an earlier test would be counted by notices().
    EventMessageLog::instance().clear();
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    DialogManager* dialogs = get_dialog_manager();
    ASSERT_NE(dialogs, nullptr);
    auto text = std::make_unique<CountingDialog>(dialog_id::kText, &game);
    auto guide = std::make_unique<CountingDialog>(dialog_id::kGameGuide, &game);
    auto news = std::make_unique<CountingNews>(&game);
    // The plain pointers are taken before the owners are moved into the manager. They own nothing
    // and must not be used after the manager lets go of the windows.
    text_window = text.get();
    guide_window = guide.get();
    news_window = news.get();
    dialogs->register_dialog(std::move(text));
    dialogs->register_dialog(std::move(guide));
    dialogs->register_dialog(std::move(news));
  }
  void TearDown() override { qm::shared::data::reset_packaged_layout_cache(); }

  fs::path contents_file() const { return folder.path() / "contents" / "contents1000.txt"; }
  fs::path hide_marker() const { return folder.path() / "contents" / "news_hide_login.txt"; }
  void make_contents_folder() const { fs::create_directories(folder.path() / "contents"); }

  // Adds up matches over both lists of the log, so an expected 1 means the notice stands in one
  // list, once. The text must match exactly and the colour code must be 10.
  static int notices() {
    int n = 0;
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) n += line.text == kNotice && line.colour_code == 10;
    }
    return n;
  }

  void contents(const MessageBytes& m) { game.on_contents_text(m.data(), m.size()); }
  void news(const MessageBytes& m) { game.on_news_text(m.data(), m.size()); }

  // Members are built in this order and destroyed in reverse: the game starts with the working
  // directory already set, and the scoped directory ends before the folder it points into.
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
  qm::test::TestGame game;
  CountingDialog* text_window = nullptr;
  CountingDialog* guide_window = nullptr;
  CountingNews* news_window = nullptr;
};

TEST_F(NewsContents, NewContentsTextIsWrittenByteForByteAndShown) {
  const struct {
    std::uint16_t type;
    std::string sent;  // after the header; the handler stops at the first NUL
    // What the file must hold afterwards. Five bytes sent as ab, NUL, cd leave two, and an empty
    // text leaves an empty file, not the older one.
    std::string stored;
  } cases[] = {
      {3860, "abc", "abc"},
      {3861, "abc", "abc"},
      {3860, std::string("ab\0cd", 5), "ab"},
      {3860, "line one\r\nline two\n", "line one\r\nline two\n"},
      {3860, "", ""},
  };
  make_contents_folder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    // These 24 bytes are longer than any text sent here, so a write that did not cut the file
    // would leave a tail.
    qm::test::SettingsTestHome::write(contents_file(), "an older and longer text");
    text_window->opened = 0;
    guide_window->opened = 0;
    EventMessageLog::instance().clear();
    contents(qm::test::contents_text_message(c.type, c.sent));
    EXPECT_EQ(qm::test::SettingsTestHome::read(contents_file()), c.stored);
    // The size on disk is compared too, so a changed line ending would show even if the reader hid
    // it.
    EXPECT_EQ(fs::file_size(contents_file()), c.stored.size());
    EXPECT_EQ(text_window->opened, 1);
    EXPECT_EQ(text_window->x, 20);
    EXPECT_EQ(text_window->y, 65);
    EXPECT_EQ(text_window->type, 1000);
    EXPECT_EQ(guide_window->opened, 1);
    EXPECT_EQ(notices(), 1);
  }
}

TEST_F(NewsContents, OtherTypesLeaveTheFileButStillShowNoticeAndGuide) {
  make_contents_folder();
  qm::test::SettingsTestHome::write(contents_file(), "kept");
  // 3859 and 3862 sit directly beside the two accepted types, 3860 and 3861, and so pin both ends
  // of the range.
  for (std::uint16_t type : {0, 1, 3859, 3862}) {
    SCOPED_TRACE(type);
    EventMessageLog::instance().clear();
    guide_window->opened = 0;
    contents(qm::test::contents_text_message(type, "new text"));
    EXPECT_EQ(qm::test::SettingsTestHome::read(contents_file()), "kept");
    EXPECT_EQ(text_window->opened, 0);
    EXPECT_EQ(guide_window->opened, 1);
    EXPECT_EQ(notices(), 1);
  }
}

TEST_F(NewsContents, ContentsHeaderCutShortReadsAsAnOtherType) {
  make_contents_folder();
  // Four bytes of id, then 0x14, the low byte of 3860 (0x0F14). With the high byte missing the
  // type must not be taken as 3860.
  contents(qm::test::MessageBytes{0x01, 0x2F, 0x0B, 0x22, 0x14});
  EXPECT_FALSE(fs::exists(contents_file()));
  EXPECT_EQ(text_window->opened, 0);
  EXPECT_EQ(guide_window->opened, 1);
  EXPECT_EQ(notices(), 1);
}

TEST_F(NewsContents, UnwritableContentsFileSkipsEverything) {
  const struct {
    const char* name;
    void (*prepare)(const fs::path& root);
  } cases[] = {
      {"no contents folder", [](const fs::path&) {}},
      {"contents is a file", [](const fs::path& root) { qm::test::SettingsTestHome::write(root / "contents", "x"); }},
      {"target is a folder",
       [](const fs::path& root) { fs::create_directories(root / "contents" / "contents1000.txt"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves a file or a folder under this name, which would spoil the next one.
    fs::remove_all(folder.path() / "contents");
    c.prepare(folder.path());
    EventMessageLog::instance().clear();
    contents(qm::test::contents_text_message(3860, "abc"));
    EXPECT_EQ(text_window->opened, 0);
    // Stricter than an unknown type, which still brings the guide and the notice: a failed write
    // ends the handling before either.
    EXPECT_EQ(guide_window->opened, 0);
    EXPECT_EQ(notices(), 0);
  }
}

// A contents text that cannot be saved keeps the older one whole and opens
// nothing, as when the file cannot be made at all; the failure is logged.
TEST_F(NewsContents, FailedContentsSaveKeepsTheOlderTextAndShowsNothing) {
  make_contents_folder();
  for (const qm::test::WriteFault fault : qm::test::write_faults()) {
    SCOPED_TRACE(qm::test::fault_name(fault));
    qm::test::SettingsTestHome::write(contents_file(), "the older contents");
    EventMessageLog::instance().clear();
    // Made anew for each fault, so the single log line expected below belongs to this round.
    qm::test::LogCapture log;
    {
      // The fault ends with this block, before the file is read back, so the check itself runs
      // without it.
      qm::test::ScopedWriteFault failing(fault, folder.path() / "contents");
      contents(qm::test::contents_text_message(3860, "a newer text"));
    }
    EXPECT_EQ(qm::test::SettingsTestHome::read(contents_file()), "the older contents");
    EXPECT_EQ(text_window->opened, 0);
    EXPECT_EQ(guide_window->opened, 0);
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(log.count(qm::test::fault_log_line(fault, "contents/contents1000.txt")), 1u) << log.text();
  }
}

TEST_F(NewsContents, PackagedLayoutWritesTheContentsFileUnderSystem) {
  for (const char* name : {"graphics", "media", "system/contents"}) fs::create_directories(folder.path() / name);
  // Has to follow the creation of the folders: an answer cached since SetUp would still describe
  // the folder without them.
  qm::shared::data::reset_packaged_layout_cache();
  contents(qm::test::contents_text_message(3860, "abc"));
  EXPECT_EQ(qm::test::SettingsTestHome::read(folder.path() / "system" / "contents" / "contents1000.txt"), "abc");
  EXPECT_FALSE(fs::exists(contents_file()));
  EXPECT_EQ(text_window->opened, 1);
}

TEST_F(NewsContents, NewsOpensOnlyWithEntriesAndWithoutTheHideMarker) {
  const struct {
    const char* name;
    std::string json;
    void (*marker)(const fs::path& path);
    // Kept apart from opened because the marker stops only the window: the entries are filled in
    // all the same.
    bool filled;
    bool opened;
  } cases[] = {
      {"entries, no marker", kOneEntry, nullptr, true, true},
      {"bare array", R"([{"title":"A"},{"title":"B"}])", nullptr, true, true},
      {"no entries", R"({"entries":[]})", nullptr, false, false},
      {"not JSON", "{entries", nullptr, false, false},
      {"marker file", kOneEntry, [](const fs::path& p) { qm::test::SettingsTestHome::write(p, ""); }, true,
       false},
      {"marker folder", kOneEntry, [](const fs::path& p) { fs::create_directories(p); }, true, false},
      {"marker link leading nowhere", kOneEntry,
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         // An existence test that follows links reports false for this one, so the handler has to
         // notice the link itself and not its target.
         fs::create_symlink(p.parent_path() / "missing", p);
       },
       true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder.path() / "contents");
    if (c.marker != nullptr) c.marker(hide_marker());
    // News arriving at an open window only refreshes it, so the window is closed first to make an
    // opening possible.
    get_dialog_manager()->disable_dialog(dialog_id::kNews);
    news_window->opened = 0;
    news(qm::test::news_text_message(c.json));
    EXPECT_EQ(!news_window->entries().empty(), c.filled);
    EXPECT_EQ(news_window->opened, c.opened ? 1 : 0);
    EXPECT_EQ(news_window->enabled, c.opened);
  }
}

TEST_F(NewsContents, NewsArrivingWhileOpenOnlyRefreshesTheEntries) {
  get_dialog_manager()->enable_dialog(dialog_id::kNews, 7, 0, 0, nullptr);
  // The opening just above was counted as well; from here on any count comes from the message.
  news_window->opened = 0;
  news(qm::test::news_text_message(R"({"entries":[{"title":"Fresh"}]})"));
  ASSERT_EQ(news_window->entries().size(), 1u);
  EXPECT_EQ(news_window->entries()[0].title, "Fresh");
  EXPECT_EQ(news_window->opened, 0);
  // A second opening would have overwritten the 7.
  EXPECT_EQ(news_window->type, 7);
}

TEST_F(NewsContents, NewsTextWithoutNulEndsAtTheMessageEnd) {
  MessageBytes m = qm::test::news_text_message(kOneEntry);
  // Drops the terminating NUL, so the text has to be bounded by the message size.
  m.pop_back();
  news(m);
  ASSERT_EQ(news_window->entries().size(), 1u);
  EXPECT_EQ(news_window->entries()[0].version, "1.2");
}

TEST_F(NewsContents, NewsCutShortLeavesNoEntriesAndStaysClosed) {
  for (std::size_t length : {0, 3, 6}) {
    SCOPED_TRACE(length);
    news(qm::test::news_text_message(kOneEntry));  // fills
    // The filling message opened the window. Left open, it would not be opened again anyway, and
    // the zero below would prove nothing.
    get_dialog_manager()->disable_dialog(dialog_id::kNews);
    news_window->opened = 0;
    MessageBytes m = qm::test::news_text_message(kOneEntry);
    m.resize(length);
    // An emptied vector may still return a non-null pointer, so the null case is passed
    // explicitly.
    game.on_news_text(length == 0 ? nullptr : m.data(), length);
    EXPECT_TRUE(news_window->entries().empty());
    EXPECT_EQ(news_window->opened, 0);
  }
}

// Does without the fixture, so no screen is made current and no counting windows are registered.
// The contents file is still written; for the news, getting through the call is the whole check.
TEST(NewsContentsOutsideWorld, WithoutTheGameScreenNothingOpensAndNothingBreaks) {
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
  qm::shared::data::reset_packaged_layout_cache();
  qm::test::TestGame game;
  fs::create_directories(folder.path() / "contents");
  const MessageBytes c = qm::test::contents_text_message(3860, "abc");
  game.on_contents_text(c.data(), c.size());
  EXPECT_EQ(qm::test::SettingsTestHome::read(folder.path() / "contents" / "contents1000.txt"), "abc");
  const MessageBytes n = qm::test::news_text_message(kOneEntry);
  game.on_news_text(n.data(), n.size());
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
