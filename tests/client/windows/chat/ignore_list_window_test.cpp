// The ignore-list window in the running game screen: names typed and added
// as a person types them, the rows and their remove buttons, the scroll bar
// and the wheel, and typing that starts only while the window is on top.
#include "client/windows/chat/dialog_box_ignore_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/chat/chat_side_window_fixture.h"

namespace {

using qm::test::ChatSideWindow;
using Names = std::vector<std::string>;

// Window 74 opens at (220, 100).
constexpr int kLeft = 220;
constexpr int kTop = 100;

// Opens the window in the constructor, so each test starts with the ignore list on top. The
// helpers aim at places relative to the window's corner, in its fixed layout.
class IgnoreList : public ChatSideWindow {
 protected:
  IgnoreList() { open(DialogBox_IgnoreList::kId); }

  static const Names& listed() { return ChatManager::instance().ignored(); }
  static void ignore(int count) {
    for (int i = 0; i < count; ++i) ChatManager::instance().add_ignored("Name" + std::to_string(i));
  }
  void tap_add() { tap(kLeft + 200, kTop + 300); }
  // The rows are 22 px apart, so the button of row 1 is tapped at 38 + 22 = 60 px below the
  // window's top.
  void tap_remove(int row) { tap(kLeft + 240, kTop + 38 + 22 * row); }
  // Feeds the mouse place and the wheel into one input frame and then calls on_draw() directly,
  // which is where the window takes the wheel. A negative delta scrolls down the list.
  void wheel(int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(kLeft + 100, kTop + 100);
    input()->feed_wheel(delta);
    ignore_list().on_draw();
  }
};

// The limit counts bytes, not characters. Nineteen letters and a two-byte é make 21 bytes; a cut
// at 20 would split the é, so it goes as a whole and 19 bytes are left. The field is emptied
// whenever a name was typed, even one already listed, but blanks alone leave it untouched.
TEST_F(IgnoreList, TypedNamesAreTrimmedCutAndAddedByTheListsRules) {
  const std::string e_acute = "\xC3\xA9";
  const struct {
    const char* why;
    Names before;
    std::string typed;
    Names after;
    std::string field_after;
  } cases[] = {
      {"blanks around go", {}, "  Ann  ", {"Ann"}, ""},
      {"tabs and line ends are blanks too", {}, "\tAnn\r\n", {"Ann"}, ""},
      {"25 characters keep their first 20 bytes", {}, "abcdefghijklmnopqrstuvwxy", {"abcdefghijklmnopqrst"}, ""},
      {"never half a character", {}, std::string(19, 'a') + e_acute, {std::string(19, 'a')}, ""},
      {"only blanks change nothing", {}, "   ", {}, "   "},
      {"letter case makes another name", {"ann"}, "Ann", {"ann", "Ann"}, ""},
      {"a listed name is not added twice, the field still empties", {"Ann"}, "Ann", {"Ann"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The list is a part of the shared chat manager, so the names of the case before have to go
    // first.
    forget_people();
    for (const std::string& name : c.before) ChatManager::instance().add_ignored(name);
    DialogBox_IgnoreList& w = ignore_list();
    w.ignore_input = c.typed;
    w.add_typed_name();
    EXPECT_EQ(listed(), c.after);
    EXPECT_EQ(w.ignore_input, c.field_after);
  }
}

TEST_F(IgnoreList, TypingStartsOnItsOwnAndEnterOrAddTakesTheName) {
  DialogBox_IgnoreList& w = ignore_list();
  draw_window(w);
  ASSERT_TRUE(w.input_active) << "the top-most ignore list types at once";
  ASSERT_TRUE(text_input_manager::instance().is_bound_to(w.ignore_input));
  type("  Mira  ");
  enter();
  EXPECT_EQ(listed(), Names{"Mira"});
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(w.ignore_input)) << "typing goes on";
  EXPECT_EQ(text_input_manager::instance().get_text(), "");

  // Typed without a click on the field: after Enter the box is still bound to it and empty.
  type("Bram");
  tap_add();
  EXPECT_EQ(listed(), (Names{"Mira", "Bram"}));
  type("   ");
  tap_add();
  EXPECT_EQ(listed(), (Names{"Mira", "Bram"}));
  EXPECT_EQ(text_input_manager::instance().get_text(), "   ");
}

TEST_F(IgnoreList, TypingStartsOnlyWhileTheWindowIsOnTop) {
  // Any other window opened later lies on top. That keeps the ignore list from taking the keyboard
  // by itself, while a click on its field still may.
  open(DialogBox_Whispers::kId);
  DialogBox_IgnoreList& w = ignore_list();
  draw_window(w);
  EXPECT_FALSE(w.input_active);
  EXPECT_FALSE(text_input_manager::instance().is_bound_to(w.ignore_input));
  tap(kLeft + 50, kTop + 300);
  EXPECT_TRUE(w.input_active) << "a click on the field starts it";
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(w.ignore_input));
}

TEST_F(IgnoreList, AnotherFieldTakingTheBoxEndsTypingHere) {
  DialogBox_IgnoreList& w = ignore_list();
  draw_window(w);
  ASSERT_TRUE(w.input_active);
  std::string other;
  text_input_manager::instance().start_input(10, 500, 77, other);
  // Without a window above it the ignore list would take the box again at its next draw, as the
  // top-most one does. Only like this can the test see that it gives up typing.
  open(DialogBox_Whispers::kId);
  draw_window(w);
  EXPECT_FALSE(w.input_active);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(other)) << "the other field's box stays where it is";
  // Ending writes the box's text into the bound string, so it has to happen while the local string
  // still exists.
  text_input_manager::end_input();
}

TEST_F(IgnoreList, RowsShowTheNamesAndTheirButtonsRemoveThem) {
  DialogBox_IgnoreList& w = ignore_list();
  draw_window(w);
  EXPECT_EQ(texts.last("(no ignored players)")->y, kTop + 56);
  ignore(3);
  draw_window(w);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(texts_at(kLeft + 12, kTop + 34 + 22 * r), Names{"Name" + std::to_string(r)});
  }
  tap_remove(1);
  EXPECT_EQ(listed(), (Names{"Name0", "Name2"}));
  // After the removal the rows close up, and two names fill rows 0 and 1. The tap on the old third
  // row must hit nothing.
  tap_remove(2);
  EXPECT_EQ(listed(), (Names{"Name0", "Name2"})) << "no row there";
}

TEST_F(IgnoreList, TwelveNamesScrollOneRowWithA221PixelThumb) {
  using qm::shared::render::RgbaColor;
  // Picks the thumb out of all shapes by its column and its colour. No thumb is drawn while the
  // whole list fits, so the result may be empty.
  const auto thumbs = [&] {
    std::vector<Shape> out;
    for (const Shape& s : recorded().shapes) {
      if (s.x == kLeft + 254 && s.color.r == 0xc8 && s.color.g == 0xa8 && s.color.b == 0x37) out.push_back(s);
    }
    return out;
  };
  DialogBox_IgnoreList& w = ignore_list();
  ignore(11);
  draw_window(w);
  EXPECT_TRUE(thumbs().empty());
  wheel(-120);
  EXPECT_EQ(w.ignore_scroll, 0) << "all eleven fit";

  ChatManager::instance().add_ignored("Twelfth");
  draw_window(w);
  ASSERT_EQ(thumbs().size(), 1u);
  // The numbers fit a track of 11 rows of 22 px, 242 px: 242 * 11 / 12 is 221.8, cut to 221. The
  // thumb then has 242 - 221 = 21 px to travel, which is where it stands after one row.
  EXPECT_EQ(thumbs()[0].height, 221);
  EXPECT_EQ(thumbs()[0].y, kTop + 30);
  wheel(-120);
  // The second notch changes nothing, as twelve names in eleven rows leave one row to scroll.
  wheel(-120);
  EXPECT_EQ(w.ignore_scroll, 1);
  draw_window(w);
  EXPECT_EQ(thumbs()[0].y, kTop + 30 + 21);
  EXPECT_EQ(texts_at(kLeft + 12, kTop + 34), Names{"Name1"});
  wheel(120);
  EXPECT_EQ(w.ignore_scroll, 0);

  // Removing the last name while at the end moves the list up.
  w.ignore_scroll = 1;
  ChatManager::instance().remove_ignored("Twelfth");
  draw_window(w);
  EXPECT_EQ(w.ignore_scroll, 0);

  // Eleven names need no thumb and give 0. For 300 the same share of the track is 242 * 11 / 300 =
  // 8.9, cut to 8.
  EXPECT_EQ((std::vector<int>{DialogBox_IgnoreList::thumb_height(12), DialogBox_IgnoreList::thumb_height(11),
                              DialogBox_IgnoreList::thumb_height(300)}),
            (std::vector<int>{221, 0, 8}));
}

TEST_F(IgnoreList, TheWheelWaitsWhileAnotherWindowIsOnTop) {
  // Twelve names could scroll and the mouse is over the list, so only the other window on top
  // holds the wheel back.
  ignore(12);
  open(DialogBox_Whispers::kId);
  wheel(-120);
  EXPECT_EQ(ignore_list().ignore_scroll, 0);
}

TEST_F(IgnoreList, ClosingEndsTypingAndOpeningEmptiesTheField) {
  DialogBox_IgnoreList& w = ignore_list();
  draw_window(w);
  type("Half");
  dialogs().disable_dialog(DialogBox_IgnoreList::kId);
  EXPECT_FALSE(text_input_manager::instance().active);
  EXPECT_FALSE(w.input_active);
  // Ending the input may leave "Half" in the field's string, so opening is where it has to be
  // emptied. Closing also must not add the half-typed name.
  open(DialogBox_IgnoreList::kId);
  EXPECT_TRUE(w.ignore_input.empty());
  EXPECT_TRUE(listed().empty());
}

TEST_F(IgnoreList, AltIOpensTheWindow) {
  constexpr int kAlt = 18;
  constexpr int kKeyI = 'I';
  // The fixture has opened the window already; without this the check below would pass without the
  // keys.
  dialogs().disable_dialog(DialogBox_IgnoreList::kId);
  const auto alt_i = [&] {
    hold(kAlt);
    input()->begin_frame();
    input()->feed_key_down(kKeyI);
    on_game->on_key_down(kKeyI);
    input()->feed_key_up(kKeyI);
    on_game->on_key_up(kKeyI);
    let_go(kAlt);
  };
  alt_i();
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_IgnoreList::kId));
  hover(0, 0);
  EXPECT_TRUE(ignore_list().typing_name()) << "on top, it takes the typing at its first frame";
}

}  // namespace
