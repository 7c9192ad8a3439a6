// The item creator's search page in the running game screen: the searches a
// frame sends as the text changes, the results as the server's bytes give
// them, the scroll and counter, where the window opens, and its clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/gm/gm_window_fixture.h"
#include "tests/support/player_hand.h"
#include "tests/support/recording_text.h"

namespace qm::test {
namespace {
// Command ids of the two messages: kSearch picks the requests out of what was sent, kResults marks
// the answer handed to the game.
constexpr std::uint16_t kSearch = 2679;
constexpr std::uint16_t kResults = 2666;
// Byte where the search text starts in a request, after the player's x at 6 and y at 8;
// searches_by reads it up to the first zero byte.
constexpr std::size_t kTextAt = 23;

// Drives the window through the game itself: answers go in as notify messages and input through
// frames, and the checks read the sent requests, the window's fields and the recorded text.
class ItemCreatorSearchTest : public GmWindowFixture {
 protected:
  // The screen layout is shared and outlives a test, so both ends set the reserve to 53; the
  // placement test leaves it at 80, which would shift the window for whichever test runs next.
  ItemCreatorSearchTest() { qm::shared::render::get_screen_layout().bottom_hud_reserve = 53; }
  ~ItemCreatorSearchTest() override { qm::shared::render::get_screen_layout().bottom_hud_reserve = 53; }

  DialogBox_ItemCreator& creator() {
    // Needs the manager to hold a DialogBox_ItemCreator under kId; with another type there the
    // cast would give null.
    return *dynamic_cast<DialogBox_ItemCreator*>(dialogs().get_dialog(DialogBox_ItemCreator::kId));
  }
  void open() { dialogs().enable_dialog(DialogBox_ItemCreator::kId, 0, 0, 0, nullptr); }
  bool is_open() { return window_open(DialogBox_ItemCreator::kId); }

  // The server's answer: `count` as it says, `entries` named "Item <i>"
  // with id 100 + i and type i, cut to `length` bytes.
  void answer(int count, int entries, std::size_t length = DialogBox_ItemCreator::kResultsLength) {
    MessageBuilder m(kNotifyId, kResults);
    m.i16(6, static_cast<std::int16_t>(count));
    for (int i = 0; i < entries; ++i) {
      // An entry is 46 bytes: id, type and a 42-byte name. Entry 2 starts at 8 + 46 * 2 = 100, and
      // fifty entries end at 8 + 46 * 50 = 2308.
      const std::size_t at = 8 + 46 * static_cast<std::size_t>(i);
      m.i16(at, static_cast<std::int16_t>(100 + i)).i16(at + 2, static_cast<std::int16_t>(i));
      m.text(at + 4, "Item " + std::to_string(i), 42);
    }
    m.length(DialogBox_ItemCreator::kResultsLength);
    std::vector<std::uint8_t> bytes = m.bytes();
    // Built whole first and cut afterwards, so the end can fall inside an entry, or inside the
    // count itself when `length` is 7.
    bytes.resize(length);
    // A cut message must still be reported as handled; what it holds is checked by the caller.
    EXPECT_TRUE(game.notify_dispatch(kNotifyId, bytes.data(), bytes.size()));
  }

  // The texts of the searches among what `act` sent.
  template <typename Act>
  std::vector<std::string> searches_by(std::size_t expected, Act act) {
    std::vector<std::string> out;
    for (const Bytes& m : commands(sent_by(expected, act), kSearch)) {
      EXPECT_EQ(m.size(), 69u);
      // A short message has already failed the size check above; skipping it keeps the reads below
      // inside its bytes.
      if (m.size() < 65) continue;
      // The position travels as 16 bits, so it is turned back to signed before it is compared with
      // the player's.
      EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 6)), player().x);
      EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 8)), player().y);
      out.emplace_back(reinterpret_cast<const char*>(m.data() + kTextAt));
    }
    return out;
  }

  // Row k of the list, at its middle.
  int row_x() { return creator().x + 100; }
  // Rows are 18 pixels apart and start 56 below the window's top; the last 8 lands near the
  // middle. Row 3 gives y + 56 + 54 + 8 = y + 118.
  int row_y(int k) { return creator().y + 56 + 18 * k + 8; }

  std::vector<std::string> shown_names() {
    std::vector<std::string> out;
    for (const RecordedText& t : text.texts()) {
      // rfind from position 0 is a prefix test, so a label with "Item " further in does not count
      // as a row.
      if (t.text.rfind("Item ", 0) == 0) out.push_back(t.text);
    }
    return out;
  }

  RecordingText text;
};

TEST_F(ItemCreatorSearchTest, SearchesOnceOnOpeningAndOnceForEachTextAFrameSees) {
  open();
  // Four frames but one search: the empty text counts as new on opening because nothing has been
  // sent yet.
  EXPECT_EQ(searches_by(1, [&] {
              for (int i = 0; i < 4; ++i) frame();
            }),
            (std::vector<std::string>{""}));
  ASSERT_TRUE(text_input_manager::instance().is_bound_to(creator().search_text));
  // Each letter is followed by more than one frame, so a search repeated per frame would show up
  // as extra entries.
  EXPECT_EQ(searches_by(2, [&] {
              type("s");
              frame();
              frame();
              type("w");
              frame();
              frame();
              frame();
            }),
            (std::vector<std::string>{"s", "sw"}));
  EXPECT_EQ(creator().sent_search_text, "sw");
  EXPECT_TRUE(searches_by(0, [&] { frame(); }).empty());
}

// Twelve rows are visible, so 30 results allow first rows 0 to 18, which makes 19 positions. The
// counter shows the first row plus one over that number.
TEST_F(ItemCreatorSearchTest, TheWheelScrollsTwoRowsANotchWithinTheResults) {
  struct Case {
    int results;
    std::vector<int> wheel;
    int scroll;
    const char* counter;  // null: none shown
  };
  // One notch is 120 and moves two rows: -100 gives 100 * 2 / 120 = 1.67, cut to 1. Thirteen
  // results stop at row 1, and twelve fit whole, so no counter appears.
  const Case cases[] = {
      {30, {-120}, 2, "[3/19]"},
      {30, {-120, -120, -120, -120, -120, -120, -120, -120, -120, -120}, 18, "[19/19]"},
      {30, {-120, -120, 120}, 2, "[3/19]"},
      {30, {240}, 0, "[1/19]"},
      // Less than a notch moves by what it holds, toward zero.
      {30, {-100}, 1, "[2/19]"},
      {13, {-120, -120}, 1, "[2/2]"},
      {12, {-120}, 0, nullptr},
      {0, {-120}, 0, nullptr},
  };
  open();
  for (const Case& c : cases) {
    // A new answer puts the scroll back to 0, so a case does not start from where the previous one
    // stopped.
    answer(c.results, c.results);
    frame();
    for (const int d : c.wheel) frame(0, 0, d);
    // The wheel frames are dropped from the record and one more frame is drawn without the wheel,
    // so the texts belong to the final scroll.
    text.clear();
    frame();
    EXPECT_EQ(creator().result_scroll, c.scroll) << c.results;
    const RecordedText* counter = nullptr;
    for (const RecordedText& t : text.texts()) {
      if (!t.text.empty() && t.text[0] == '[') counter = &t;
    }
    if (c.counter == nullptr) {
      EXPECT_EQ(counter, nullptr) << c.results;
      continue;
    }
    ASSERT_NE(counter, nullptr) << c.results;
    EXPECT_EQ(counter->text, c.counter);
    EXPECT_EQ(counter->x, creator().x + 100);
    EXPECT_EQ(counter->y, creator().y + 274);
    const std::vector<std::string> names = shown_names();
    // A counter means there are more results than rows, so the list must be full, starting at the
    // scrolled row.
    ASSERT_EQ(names.size(), 12u) << c.results;
    EXPECT_EQ(names.front(), "Item " + std::to_string(c.scroll));
  }
}

TEST_F(ItemCreatorSearchTest, AnotherWindowOnTopKeepsTheWheel) {
  open();
  answer(30, 30);
  frame();
  // Set before the tester menu is asked for; the assert after it makes sure that another window
  // really is on top before the wheel is tried.
  player().is_game_master = 1;
  dialogs().enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  ASSERT_NE(dialogs().get_top_dialog_id(), DialogBox_ItemCreator::kId);
  // Called directly with a wheel step, past the manager's own choice of window, so the page itself
  // has to see that it is not on top.
  creator().draw_search_page(0, 0, -120);
  EXPECT_EQ(creator().result_scroll, 0);
}

TEST_F(ItemCreatorSearchTest, ResultsKeepTheCountTheBytesHold) {
  struct Case {
    const char* what;
    int count;
    int entries;
    std::size_t length;
    int shown;
  };
  // The count shown is the smallest of the stated count, the whole entries received and fifty, and
  // never below zero. The fourth case is 166 bytes: (166 - 8) / 46 gives 3 entries with 20 bytes
  // left over.
  const Case cases[] = {
      {"full", 30, 30, 2308, 30},
      {"over fifty", 75, 50, 2308, 50},
      {"negative", -3, 5, 2308, 0},
      {"three whole entries and part of a fourth", 10, 4, 8 + 46 * 3 + 20, 3},
      {"fewer said than sent", 2, 5, 2308, 2},
      {"no count", 5, 0, 7, 0},
      {"only the count", 5, 0, 8, 0},
  };
  open();
  for (const Case& c : cases) {
    // A selection and a scroll are planted first, so the checks below prove that the answer resets
    // both, even one with no results.
    creator().selected_result = 1;
    creator().result_scroll = 3;
    answer(c.count, c.entries, c.length);
    EXPECT_EQ(creator().result_count, c.shown) << c.what;
    EXPECT_EQ(creator().selected_result, -1) << c.what;
    EXPECT_EQ(creator().result_scroll, 0) << c.what;
    text.clear();
    frame();
    EXPECT_EQ(shown_names().size(), static_cast<std::size_t>(std::min(c.shown, 12))) << c.what;
    if (c.shown > 0) {
      EXPECT_NE(text.last(std::to_string(c.shown) + " found"), nullptr) << c.what;
      // Entry i was given id 100 + i, so the last one kept shows that the entries were read in
      // step and not shifted.
      EXPECT_EQ(creator().results[static_cast<std::size_t>(c.shown - 1)].item_id, 100 + c.shown - 1);
    } else {
      for (const RecordedText& t : text.texts()) EXPECT_EQ(t.text.find("found"), std::string::npos);
    }
  }
}

TEST_F(ItemCreatorSearchTest, ANameThatFillsItsFieldEndsThere) {
  MessageBuilder m(kNotifyId, kResults);
  // One result, with id 7 at byte 8 and type 1 at byte 10; its name takes bytes 12 to 53.
  m.i16(6, 1).i16(8, 7).i16(10, 1);
  const std::string long_name(42, 'N');
  for (std::size_t i = 0; i < long_name.size(); ++i) m.u8(12 + i, 'N');
  // Byte 54 is the first one past the name field. The name has no zero byte of its own, so a read
  // that ignored the field's width would pick up this X.
  m.u8(12 + 42, 'X');
  m.length(DialogBox_ItemCreator::kResultsLength);
  EXPECT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  EXPECT_EQ(creator().results[0].name, long_name);
  EXPECT_EQ(creator().results[0].item_id, 7);
  EXPECT_EQ(creator().results[0].item_type, 1);
}

TEST_F(ItemCreatorSearchTest, RowsAndCounterSitWhereTheyShouldAndTheHoveredRowBrightens) {
  open();
  answer(3, 3);
  // The pointer rests on row 1 without a click, so just that row may turn white.
  frame(row_x(), row_y(1));
  const RecordedText* label = text.last("Search:");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, creator().x + 16);
  EXPECT_EQ(label->y, creator().y + 35);
  for (int k = 0; k < 3; ++k) {
    const RecordedText* row = text.last("Item " + std::to_string(k));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->x, creator().x + 18);
    EXPECT_EQ(row->y, creator().y + 56 + 18 * k);
    EXPECT_EQ(row->w, 222);
    EXPECT_EQ(row->h, 15);
    const auto colour = k == 1 ? qm::shared::render::RgbaColor{255, 255, 255, 255}
                               : qm::shared::render::RgbaColor{220, 222, 226, 255};
    EXPECT_EQ(row->colour.r, colour.r) << k;
    EXPECT_EQ(row->colour.b, colour.b) << k;
  }
  const RecordedText* found = text.last("3 found");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->x, creator().x + 16);
  EXPECT_EQ(found->y, creator().y + 274);
}

TEST_F(ItemCreatorSearchTest, EveryOpeningOfAClosedWindowPlacesItAboveTheHud) {
  // The second reserve shows that the place is worked out at each opening: the window was left at
  // 40, 60 and must return to the new corner.
  for (const int reserve : {53, 80}) {
    qm::shared::render::get_screen_layout().bottom_hud_reserve = reserve;
    const int left = qm::shared::render::get_screen_layout().logical_width - 536;
    const int top = qm::shared::render::get_screen_layout().logical_height - reserve - 349;
    open();
    EXPECT_EQ(creator().x, left) << reserve;
    EXPECT_EQ(creator().y, top) << reserve;
    EXPECT_EQ(creator().w, 258);
    EXPECT_EQ(creator().h, 380);
    // Dragged away, then asked to open again while open: it stays.
    creator().x = 40;
    creator().y = 60;
    open();
    EXPECT_EQ(creator().x, 40);
    EXPECT_EQ(creator().y, 60);
    // Closing is what makes the next open place the window again; an open one would keep its
    // dragged position.
    dialogs().disable_dialog(DialogBox_ItemCreator::kId);
    ASSERT_FALSE(is_open());
  }
}

TEST_F(ItemCreatorSearchTest, ChoosingARowOpensTheConfigurePageWithThatResult) {
  open();
  answer(20, 20);
  frame();
  frame(0, 0, -120);
  ASSERT_EQ(creator().result_scroll, 2);
  // Drops the sounds made so far, so the list below holds those of the click alone.
  AudioManager::instance().clear_sound_requests();
  tap(row_x(), row_y(3));
  EXPECT_EQ(creator().page, 1);
  // The visible row is added to the scroll: row 3 with the list scrolled by 2 is result 5.
  EXPECT_EQ(creator().selected_result, 5);
  EXPECT_TRUE(is_open());
  EXPECT_FALSE(text_input_manager::instance().is_bound_to(creator().search_text));
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
  // The configure page draws from now on; no search goes out for it.
  EXPECT_TRUE(searches_by(0, [&] { frame(); }).empty());
}

TEST_F(ItemCreatorSearchTest, OkAndTheCloseButtonCloseWithTheClickSound) {
  struct Case {
    const char* what;
    int dx;
    int dy;
    bool closes;
  };
  // 258 is the window's width, as the placement test checks; the rectangle is relative to the
  // window, like the offsets in the cases.
  const auto close_box = window_close_button_rect(258, 30);
  // The OK button covers 74 by 20 pixels from (154, 292), and its far corner (228, 312) still
  // counts as a hit.
  const Case cases[] = {
      {"OK", 154 + 37, 292 + 10, true},
      {"OK's far corner", 154 + 74, 292 + 20, true},
      {"close button", close_box.x + close_box.width / 2, close_box.y + close_box.height / 2, true},
      {"below the rows", 60, 290, false},
      {"a row with no result", 100, 56 + 8, false},
  };
  for (const Case& c : cases) {
    open();
    frame();
    AudioManager::instance().clear_sound_requests();
    tap(creator().x + c.dx, creator().y + c.dy);
    EXPECT_EQ(is_open(), !c.closes) << c.what;
    if (c.closes) {
      EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}})) << c.what;
    } else {
      EXPECT_TRUE(sounds().empty()) << c.what;
    }
    EXPECT_EQ(creator().page, 0) << c.what;
    // Cases that did not close the window need this, so that the next one starts from a real
    // opening.
    dialogs().disable_dialog(DialogBox_ItemCreator::kId);
  }
}

TEST_F(ItemCreatorSearchTest, ClosingKeepsThePageAndBackSearchesAgainOnlyAfterAClose) {
  open();
  frame();
  type("axe");
  answer(4, 4);
  // This frame sends the search for "axe", the text expected again after the close further down.
  frame();
  tap(row_x(), row_y(2));
  ASSERT_EQ(creator().page, 1);

  // A right click closes it; it reopens on the configure page.
  right_press_and_release(creator().x + 120, creator().y + 200);
  ASSERT_FALSE(is_open());
  // Closing forgets what was sent but not the typed text, which is why the same text goes out
  // again once the search page is back.
  EXPECT_FALSE(creator().search_sent);
  EXPECT_TRUE(creator().sent_search_text.empty());
  open();
  EXPECT_TRUE(searches_by(0, [&] { frame(); }).empty());
  EXPECT_EQ(creator().page, 1);
  EXPECT_EQ(creator().selected_result, 2);

  // Back, as the configure page takes it: the closed window's search goes out again.
  EXPECT_EQ(searches_by(1, [&] {
              creator().page = 0;
              creator().start_search_input();
              frame();
              frame();
            }),
            (std::vector<std::string>{"axe"}));
  // The results survive the close, so the list is still filled while the repeated search waits for
  // its answer.
  EXPECT_EQ(creator().result_count, 4);

  // Without a close in between, Back sends nothing new.
  tap(row_x(), row_y(0));
  ASSERT_EQ(creator().page, 1);
  EXPECT_TRUE(searches_by(0, [&] {
                creator().page = 0;
                creator().start_search_input();
                frame();
                frame();
              }).empty());
}

TEST_F(ItemCreatorSearchTest, ClosingLeavesAnotherBoxTyping) {
  open();
  frame();
  std::string elsewhere;
  text_input_manager::instance().start_input(10, 10, 20, elsewhere);
  dialogs().disable_dialog(DialogBox_ItemCreator::kId);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(elsewhere));
  // The manager is still bound to `elsewhere`, a local string, so input has to end before the
  // string goes out of scope.
  text_input_manager::end_input();
}

}  // namespace
}  // namespace qm::test
