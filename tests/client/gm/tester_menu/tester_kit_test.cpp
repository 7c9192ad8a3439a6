// The tester menu's control kit: text rules, the drop-down list, button
// label sizes and the multi-line field's window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"

namespace qm::test {
namespace {

using TesterKitTest = TesterMenuFixture;

// An inserted argument is not searched for marks again, and a mark with no argument left stays as
// plain text. With the format "{}{}" and the single argument "{}{}", the first mark becomes "{}{}"
// and the second stands unfilled, which gives "{}{}{}".
TEST(TesterKitText, FormatTextReplacesMarksLeftToRightAndNeverRescans) {
  struct Case {
    std::string format;
    std::vector<std::string> arguments;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"{} \xE2\x80\x94 done", {"+1M Gold"}, "+1M Gold \xE2\x80\x94 done"},
      {"{} and {}", {"{}", "x"}, "{} and x"},
      {"{}{}", {"{}{}"}, "{}{}{}"},
      {"{} of {}", {"1"}, "1 of {}"},
      {"no marks", {"a"}, "no marks"},
      {"{}", {}, "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tester_menu::format_text(c.format, c.arguments), c.expected) << c.format;
  }
}

// Being outside ASCII is not enough to change the font: the accented "café" keeps -3. One far
// character anywhere in the text moves the whole of it to font 0, as the ideographic space after
// the "x" does.
TEST(TesterKitText, FarCharactersTakeTheDefaultFont) {
  struct Case {
    int font;
    std::string text;
    int expected;
  };
  for (const Case& c : {Case{-3, "Level", -3}, Case{-4, "\xE6\x97\xA5\xE6\x9C\xAC", 0},
                        Case{-3, "caf\xC3\xA9", -3}, Case{-4, "x\xE3\x80\x80", 0},
                        Case{0, "\xE6\x97\xA5", 0}}) {
    EXPECT_EQ(tester_menu::font_for_text(c.font, c.text.c_str()), c.expected) << c.text;
  }
}

// The font choice has to reach the drawing itself, so both labels ask for font -3 and the recorded
// font is what gets compared.
TEST_F(TesterKitTest, ACjkLabelIsDrawnInFontZero) {
  tester().draw_label(10, 10, "\xE6\x97\xA5\xE6\x9C\xAC", tester_menu::kBrightText, 9, -3);
  tester().draw_label(10, 30, "Level", tester_menu::kBrightText, 9, -3);
  ASSERT_NE(text.last("\xE6\x97\xA5\xE6\x9C\xAC"), nullptr);
  EXPECT_EQ(text.last("\xE6\x97\xA5\xE6\x9C\xAC")->font, 0);
  EXPECT_EQ(text.last("Level")->font, -3);
}

TEST_F(TesterKitTest, AButtonLabelShrinksToEightThenSeven) {
  // Ten letters: 10 pixels a letter per point of size.
  text.truetype_width = [](const std::string& s, int size, bool) {
    return static_cast<int>(s.size()) * size;
  };
  struct Case {
    int width;
    int size;
  };
  for (const Case& c : {Case{98, 9}, Case{88, 8}, Case{60, 7}}) {
    // The same label is drawn on every pass, so an older record has to go before last() can be
    // trusted to find this one.
    text.clear();
    tester().button({10, 10, c.width, 20}, "ABCDEFGHIJ", nullptr, true, 1);
    ASSERT_NE(text.last("ABCDEFGHIJ"), nullptr);
    EXPECT_EQ(text.last("ABCDEFGHIJ")->size, c.size) << c.width;
  }
}

// Ten rows show at a time, and the list opens with the chosen row 7 four rows below its top: 7 - 4
// = 3 is the first row and 3 + 9 = 12 the last.
TEST_F(TesterKitTest, ADropDownOpenedOnSevenOfTwentyShowsThreeToTwelve) {
  std::vector<std::string> options;
  for (int i = 0; i < 20; ++i) options.push_back("option " + std::to_string(i));
  int chosen = -1;
  const tester_menu::rect box{120, 150, 100, 15};
  frame(130, 155);
  // The box is added after the frame, so its region comes later than the window's own and wins the
  // click.
  tester().select_box(box, "option 7", options, 7, [&](int n) { chosen = n; }, true);
  input()->feed_mouse_position(130, 155);
  tester().on_click();
  ASSERT_TRUE(tester().dropdown.open);
  EXPECT_EQ(tester().dropdown.first_visible, 3);

  text.clear();
  // The pointer stays away from the list, so the highlight checked on "option 7" comes from its
  // being the chosen row and not from hovering.
  frame(5, 5);
  std::vector<std::string> shown;
  for (const auto& r : text.texts()) {
    // rfind with a start of 0 matches at the beginning of the text only, which makes this a prefix
    // test that skips the window's other labels.
    if (r.text.rfind("option ", 0) == 0) shown.push_back(r.text);
  }
  std::vector<std::string> expected;
  for (int i = 3; i <= 12; ++i) expected.push_back("option " + std::to_string(i));
  EXPECT_EQ(shown, expected);
  const auto* seven = text.last("option 7");
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(tester_menu::pack(seven->colour), tester_menu::kHighlight);

  // While open, a point far outside the window belongs to it, and the row
  // under the pointer wins over the whole-screen closer.
  EXPECT_TRUE(tester().contains(2, 590));
  // The middle of row 9: the box's top 150, its height 15, then six rows of 15 below the first
  // visible row 3, and 7 to reach the row's centre, 262 in all.
  const int row_y = 150 + 15 + 15 * (9 - 3) + 7;
  input()->feed_mouse_position(130, row_y);
  tester().on_click();
  EXPECT_EQ(chosen, 9);
  EXPECT_FALSE(tester().dropdown.open);
}

// The window spans x 80 to 720, so a point at 795 belongs to it only while the list is open. The
// outside click is spent on closing the list, and the window itself stays open.
TEST_F(TesterKitTest, AnOpenDropDownTakesEveryClickAndClosesOnOneOutside) {
  frame(130, 155);
  tester().select_box({120, 150, 100, 15}, "a", {"a", "b"}, 0, [](int) {}, true);
  input()->feed_mouse_position(130, 155);
  tester().on_click();
  ASSERT_TRUE(tester().dropdown.open);
  frame(795, 300);
  EXPECT_TRUE(tester().contains(795, 300));
  // Through the window manager, as a hand gives it, outside the window.
  hand(795, 300, true);
  hand(795, 300, false);
  EXPECT_FALSE(tester().dropdown.open);
  EXPECT_TRUE(window_open(dialog_id::kTesterMenu));
}

TEST_F(TesterKitTest, ANoteFieldWithItsCaretOnLineTenOfFourShowsSevenToTen) {
  EXPECT_EQ(DialogBox_TesterMenu::first_shown_line(10, 4), 7);
  EXPECT_EQ(DialogBox_TesterMenu::first_shown_line(3, 4), 0);
  std::string note;
  // The break goes before each line but the first. A break at the end would add an empty line and
  // shift the rows that are expected.
  for (int i = 0; i <= 10; ++i) note += (i ? "\n" : "") + std::string("line") + std::to_string(i);
  frame();
  // The edit and the later note_field call share the id 40, which ties the field being drawn to
  // the text under edit.
  tester().begin_edit(40, note, 250, {});
  text_input_manager::instance().set_text(note);
  const int lh = qm::shared::text::get_line_height(0, 9) + 1;
  text.clear();
  // The height is four text rows plus 4 pixels, so exactly four lines fit. The rows expected below
  // put the caret at the end of the note, on "line10".
  tester().note_field({100, 100, 200, 4 * lh + 4}, 40, note, 250);
  std::vector<std::string> shown;
  for (const auto& r : text.texts()) shown.push_back(r.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"line7", "line8", "line9", "line10"}));
  // The input manager is reached through instance() and outlives this test, so the edit is closed
  // before leaving.
  tester().end_edit();
}

// Each expected pair is a byte offset and a length. "ab cd ef" breaks after its first space, which
// stays on the first line: (0, 3), then "cd ef" as (3, 5), exactly 30 pixels. A line break belongs
// to neither line, so "cd" starts at 3 in "ab\ncd". An empty text still gives one empty line.
TEST_F(TesterKitTest, WrappedLinesBreakAfterASpaceOrWhereALongWordOverflows) {
  // 6 pixels a byte: 30 pixels hold five bytes.
  struct Case {
    std::string text;
    std::vector<std::pair<int, int>> lines;
  };
  const std::vector<Case> cases = {
      {"ab cd ef", {{0, 3}, {3, 5}}},
      {"abcdefgh", {{0, 5}, {5, 3}}},
      {"ab\ncd", {{0, 2}, {3, 2}}},
      {"", {{0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tester().wrap_text_lines(c.text, 30), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace qm::test
