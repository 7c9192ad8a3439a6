// The news window: its strict reading of the server's reply, the word wrap
// and detail layout, and in the running game screen its list scrolling, the
// login marker and the request each opening sends.
#include "client/windows/news/dialog_box_news.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/windows/options/ui_language.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/guide_messages.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::test::u16_at;
using qm::test::u32_at;

// Reduces entries to their titles so that a whole reply compares in one line. An entry without a
// title still gives an empty string, which keeps "one untitled entry", {""}, apart from "reply
// refused", {}.
std::vector<std::string> titles(const std::vector<NewsEntry>& entries) {
  std::vector<std::string> out;
  for (const NewsEntry& e : entries) out.push_back(e.title);
  return out;
}

// In the table an empty expectation means that no entry at all was kept. One bad value late in the
// list also discards the good entries before it: {"title":"A"} followed by {"title":7} gives
// nothing, not "A". A missing field is no wrong type, so [{}] is one entry with empty text.
TEST(NewsReply, ReadsAListOrAnObjectsEntriesAndRefusesWrongTypes) {
  const struct {
    const char* json;
    std::vector<std::string> titles;
  } cases[] = {
      {R"({"entries":[{"title":"A"},{"title":"B"}]})", {"A", "B"}},
      {R"([{"title":"A"},{"title":"B"}])", {"A", "B"}},
      {R"({"other":1,"entries":[{"title":"D","extra":[1,2]}]})", {"D"}},
      {R"([{"title":"A","sections":"none"}])", {"A"}},  // sections that are no list are none
      {R"([{}])", {""}},
      // A wrong type anywhere leaves the whole reply unused.
      {R"([{"title":"A"},{"title":7}])", {}},
      {R"([{"title":"A"},3])", {}},
      {R"([{"title":"A","sections":[{"title":"S"},5]}])", {}},
      {R"([{"title":"A","sections":[{"title":1}]}])", {}},
      {R"([{"date":null}])", {}},
      {R"({"entries":{"title":"A"}})", {}},
      {R"({"title":"A"})", {}},
      {"42", {}},
      {"", {}},
      {"not json", {}},
      {"{\"entries\":[{\"title\":\"A\"}", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(titles(read_news_reply(c.json)), c.titles);
  }
  // A null pointer reads like an empty reply and gives no entries.
  EXPECT_TRUE(read_news_reply(nullptr).empty());
}

// Lines are treated more leniently than titles: the 5 among them is dropped alone and the rest of
// the reply stays. "lines" given as text leaves its section in place with no lines, and {} is a
// section with an empty title, so three sections come back.
TEST(NewsReply, ReadsEveryFieldAndSkipsLinesThatAreNoText) {
  const auto entries = read_news_reply(R"({"entries":[{"version":"2.0","title":"T","date":"2026-12-01",
    "summary":"S","sections":[{"title":"Fixes","lines":["one",5,"two"]},{"title":"Empty","lines":"x"},{}]}]})");
  // Stops here on a wrong count, because the reference taken next needs an element 0.
  ASSERT_EQ(entries.size(), 1u);
  const NewsEntry& e = entries[0];
  EXPECT_EQ(e.version, "2.0");
  EXPECT_EQ(e.date, "2026-12-01");
  EXPECT_EQ(e.summary, "S");
  ASSERT_EQ(e.sections.size(), 3u);
  EXPECT_EQ(e.sections[0].lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(e.sections[1].lines.empty());
  EXPECT_EQ(e.sections[2].title, "");
}

// The three texts fail at different stages: broken JSON, valid JSON without a list of entries, and
// a list holding a wrong type. Each stage has its own log text, and the count must be exactly one,
// so a refusal may not be reported twice.
TEST(NewsReply, EachRefusalIsLogged) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"{", "no es JSON"},
      {"{\"title\":1}", "no trae una lista"},
      {"[{\"title\":1}]", "tipo equivocado"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so lines logged by an earlier case are not counted again.
    qm::test::LogCapture log;
    read_news_reply(c.text);
    EXPECT_EQ(log.count(c.line), 1u) << c.text;
  }
}

class NewsLayout : public ::testing::Test {
 protected:
  // 6 px per byte with the recording text.
  qm::test::RecordingText texts;
};

// The width is inclusive: "aaa bbb" is 7 bytes, 42 px, and still fits in 42. The next word would
// need 66 px and moves down, dropping the space at the break. Eighty letters take 480 px, over the
// 322 allowed, yet stay on one line because they hold no space. Empty text gives one empty line,
// not zero lines.
TEST_F(NewsLayout, WrapsAtSpacesAndKeepsALongWordWhole) {
  const struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", 42, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 66, {"aaa bbb ccc"}},
      {std::string(80, 'w'), 322, {std::string(80, 'w')}},
      {"aa  bb", 36, {"aa  bb"}},  // two spaces make an empty word
      {"", 100, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(news_wrap_lines(c.text, c.width), c.lines);
  }
}

// The kinds matter as much as the text. Every item is followed by a blank line, and a section
// title has one more blank before it, so two blanks stand between the summary and "Fixes". Without
// a title the heading is the version alone.
TEST_F(NewsLayout, DetailIsHeadingDateSummaryThenSections) {
  NewsEntry entry;
  entry.version = "1.2";
  entry.date = "2026-12-01";
  entry.summary = std::string(60, 's');  // wider than 322 px, one word
  entry.sections = {{"Fixes", {"one", "two", "three"}}};
  using L = NewsLine;
  const std::vector<NewsLine> want = {
      {"1.2", L::heading},   {"2026-12-01", L::date},      {"", L::blank},       {entry.summary, L::item},
      {"", L::blank},        {"", L::blank},               {"Fixes", L::section_title}, {"one", L::item},
      {"", L::blank},        {"two", L::item},             {"", L::blank},       {"three", L::item},
      {"", L::blank}};
  EXPECT_EQ(DialogBox_News::layout_entry(entry), want);

  NewsEntry both;
  both.version = "1.2";
  both.title = "Roads";
  // The two words come to 81 bytes, 486 px, so the line breaks at its space. The second half is a
  // continuation and follows its item directly, with no blank between them. With no date and no
  // summary the first item already stands at index 3.
  both.sections = {{"S", {std::string(40, 'a') + " " + std::string(40, 'b')}}};
  const auto lines = DialogBox_News::layout_entry(both);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], (NewsLine{"1.2  -  Roads", L::heading}));
  EXPECT_EQ(lines[3].kind, L::item);
  EXPECT_EQ(lines[4], (NewsLine{std::string(40, 'b'), L::continuation}));
}

// ---------------------------------------------------------------- in the game screen

class NewsWindow : public qm::test::NpcWindowFixture {
 protected:
  // Members are built before this body runs, so the working directory is already the temporary
  // folder when the cached layout is dropped, and the next lookup starts from there.
  NewsWindow() { qm::shared::data::reset_packaged_layout_cache(); }
  // Runs while the folder still exists, so no layout found in it is carried into the next test.
  ~NewsWindow() override { qm::shared::data::reset_packaged_layout_cache(); }
  DialogBox_News& news() { return window<DialogBox_News>(dialog_id::kNews); }
  fs::path marker() const { return folder.path() / "contents" / "news_hide_login.txt"; }
  // Hands the message straight to the game's handler, as if the server had sent it. This alone can
  // open the window.
  void reply(const std::string& json) {
    const auto m = qm::test::news_text_message(json);
    game.on_news_text(m.data(), m.size());
  }
  // Builds a list of n titled entries: 2 gives [{"title":"E0"},{"title":"E1"}] and 0 gives an
  // empty list.
  static std::string entries_json(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string(R"({"title":"E)") + std::to_string(i) + "\"}";
    return out + "]";
  }
  // The window takes the wheel while it is drawn, so the frame has to be drawn before scroll is
  // read. The pointer is put over the list first.
  void wheel(int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(news().x + 100, news().y + 100);
    input()->feed_wheel(delta);
    dialogs().draw_all();
  }
  void tap_at(int dx, int dy) { tap(news().x + dx, news().y + dy); }

  qm::test::TempDir folder;
  // Declared after folder on purpose of order: it is destroyed first, so the old working directory
  // is back before the temporary folder goes.
  qm::test::ScopedWorkingDir cwd{folder.path()};
};

// Fifteen rows fit, so the largest scroll is n - 15: 0 for 15 entries and 1 for 16. The second
// step down shows that the scroll stops there and does not reach 2.
TEST_F(NewsWindow, SixteenEntriesScrollByOneAndFifteenDoNot) {
  for (const int n : {15, 16}) {
    SCOPED_TRACE(n);
    fs::remove_all(folder.path() / "contents");
    dialogs().disable_dialog(dialog_id::kNews);
    // Opened by hand because on the second pass a reply alone would not reopen a window that was
    // closed before.
    dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
    reply(entries_json(n));
    ASSERT_TRUE(window_open(dialog_id::kNews));
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(news().scroll, n - 15);
    wheel(120);
    EXPECT_EQ(news().scroll, 0);
  }
}

TEST_F(NewsWindow, ARowOpensTheEntryAndBackReturnsToTheList) {
  reply(R"([{"version":"2.0"},{"title":"Second","date":"2026-12-02"}])");
  // Emptied before each drawn frame, so that last() finds only what that frame wrote.
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("2.0"), nullptr) << "a version without title shows the version";
  EXPECT_NE(texts.last("2026-12-02"), nullptr);
  // The rows begin at y 52 and are 22 px high, so y 79 falls in the second row, index 1. A
  // selected value of -1 stands for the list itself.
  tap_at(100, 52 + 22 + 5);
  EXPECT_EQ(news().selected, 1);
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Back"), nullptr);
  tap_at(270 + 10, 396 + 8);
  EXPECT_EQ(news().selected, -1);
}

TEST_F(NewsWindow, NoEntriesSaysSoInTheInterfacesLanguage) {
  dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("No news."), nullptr);
  EXPECT_EQ(texts.last("No hay novedades."), nullptr);
  // The window stays open across the change, so the text has to be looked up at drawing time and
  // not kept from the opening.
  load_language_table(1);
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("No hay novedades."), nullptr);
  // Puts the first table back, since the language table outlives this window.
  load_language_table(0);
}

TEST_F(NewsWindow, TheBoxWritesAndRemovesTheMarkerAndTheMarkerKeepsTheEntryReplyClosed) {
  reply(entries_json(2));
  ASSERT_TRUE(window_open(dialog_id::kNews));
  // The tap changes the flag and the file together; closing the window is not needed to save the
  // choice.
  tap_at(106 + 5, 398 + 5);
  EXPECT_TRUE(news().hide_on_login);
  ASSERT_TRUE(fs::exists(marker()));
  EXPECT_EQ(qm::test::SettingsTestHome::read(marker()), "1");

  dialogs().disable_dialog(dialog_id::kNews);
  reply(entries_json(2));
  EXPECT_FALSE(window_open(dialog_id::kNews)) << "the marker keeps it closed at entry";
  // The marker holds back only an opening by the server's reply. An explicit opening ignores it,
  // which is also how the player gets back to the box to clear it.
  dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
  EXPECT_TRUE(window_open(dialog_id::kNews)) << "asked for, it opens";
  hover(0, 0);
  tap_at(106 + 5, 398 + 5);
  EXPECT_FALSE(news().hide_on_login);
  // Clearing the box deletes the file instead of writing another value into it.
  EXPECT_FALSE(fs::exists(marker()));
}

TEST_F(NewsWindow, ALateAnswerDoesNotReopenTheNewsThePlayerClosed) {
  reply(entries_json(2));
  ASSERT_TRUE(window_open(dialog_id::kNews)) << "the answer at entry opens it";
  // An answer to an earlier request comes after the player closed it.
  dialogs().disable_dialog(dialog_id::kNews);
  reply(entries_json(3));
  EXPECT_FALSE(window_open(dialog_id::kNews));
  EXPECT_EQ(news().entries().size(), 3u) << "the answer is still taken";
}

// The second call finds the window already open and still sends a request. Each request is 6
// bytes, a u32 followed by a zero u16, with no body.
TEST_F(NewsWindow, EachOpeningAsksTheServer) {
  const auto sent = sent_by(2, [&] {
    dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
    dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
  });
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& m : sent) {
    EXPECT_EQ(m.size(), 6u);
    EXPECT_EQ(u32_at(m, 0), 0x220B3000u);
    EXPECT_EQ(u16_at(m, 4), 0u);
  }
}

// Opening by reply and opening by enable_dialog differ here: the first sends nothing, since its
// entries have just arrived, while the second sends one request.
TEST_F(NewsWindow, TheAnswerAtEntryOpensTheNewsWithoutAskingForItAgain) {
  const auto at_entry = sent_by(0, [&] { reply(entries_json(2)); });
  EXPECT_TRUE(window_open(dialog_id::kNews));
  EXPECT_TRUE(at_entry.empty()) << "the window shows the answer that opened it";
  dialogs().disable_dialog(dialog_id::kNews);
  const auto reopened = sent_by(1, [&] { dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr); });
  ASSERT_EQ(reopened.size(), 1u) << "opened by the player, it asks again";
  EXPECT_EQ(u32_at(reopened[0], 0), 0x220B3000u);
}

// The news has no close button: taps on its title bar, where other windows
// keep theirs, leave it open; the right click its window's rules give closes it.
TEST_F(NewsWindow, ARightClickIsTheOnlyWayToCloseIt) {
  dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
  // The three points are the right end, the middle and the left end of the title bar.
  for (const int dx : {DialogBox_News::kWidth - 12, DialogBox_News::kWidth / 2, 12}) {
    SCOPED_TRACE(dx);
    tap_at(dx, 14);
    EXPECT_TRUE(window_open(dialog_id::kNews));
  }
  now += 1000;
  right_press_and_release(news().x + 100, news().y + 200);
  EXPECT_FALSE(window_open(dialog_id::kNews));
}

// Only the pointer is placed and no button is fed: on_press decides from the position. It answers
// -1 in the strip at x 350 and 0 over the list at x 100.
TEST_F(NewsWindow, TheRightStripTakesThePress) {
  dialogs().enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
  input()->feed_mouse_position(news().x + 350, news().y + 200);
  EXPECT_EQ(news().on_press(), -1);
  input()->feed_mouse_position(news().x + 100, news().y + 200);
  EXPECT_EQ(news().on_press(), 0);
}

}  // namespace
