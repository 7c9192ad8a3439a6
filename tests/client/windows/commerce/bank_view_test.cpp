// The warehouse window as drawn with a recording renderer and text back-end,
// and the mouse as a player moves it: hit areas of both views, the scrollbar
// and the wheel, the small texts of the grid cells, and the tab numerals.
#include <gtest/gtest.h>

#include "client/windows/items/item_text_builder.h"
#include "tests/client/windows/commerce/bank_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::RecordedText;
using qm::test::RecordingSprite;
using qm::shared::render::RgbaColor;
using Shape = qm::test::RecordingRenderer::ShapeCall;

// The tests find drawn parts by these colours, so they must equal what the window draws with. With
// a different track colour, track_drawn() would report no scrollbar at all.
constexpr RgbaColor kTrack{20, 20, 30, 200};
constexpr RgbaColor kGroupColour{100, 180, 255, 255};
constexpr RgbaColor kCountColour{0, 255, 0, 255};
constexpr RgbaColor kUpgradeColour{255, 207, 112, 255};

class BankView : public qm::test::BankWindowFixture {
 protected:
  // `n` swords in slots 0..n-1 on the first tab.
  void store_swords(int n) {
    for (int i = 0; i < n; ++i) store(i, kSword);
  }
  bool track_drawn() { return !shapes_of(kTrack).empty(); }
  // Alpha is left out; a test that cares about opacity compares it on its own.
  static bool same_rgb(const RgbaColor& a, const RgbaColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  // Compares whole texts, so "1" does not match "1.50K". It returns every match of the last frame,
  // which lets a test assert that a text was drawn exactly once.
  std::vector<RecordedText> texts_named(const std::string& text) {
    std::vector<RecordedText> out;
    for (const RecordedText& t : texts.texts()) {
      if (t.text == text) out.push_back(t);
    }
    return out;
  }
  void tap_grid_button() { tap_seen(wx(264 + 9), wy(56 + 9)); }
  void tap_list_button() { tap_seen(wx(244 + 9), wy(56 + 9)); }
};

TEST_F(BankView, GridCellsHitInsideAndTheTwoPixelGapsHitNothing) {
  store_swords(40);
  open_bank();
  bank().grid_view = true;
  // Cells are 50 px wide with a 2 px gap, so they repeat every 52 px, six to a row. The position
  // is (scroll + row) * 6 + column: at (60, 120) the column is (60 - 8) / 52 = 1 and the row is 0,
  // which gives (1 + 0) * 6 + 1 = 7.
  bank().scroll = 1;
  const struct {
    int dx;
    int dy;
    int position;
  } cases[] = {
      {8, 96, 6},            // first cell of the second shown row
      {57, 145, 6},          // its last pixel
      {58, 120, -1},         // the gap right of it
      {59, 120, -1},         // the gap's second column
      {60, 120, 7},          // the next cell
      {30, 146, -1},         // the gap below
      {30, 148, 12},         // the row below
      {7, 120, -1},          // left of the grid
      {8 + 52 * 5 + 49, 96, 11},  // last column
      {8 + 52 * 6, 96, -1},  // past the sixth column
      {30, 96 + 52 * 5, -1},  // past the fifth row
      {30, 95, -1},          // above the grid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    EXPECT_EQ(bank().slot_at(bank().x, bank().y, wx(c.dx), wy(c.dy)), c.position);
  }
  // The 40 items fill 6 rows and part of a seventh: a cell past the view is no hit.
  bank().scroll = 2;
  // The fifth shown row is row 2 + 4 = 6 and starts at position 36. Column 4 would be 40, one past
  // the last of the 40 items, while column 3 is 39 and still a hit.
  EXPECT_EQ(bank().slot_at(bank().x, bank().y, wx(8 + 52 * 4 + 10), wy(96 + 52 * 4 + 10)), -1);
  EXPECT_EQ(bank().slot_at(bank().x, bank().y, wx(8 + 52 * 3 + 10), wy(96 + 52 * 4 + 10)), 39);

  bank().scroll = 0;
  const std::vector<Bytes> sent = sent_by(0, [&] { tap_seen(wx(58), wy(120)); });
  EXPECT_TRUE(sent.empty()) << "a tap in the gap takes nothing out";
  EXPECT_EQ(bank().hovered_slot, -1);
  frame_at(wx(60), wy(120));
  EXPECT_EQ(bank().hovered_slot, 1);
}

TEST_F(BankView, TheListHitsARowAcrossItsWholeHeight) {
  store_swords(20);
  open_bank();
  // Rows are 16 px high and 17 of them fill 272 px. dy 111 is the last pixel of the first shown
  // row, so position 2, and 112 begins position 3. 96 + 271 lies in shown row 16, so 2 + 16 = 18,
  // and one pixel lower is outside the list.
  bank().scroll = 2;
  const struct {
    int dx;
    int dy;
    int position;
  } cases[] = {{8, 96, 2},   {8, 111, 2},  {315, 112, 3}, {7, 100, -1},
               {316, 100, -1}, {100, 95, -1}, {100, 96 + 271, 18}, {100, 96 + 272, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    EXPECT_EQ(bank().slot_at(bank().x, bank().y, wx(c.dx), wy(c.dy)), c.position);
  }
}

TEST_F(BankView, SwitchingViewsKeepsTheScrolledItemsInSight) {
  store_swords(60);
  open_bank();
  // The list scrolls by item and the grid by rows of six. 13 / 6 rounds down to grid row 2, and
  // going back gives 2 * 6 = 12, so item 13 stays in view although the exact scroll is lost.
  bank().scroll = 13;
  tap_grid_button();
  EXPECT_TRUE(bank().grid_view);
  EXPECT_EQ(bank().scroll, 2);
  tap_list_button();
  EXPECT_FALSE(bank().grid_view);
  EXPECT_EQ(bank().scroll, 12);
  tap_list_button();
  EXPECT_EQ(bank().scroll, 12) << "the mode it already has changes nothing";
}

TEST_F(BankView, TheScrollbarAndTheWheelNeedMoreRowsThanFit) {
  const struct {
    bool grid;
    int items;
    bool bar;
  } cases[] = {{false, 17, false}, {false, 18, true}, {true, 30, false}, {true, 31, true}};
  // The list holds 17 rows and the grid 5 rows of 6, which is 30 items. Each pair of cases sits on
  // that limit: the 18th list item or the 31st grid item adds the one row that brings the bar.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + (c.grid ? " in the grid" : " in the list"));
    for (auto& slot : player().warehouse) slot.reset();
    store_swords(c.items);
    open_bank();
    bank().grid_view = c.grid;
    bank().rebuild_view();
    frame_at(wx(100), wy(150), -1);
    EXPECT_EQ(track_drawn(), c.bar);
    EXPECT_EQ(bank().scroll, c.bar ? 1 : 0);
    // With one row too many the largest scroll is 1 (18 - 17 in the list, 6 - 5 in the grid), so a
    // second turn down must change nothing.
    frame_at(wx(100), wy(150), -1);
    EXPECT_EQ(bank().scroll, c.bar ? 1 : 0) << "never past the last row";
    frame_at(wx(100), wy(150), 1);
    EXPECT_EQ(bank().scroll, 0);
    // Closed at the end of each round, so the next open_bank() opens the window anew for its own
    // items.
    dialogs().disable_dialog(kBank);
  }
}

TEST_F(BankView, TheThumbShowsTheShareAndThePlaceOfTheShownRows) {
  store_swords(68);  // 68 rows, 17 shown: a quarter
  open_bank();
  // 68 - 17 = 51 is the last scroll position, so the thumb must touch the bottom of the track. Its
  // height is 272 * 17 / 68 = 68.
  bank().scroll = 51;
  frame();
  std::vector<Shape> thumb = shapes_of({80, 60, 30, 200});
  // Only fills at the bar's own x are kept, since the colour alone does not tell the thumb from
  // another part of the window.
  std::erase_if(thumb, [&](const Shape& s) { return s.x != wx(322); });
  ASSERT_EQ(thumb.size(), 1u);
  EXPECT_EQ(thumb[0].height, 68);
  EXPECT_EQ(thumb[0].y, wy(96 + 272 - 68));
}

TEST_F(BankView, ThePressOnTheScrollbarJumpsAndCapturesTheMouse) {
  store_swords(40);  // 23 rows past the 17 shown
  open_bank();
  frame();
  // Half of the 272 px track is 136. Half of the 23 hidden rows is 11.5, and the scroll takes the
  // whole number, 11.
  hand(wx(325), wy(96 + 136), true);
  EXPECT_EQ(bank().scroll, 11);
  EXPECT_TRUE(bank().press_captured);
  EXPECT_EQ(bank().x, 60) << "no window drag";
  hand(wx(325), wy(96 + 136), false);
}

TEST_F(BankView, TheWheelScrollsOnlyWhileTheWarehouseIsOnTop) {
  store_swords(40);
  open_bank();
  frame_at(wx(100), wy(150), -1);
  EXPECT_EQ(bank().scroll, 1);
  // The character window opens over it, wherever the mouse is.
  dialogs().enable_dialog(1, 0, 0, 0, nullptr);
  ASSERT_EQ(dialogs().get_top_dialog_id(), 1);
  // Same point and same turn as before. The scroll could still go up to 40 - 17 = 23, so staying
  // at 1 comes from the window order and not from the end of the list.
  frame_at(wx(100), wy(150), -1);
  EXPECT_EQ(bank().scroll, 1);
}

TEST_F(BankView, AnUpgradeTextShowsOnlyAPlusWithDigitsToTheEnd) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"Blade+7", "+7"}, {"Blade+12", "+12"}, {"Axe+7a", nullptr}, {"Plus+", nullptr}, {"Plain", nullptr}};
  int id = 50;
  for (const auto& c : cases) define(id++, c.name, 3);
  // Slots 0 to 4 fill the first grid row in the order of the cases, so the case index below is
  // also the column.
  for (int i = 0; i < 5; ++i) store(i, 50 + i);
  open_bank();
  bank().grid_view = true;
  frame();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const int cx = wx(8 + 52 * static_cast<int>(i));
    std::vector<RecordedText> found;
    for (const RecordedText& t : texts.texts()) {
      // Place and colour together tie a text to the corner of its own cell, so a neighbour's
      // upgrade text cannot satisfy this case.
      if (t.x == cx + 3 && t.y == wy(96 + 2) && same_rgb(t.colour, kUpgradeColour)) found.push_back(t);
    }
    if (cases[i].shown == nullptr) {
      EXPECT_TRUE(found.empty());
    } else {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].text, cases[i].shown);
    }
  }
}

TEST_F(BankView, CountsShowShortAndGroupTotalsInTheirOwnColour) {
  store(0, kArrows, 0, 1500);
  store(1, kSword);
  store(2, kPotion);
  store(3, kPotion);
  open_bank();
  bank().grid_view = true;
  frame();
  const auto short_count = texts_named("1.50K");
  ASSERT_EQ(short_count.size(), 1u);
  EXPECT_TRUE(same_rgb(short_count[0].colour, kCountColour));
  EXPECT_TRUE(texts_named("1").empty()) << "single items show no count";

  bank().grouping = true;
  // The drawn entries come from the view, so it is rebuilt after the flag changes and before the
  // next frame.
  bank().rebuild_view();
  frame();
  const auto pair = texts_named("2");
  ASSERT_EQ(pair.size(), 1u) << "the two potions are one entry";
  EXPECT_TRUE(same_rgb(pair[0].colour, kGroupColour));
  // Arrows and sword come first, so the potion pair is entry 2 and stands in the third column.
  EXPECT_EQ(pair[0].x, wx(8 + 52 * 2 + 3));
  EXPECT_TRUE(texts_named("1").empty()) << "a group of one shows no count";

  bank().grid_view = false;
  frame();
  // The prefix is a text of its own, with its trailing space, because it has another colour than
  // the name after it.
  const auto prefix = texts_named("2x ");
  ASSERT_EQ(prefix.size(), 1u);
  EXPECT_TRUE(same_rgb(prefix[0].colour, kGroupColour));
  EXPECT_EQ(prefix[0].x, wx(12));
  const auto name = texts_named("Red Potion");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_GT(name[0].x, wx(12)) << "the name follows the prefix";
  ASSERT_EQ(texts_named("1.50K").size(), 1u) << "the list shows the stack's own count";
  EXPECT_EQ(texts_named("1.50K")[0].x, wx(288));
}

TEST_F(BankView, TheInfoLineCountsTheWholeWarehouseAndTheTab) {
  store(0, kSword, 0);
  store(1, kSword, 0);
  store(2, kSword, 4);
  open_bank();
  bank().show_tab(4);
  frame();
  // Tabs count from 0 but their numerals from I, so tab 4 reads V. The first numbers cover all
  // three stored items; only the last is limited to the tab.
  EXPECT_NE(texts.last("Items: 3/200  (197 free)  -  Tab V: 1"), nullptr);
}

TEST_F(BankView, TabNumeralsFromTheInterfaceSheetWithTheirOpacityAndTint) {
  auto* sheet = new RecordingSprite(40, 10, 12);
  game.sprites.set(22, sheet);
  game.server_config_bank_size = 200;  // tabs 0 and 1 unlocked
  store(0, kSword, 0);
  store(1, kSword, 3);
  open_bank();
  frame_at(wx(8 + 32 * 7 + 5), wy(380));  // over tab 7
  // One draw for each of the ten tabs. The cases index draws() by tab, so this also relies on the
  // tabs being drawn from left to right.
  ASSERT_EQ(sheet->draws().size(), 10u);
  const struct {
    int tab;
    float alpha;
    bool tint;
    RgbaColor colour;
  } cases[] = {
      {0, 1.0f, true, {255, 230, 80, 255}},   // current
      {1, 0.55f, false, {}},                  // unlocked
      {3, 0.85f, true, {100, 220, 100, 255}},  // holds an item
      {5, 0.3f, false, {}},                   // locked
      {7, 1.0f, false, {}},                   // under the mouse
  };
  // The cases show which state wins. Tab 0 holds an item but looks current; tab 3 is locked, yet
  // its item gives it the green tint; tab 7 is locked and empty, but the mouse brings it to full
  // opacity.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    const RecordingSprite::Draw& d = sheet->draws()[static_cast<std::size_t>(c.tab)];
    EXPECT_EQ(d.frame, 20 + c.tab);
    EXPECT_EQ(d.x, wx(8 + 32 * c.tab + 10));
    EXPECT_EQ(d.y, wy(380));
    EXPECT_FLOAT_EQ(d.params.alpha, c.alpha);
    EXPECT_EQ(d.params.tint, c.tint);
    // Without a tint the colour fields carry no meaning, so they are compared only when it is on.
    if (c.tint) {
      EXPECT_EQ(d.params.tint_r, c.colour.r);
      EXPECT_EQ(d.params.tint_g, c.colour.g);
      EXPECT_EQ(d.params.tint_b, c.colour.b);
    }
  }
}

TEST_F(BankView, WithoutTheSheetOrItsNumeralFramesTheNumeralsAreWrittenInTheirColours) {
  game.server_config_bank_size = 200;
  store(1, kSword, 3);
  open_bank();
  // 0 leaves the sheet out. 20 gives a sheet with frames 0 to 19, which ends just before the first
  // numeral at frame 20.
  for (const int frames : {0, 20}) {
    SCOPED_TRACE(frames);
    if (frames > 0) game.sprites.set(22, new RecordingSprite(frames, 10, 12));
    frame();
    EXPECT_NE(texts.last("X"), nullptr);
  }
  const struct {
    const char* numeral;
    RgbaColor colour;
  } cases[] = {{"I", {255, 230, 80, 255}},
               {"II", {120, 130, 140, 200}},
               {"IV", {100, 220, 100, 255}},
               {"X", {100, 100, 100, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numeral);
    // Each frame clears the recorded texts, so these come from the last round, the one with the
    // short sheet. The mouse is at (0, 0), so no tab has the hover look.
    const RecordedText* t = texts.last(c.numeral);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(same_rgb(t->colour, c.colour));
    EXPECT_EQ(t->colour.a, c.colour.a);
    EXPECT_EQ(t->y, wy(379));
  }
}

TEST_F(BankView, ATappedTabShowsItsItemsLockedOrNot) {
  game.server_config_bank_size = 100;
  store(0, kSword, 0);
  store(1, kShield, 6);
  open_bank();
  // A scroll other than 0 makes the reset on a tab change visible.
  bank().scroll = 4;
  tap_seen(wx(8 + 32 * 6 + 15), wy(385));
  EXPECT_EQ(bank().tab, 6);
  EXPECT_EQ(bank().scroll, 0);
  // The view lists warehouse slots, not item ids: the shield lies in slot 1.
  EXPECT_EQ(shown(), (std::vector<std::int32_t>{1}));
}

}  // namespace
