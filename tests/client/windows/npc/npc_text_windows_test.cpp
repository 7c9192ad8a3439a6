// The text page (18) and the NPC talk window (21) as the player meets them:
// contents files from a temporary game folder, the mouse and wheel as from
// the hand, sends read back at the scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/contents_files.h"
#include "client/render/renderer.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/windows/npc/dialog_box_text.h"
#include "client/windows/npc/text_page.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

std::string numbered(int count, const std::string& first = "") {
  std::string text = first.empty() ? "" : first + "\n";
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Turns a colour into text so that a failed comparison prints its three channels.
std::string rgb(const qm::shared::render::RgbaColor& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class NpcTexts : public qm::test::NpcWindowFixture {
 protected:
  void write(int number, const std::string& text) {
    qm::test::SettingsTestHome::write(folder.path() / "contents" / ("contents" + std::to_string(number) + ".txt"),
                                      text);
  }
  DialogBox_Text& page() { return window<DialogBox_Text>(DialogBox_Text::kId); }
  DialogBox_NpcTalk& talk() { return window<DialogBox_NpcTalk>(DialogBox_NpcTalk::kId); }
  void open_page(int number) {
    // A page left open by an earlier pass is closed first, so that the next call is a real opening
    // and not a second call on an open window.
    dialogs().disable_dialog(DialogBox_Text::kId);
    dialogs().enable_dialog(DialogBox_Text::kId, number, 0, 0, nullptr);
    hover(0, 0);
  }
  // One frame with the wheel turned by `delta` over the window.
  void wheel(int delta, int mx, int my) {
    // Runs only the drawing, without process_player_input, so a scroll read right after this call
    // was changed while the windows were drawn.
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    input()->feed_wheel(delta);
    dialogs().draw_all();
  }
  // The texts drawn in the last frame of the window's area.
  std::vector<qm::test::RecordedText> frame(int mx = 0, int my = 0) {
    // Clearing first limits the result to one frame. This name hides the fixture's four-argument
    // frame() inside these tests.
    texts.clear();
    hover(mx, my);
    return texts.texts();
  }
  // Matches the whole text and returns a pointer into `all`, or null when nothing matches. The
  // vector must outlive the pointer, so callers keep the frame in a local instead of passing a
  // temporary.
  const qm::test::RecordedText* drawn(const std::vector<qm::test::RecordedText>& all, const std::string& text) {
    for (const auto& r : all) {
      if (r.text == text) return &r;
    }
    return nullptr;
  }

  // Has to stand before `cwd`, whose initialiser reads folder.path(). Members are destroyed in
  // reverse order, so `cwd` goes first and the folder after it.
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
};

TEST(TextPage, TitleFromTheFirstShownLine) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
    std::string title;
    int body;
  };
  // Only the line that gives the title leaves the body count. In the third case the lone ";" is
  // passed over for the title but still counts: three lines less "_Heading" make 2. When no line
  // yields a title, both marker lines stay in the body.
  const Case cases[] = {
      {"marked word first", {";Word", "one", "two"}, "Word", 2},
      {"only a lone semicolon and underscore", {";", "_"}, "Information", 2},
      {"empty marker lines before the title", {";", "_Heading", "body"}, "Heading", 2},
      {"unmarked first line", {"Plain", "x"}, "Plain", 1},
      {"nothing loaded", {}, "Information", 0},
  };
  for (const Case& c : cases) {
    ContentsTable table;
    // Entries are filled from index 0 without gaps; the case without lines leaves the table as it
    // was constructed.
    for (std::size_t i = 0; i < c.lines.size(); ++i) table[i] = std::make_unique<CMsg>(0, c.lines[i], 0);
    const TextPage page = text_page_of(table);
    EXPECT_EQ(page.title, c.title) << c.label;
    EXPECT_EQ(page.body_lines, c.body) << c.label;
  }
}

TEST_F(NpcTexts, PageScrollsOnlyWhenLongerThanItsRows) {
  struct Case {
    const char* label;
    std::string text;
    int max_scroll;
    bool bar;
  };
  // The title takes no row. Of the second text 40 body lines remain and 15 are shown at once, so
  // the furthest scroll is 40 - 15 = 25; the 4 body lines of the first fit and cannot scroll.
  const Case cases[] = {
      {"5 lines", numbered(4, ";Short"), 0, false},
      {"a title and 40 lines", numbered(40, ";Long"), 25, true},
  };
  ASSERT_EQ(DialogBox_Text::row_height(), 17);
  for (const Case& c : cases) {
    write(7, c.text);
    open_page(7);
    const int mx = page().x + 100;
    const int my = page().y + 100;
    // More turns than there are rows to scroll, so the value read afterwards is the stop at the
    // end and not a count of turns.
    for (int i = 0; i < 40; ++i) wheel(-120, mx, my);
    EXPECT_EQ(page().scroll, c.max_scroll) << c.label;
    // Shapes from the wheel frames would otherwise be searched too, and the bar has to be found in
    // one fresh frame.
    recorded().shapes.clear();
    hover(mx, my);
    const int bar_x = page().x + page().w - DialogBox_Text::kBarFromRight;
    // The bar is known by its left edge and its width of 6 together, as other shapes are recorded
    // in the same frame.
    const bool bar = std::any_of(recorded().shapes.begin(), recorded().shapes.end(),
                                 [&](const auto& s) { return s.x == bar_x && s.width == 6; });
    EXPECT_EQ(bar, c.bar) << c.label;
    const auto shown = frame(mx, my);
    int rows = 0;
    for (const auto& r : shown) rows += r.text.rfind("line ", 0) == 0;
    // The newline count less one drops the title: 41 - 1 = 40 is cut to 15 rows, while 5 - 1 = 4
    // stays 4. The page is at its furthest scroll here, so a full set of rows must still be
    // visible at the end.
    EXPECT_EQ(rows, std::min(15, static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n')) - 1)) << c.label;
    // One frame with a delta of 2400 has to bring the long page from 25 back to exactly 0, without
    // running below it.
    wheel(120 * 20, mx, my);
    EXPECT_EQ(page().scroll, 0) << c.label;
  }
}

TEST_F(NpcTexts, PageMarkersChooseColoursAndAreNotShown) {
  write(3, ";Title\n;gold words\n_grey words\nplain words\n");
  open_page(3);
  const auto shown = frame();
  // Asserted, not expected, because the next line dereferences the pointer.
  ASSERT_NE(drawn(shown, "gold words"), nullptr);
  EXPECT_EQ(rgb(drawn(shown, "gold words")->colour), "200,168,55");
  ASSERT_NE(drawn(shown, "grey words"), nullptr);
  EXPECT_EQ(rgb(drawn(shown, "grey words")->colour), "200,200,200");
  EXPECT_NE(drawn(shown, "plain words"), nullptr);
  // The line was found above without its marker; here the raw form must be absent, so the marker
  // is taken off and not drawn as well.
  EXPECT_EQ(drawn(shown, ";gold words"), nullptr);
}

TEST_F(NpcTexts, LongLineWidensThePageAndPullsItLeft) {
  struct Case {
    const char* label;
    std::size_t length;
    int width;
  };
  // The 400-character line meets the upper limit of the width, 760.
  const Case cases[] = {{"short", 10, 290}, {"medium", 60, 410}, {"very long", 400, 760}};
  for (const Case& c : cases) {
    // The title line in front keeps the long run in the body; as the first line it would become
    // the title.
    write(4, ";T\n" + std::string(c.length, 'a') + "\n");
    open_page(4);
    // Moved after opening, so the following frame is the one that must correct it. At width 410
    // the limit is 800 - 410 = 390 and x stays 300; at 760 it is 40 and the page is pulled there.
    page().x = 300;
    hover(0, 0);
    EXPECT_EQ(page().w, c.width) << c.label;
    EXPECT_EQ(page().x, std::min(300, 800 - c.width)) << c.label;
  }
}

TEST_F(NpcTexts, MissingFileShowsInformationAndNoBody) {
  // No contents file with this number is written, so the page has to open on an empty table and
  // fall back to the same title as an empty list of lines.
  open_page(12345);
  const auto shown = frame();
  EXPECT_EQ(text_page_of(get_game_screen()->text_window_lines).title, "Information");
  for (const auto& r : shown) EXPECT_EQ(r.text.rfind("line", 0), std::string::npos) << r.text;
}

TEST_F(NpcTexts, PageClosesFromItsOkButton) {
  write(9, numbered(3, ";T"));
  open_page(9);
  tap(page().x + page().w / 2, page().y + DialogBox_Text::kHeight - 26);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_Text::kId));
}

TEST_F(NpcTexts, TalkControlsByMode) {
  struct Case {
    const char* label;
    int mode;
    int dx, dy;
    bool closes;
    int accepts;
  };
  // The same points are tapped in different modes. (190, 300) declines in mode 1, is OK in mode 0
  // and does nothing in mode 3; (60, 300) accepts in mode 1 only. Declining closes the window
  // without an accept command.
  const Case cases[] = {
      {"mode 1 Accept", 1, 60, 300, true, 1},
      {"mode 1 Decline", 1, 190, 300, true, 0},
      {"mode 0 OK", 0, 190, 300, true, 0},
      {"mode 0 where Accept would be", 0, 60, 300, false, 0},
      {"mode 2 Next", 2, 240, 305, true, 0},
      {"mode 2 close region", 2, 160, 300, true, 0},
      {"mode 3 has no control", 3, 190, 300, false, 0},
  };
  // The talk window reads the file numbered 20 above the value it is opened with: value 1 below
  // reads contents21, and value 10 in a later test gives text number 30.
  write(21, "Hello\n");
  for (const Case& c : cases) {
    // Two of the cases leave the window open, and opening an open talk window keeps its old mode,
    // so without this the case after them would run in the wrong one.
    dialogs().disable_dialog(DialogBox_NpcTalk::kId);
    dialogs().enable_dialog(DialogBox_NpcTalk::kId, c.mode, 1, 0, nullptr);
    hover(0, 0);
    const int tx = talk().x + c.dx;
    const int ty = talk().y + c.dy;
    const auto sent = sent_by(static_cast<std::size_t>(c.accepts), [&] { tap(tx, ty); });
    const auto accepted = commands(sent, DialogBox_NpcTalk::kCmdAccept);
    ASSERT_EQ(accepted.size(), static_cast<std::size_t>(c.accepts)) << c.label;
    if (c.accepts > 0) {
      EXPECT_EQ(accepted[0].size(), 27u);
      EXPECT_EQ(u16_at(accepted[0], 6), 120);
      EXPECT_EQ(u16_at(accepted[0], 8), 130);
    }
    EXPECT_EQ(dialogs().is_enabled(DialogBox_NpcTalk::kId), !c.closes) << c.label;
  }
}

TEST_F(NpcTexts, RefusalTalkReportsItsClosingEveryWay) {
  write(500, "You have no talent for magic.\n");
  struct Case {
    const char* label;
    int value1;
    bool right_click;
    std::size_t reports;
  };
  // Value 480 leads to text 500, the one text whose closing is reported. With 481 the window
  // closes in the same way but sends no report.
  const Case cases[] = {{"OK", 480, false, 1}, {"right click", 480, true, 1}, {"another text", 481, false, 0}};
  for (const Case& c : cases) {
    dialogs().enable_dialog(DialogBox_NpcTalk::kId, 0, c.value1, 0, nullptr);
    hover(0, 0);
    // Only contents500 was written, so the first line is looked at just for the case that has a
    // file.
    if (c.value1 == 480) {
      EXPECT_EQ(get_game_screen()->npc_talk_lines[0]->text, "You have no talent for magic.");
    }
    const int tx = talk().x + 190;
    const int ty = talk().y + 300;
    const auto sent = sent_by(c.reports, [&] {
      if (c.right_click) {
        // hand() knows the left button only, so press and release of the right one are spelled out
        // here. The last argument of process_player_input is the right button, the one before it
        // the left.
        input()->begin_frame();
        input()->feed_mouse_position(tx, ty);
        input()->feed_mouse_down(1);
        dialogs().draw_all();
        game.process_player_input(tx, ty, 0, 0, 0, 1);
        input()->begin_frame();
        input()->feed_mouse_up(1);
        game.process_player_input(tx, ty, 0, 0, 0, 0);
      } else {
        tap(tx, ty);
      }
    });
    EXPECT_FALSE(dialogs().is_enabled(DialogBox_NpcTalk::kId)) << c.label;
    EXPECT_EQ(commands(sent, DialogBox_NpcTalk::kCmdClosed).size(), c.reports) << c.label;
  }
}

TEST_F(NpcTexts, SecondOpeningKeepsTextScrollAndMode) {
  write(30, numbered(40));
  write(31, "Other\n");
  dialogs().enable_dialog(DialogBox_NpcTalk::kId, 1, 10, 0, nullptr);
  hover(0, 0);
  // A value other than 0, so that a reset by the second opening could be seen.
  talk().scroll = 5;
  dialogs().enable_dialog(DialogBox_NpcTalk::kId, 0, 11, 0, nullptr);
  EXPECT_EQ(talk().mode, 1);
  EXPECT_EQ(talk().scroll, 5);
  EXPECT_EQ(talk().text_number, 30);
  EXPECT_EQ(get_game_screen()->npc_talk_lines[0]->text, "line 0");
}

TEST_F(NpcTexts, TalkKeepsMarkersAndDragsItsScroll) {
  write(40, ";gold\n_grey\n" + numbered(30));
  dialogs().enable_dialog(DialogBox_NpcTalk::kId, 0, 20, 0, nullptr);
  const auto shown = frame();
  // Unlike the text page, the talk window draws the marker characters as part of the line.
  EXPECT_NE(drawn(shown, ";gold"), nullptr);
  EXPECT_NE(drawn(shown, "_grey"), nullptr);
  const int bx = talk().x + 250;
  // The button goes down in the first frame and is still held in the second, after which the
  // scroll is read. The point lies at the lower end of a track 274 high that begins 40 below the
  // window's top.
  hand(bx, talk().y + 40 + 274, true);
  hand(bx, talk().y + 40 + 274, true);
  // Two marker lines and 30 numbered ones make 32; 17 are shown at once, which leaves 15.
  EXPECT_EQ(talk().scroll, 32 - 17);
  // The button has not been let go in between, so the thumb follows the pointer to the top of the
  // track in a single frame.
  hand(bx, talk().y + 40, true);
  EXPECT_EQ(talk().scroll, 0);
  hand(bx, talk().y + 40, false);
}

}  // namespace
