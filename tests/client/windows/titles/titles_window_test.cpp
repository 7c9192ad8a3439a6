// The titles tab of the character window in the running game screen: drawn
// into a recording renderer, clicked by taps as a player's hand gives them,
// its title commands read back at the scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/core/title_names.h"
#include "client/render/screen_layout.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/titles/dialog_box_titles.h"
#include "client/windows/titles/title_tables.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// Checks the titles tab by acting on it as a player would and reading three traces: the texts
// drawn, the rectangles filled and the commands sent. The fixture turns a row number into a tap
// point, so a test speaks of rows while the window gets pixels. Tests set the shared TitleState
// directly, open the tab, tap, then compare both the sent commands and the changed state. The
// traces pile up between frames, so tests clear them before the frame they want to judge.
constexpr int kRowTop = 127;
constexpr int kRowStep = 22;

class TitlesWindow : public qm::test::NpcWindowFixture {
 protected:
  TitlesWindow() {
    // The scale lives in a process-wide setting. It is forced to 100 so that the pixel offsets
    // below hold, and the destructor puts the old value back for the tests that follow.
    saved_scale_pct_ = ConfigManager::get().display.f5ScalePct;
    ConfigManager::get().display.f5ScalePct = 100;
  }
  ~TitlesWindow() override { ConfigManager::get().display.f5ScalePct = saved_scale_pct_; }
  int saved_scale_pct_ = 0;

  TitleState& state() { return game.titles; }
  DialogBox_Titles& titles() { return window<DialogBox_Titles>(DialogBox_Titles::kId); }
  void open() {
    dialogs().enable_dialog(DialogBox_Titles::kId, 0, 0, 0, nullptr);
    draw_frame();
  }
  // Hovering draws the frame. The pointer is parked in the far corner so that no row tooltip mixes
  // its texts into the recorded ones, which are cleared first to hold this frame alone.
  void draw_frame() {
    texts.draws.clear();
    hover(799, 599);
  }
  void tap_at(int dx, int dy) { tap(titles().x + dx, titles().y + dy); }
  // Aims ten pixels into a 22-pixel row: row 2 is tapped at 127 + 44 + 10 = 181 below the window's
  // top.
  void tap_row(int k) { tap_at(100, kRowTop + kRowStep * k + 10); }
  // The title commands a tap on row k sends, as (kind, rank) pairs.
  std::vector<std::pair<std::int32_t, std::int32_t>> wears_of_row(int k) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const Bytes& m : commands(sent_by(0, [&] { tap_row(k); }), DialogBox_Titles::kWearCommand)) {
      EXPECT_EQ(m.size(), 27u);
      // Both numbers are read back as signed, so the kind sent for taking a title off compares as
      // -1 and not as a huge unsigned value.
      out.emplace_back(static_cast<std::int32_t>(u32_at(m, 11)), static_cast<std::int32_t>(u32_at(m, 15)));
    }
    return out;
  }
  // Opening the tab brings up the character window as well, so both are closed after each round.
  // Otherwise the next round would not be a fresh opening.
  std::size_t leader_requests(int n_opens) {
    std::size_t n = 0;
    for (int i = 0; i < n_opens; ++i) {
      n += commands(sent_by(0, [&] { open(); }), DialogBox_Titles::kLeadersCommand).size();
      dialogs().disable_dialog(DialogBox_Titles::kId);
      dialogs().disable_dialog(DialogBox_Character::kId);
    }
    return n;
  }
  int texts_in_column(const std::string& text, int dx) {
    int n = 0;
    for (const auto& r : texts.texts()) n += r.text == text && r.x == titles().x + dx ? 1 : 0;
    return n;
  }
  std::vector<std::string> fills(const std::string& size) {
    std::vector<std::string> out;
    // The size must stand as a whole word, followed by a space or the end of the call. A search
    // for 3x328 therefore skips 13x328 and 3x3280.
    for (const std::string& c : recorded().calls().names_starting("renderer.fill_rect")) {
      if (c.find(" " + size + " ") != std::string::npos || c.ends_with(" " + size)) out.push_back(c);
    }
    return out;
  }
};

TEST_F(TitlesWindow, OpensAsACharacterTabAndAsksForLeadersAtMostOnceAMinute) {
  EXPECT_EQ(leader_requests(1), 1u) << "the first opening always asks";
  // Sending the request does not stamp the time; it is still 0 here. The test sets it by hand to
  // start the minute.
  ASSERT_EQ(state().leaders_time, 0);
  state().leaders_time = static_cast<std::int32_t>(now);
  EXPECT_EQ(leader_requests(2), 0u);
  // The limit is inclusive: 59999 ms after the stamp nothing is asked, at 60000 ms the request
  // goes out.
  now += 59999;
  EXPECT_EQ(leader_requests(1), 0u);
  now += 1;
  EXPECT_EQ(leader_requests(1), 1u);
  open();
  EXPECT_TRUE(window_open(DialogBox_Character::kId));
}

TEST_F(TitlesWindow, AllZeroShowsDashesAndNothingIsWearable) {
  open();
  EXPECT_EQ(texts_in_column("-", 276), 15) << "no leaders";
  EXPECT_EQ(texts_in_column("-", 248), 15) << "no rank";
  int dashes = 0;
  for (const auto& r : texts.texts()) dashes += r.text == "-" ? 1 : 0;
  // A lower bound, since dashes may also stand outside the three columns: 15 visible rows times 3
  // gives 45.
  EXPECT_GE(dashes, 15 * 3) << "total, level and leader of every row";
  EXPECT_TRUE(wears_of_row(0).empty());
  EXPECT_EQ(state().active_kind, -1);
}

TEST_F(TitlesWindow, TotalsGroupEveryThreeDigits) {
  struct Case {
    std::int32_t n;
    const char* shown;
  };
  const Case cases[] = {{1, "1"}, {999, "999"}, {1000, "1,000"}, {25000, "25,000"}, {1234567, "1,234,567"}};
  for (const Case& c : cases) EXPECT_EQ(title_total_text(c.n), c.shown);
  // The same grouping is checked once more through the drawn window, with the number taken from a
  // kill counter.
  state().counters[0] = 1234567;
  open();
  EXPECT_NE(texts.last("1,234,567"), nullptr);
}

TEST_F(TitlesWindow, ClickingMonsterTitlesWearsSwitchesAndRemoves) {
  state().counters[0] = 1000;
  state().counters[1] = 20000;
  open();
  // Opening may have queued sounds of its own; after this the count covers the taps alone.
  AudioManager::instance().clear_sound_requests();
  using W = std::vector<std::pair<std::int32_t, std::int32_t>>;
  EXPECT_EQ(wears_of_row(0), (W{{0, 0}}));
  EXPECT_EQ(state().active_kind, 0);
  EXPECT_EQ(wears_of_row(1), (W{{1, 0}})) << "another reached title switches in one command";
  EXPECT_EQ(state().active_kind, 1);
  EXPECT_EQ(wears_of_row(1), (W{{-1, 0}})) << "the worn one comes off";
  EXPECT_EQ(state().active_kind, -1);
  // One sound for each of the three accepted taps: wear, switch and take off.
  EXPECT_EQ(sounds().size(), 3u);
  EXPECT_TRUE(wears_of_row(2).empty()) << "rank 0";
}

TEST_F(TitlesWindow, RankTitlesWearTheChosenRankAndTheShownOneComesOff) {
  constexpr int kHero = 53;
  state().counters[kHero] = 60;  // ranks 1..3 reached
  ASSERT_EQ(qm::client::get_title_rank(kHero, 60), 3);
  state().active_kind = kHero;
  // Level 0 means no rank was chosen, so the highest reached one is shown. With 60 points that is
  // rank 3, in row 2, because row k holds rank k + 1.
  state().active_level = 0;
  open();
  // The tabs of this line are 86 pixels apart. Index 0 gives category 4, and index 3 in the
  // scrolling test gives category 7.
  tap_at(8 + 86 * 0 + 40, 81 + 5);  // HERO
  ASSERT_EQ(titles().category, 4);
  using W = std::vector<std::pair<std::int32_t, std::int32_t>>;
  EXPECT_TRUE(wears_of_row(3).empty()) << "rank 4 is not reached";
  EXPECT_EQ(wears_of_row(2), (W{{-1, 0}})) << "the highest reached rank is the shown one";
  EXPECT_EQ(state().active_kind, -1);
  EXPECT_EQ(wears_of_row(0), (W{{kHero, 1}}));
  EXPECT_EQ(state().active_level, 1);
  // A different reached rank of the worn title replaces the chosen one in a single command;
  // tapping that same row again takes the title off.
  EXPECT_EQ(wears_of_row(2), (W{{kHero, 3}}));
  EXPECT_EQ(wears_of_row(2), (W{{-1, 0}}));
}

TEST_F(TitlesWindow, ListsScrollToTheirLastRowsAndShortListsHaveNoBar) {
  open();
  EXPECT_EQ(static_cast<int>(titles::mob_title_order.size()), 70);
  for (int i = 0; i < 10; ++i) {
    input()->begin_frame();
    input()->feed_wheel(-120 * 10);
    hover(titles().x + 100, titles().y + 200);
  }
  // The wheel is turned far beyond the end, and scrolling stops at 70 - 15 = 55, which leaves the
  // last 15 rows in view.
  EXPECT_EQ(titles().mob_scroll, 55);
  EXPECT_FALSE(fills("3x328").empty()) << "70 rows have a bar";
  tap_at(8 + 86 * 3 + 40, 81 + 5);  // SURVIVOR
  ASSERT_EQ(titles().category, 7);
  // Changing the category puts the list back at its top.
  EXPECT_EQ(titles().mob_scroll, 0);
  // The earlier frames with the bar are still recorded and would spoil the check for its absence.
  recorded().calls().clear();
  draw_frame();
  EXPECT_TRUE(fills("3x328").empty()) << "ten ranks need no bar";
}

TEST_F(TitlesWindow, TooltipHeightAndEdgeFollowTheHoveredTitle) {
  state().counters[0] = 5000;
  open();
  const int row0 = titles().y + kRowTop + 10;
  struct Case {
    const char* name;
    std::int32_t worn;
    int mx;
    const char* size;
    bool flipped;
  };
  const Case cases[] = {
      {"not worn", -1, titles().x + 100, "300x118", false},
      {"worn", 0, titles().x + 100, "300x134", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().active_kind = c.worn;
    recorded().calls().clear();
    texts.draws.clear();
    hover(c.mx, row0);
    const auto tips = fills(c.size);
    ASSERT_EQ(tips.size(), 1u);
    // The panel starts 14 pixels right of the mouse. Wearing the title makes it 16 pixels taller,
    // 134 against 118.
    const std::string left = std::to_string(c.mx + 14) + ",";
    EXPECT_NE(tips[0].find("fill_rect " + left), std::string::npos) << tips[0];
  }
  // Past the screen's right edge the panel opens left of the mouse.
  auto& layout = qm::shared::render::get_screen_layout();
  const int saved_width = layout.logical_width;
  const int mx = titles().x + 300;
  // The panel would end at mx + 14 + 300, which is 114 pixels past this narrowed screen. It opens
  // at mx - 14 - 300 instead, but no further left than 4.
  layout.logical_width = mx + 200;
  recorded().calls().clear();
  hover(mx, row0);
  // Restored before the assertions, because a failing ASSERT leaves the test at once and would
  // keep the narrow screen for later tests.
  layout.logical_width = saved_width;
  const auto flipped = fills("300x134");
  ASSERT_EQ(flipped.size(), 1u);
  EXPECT_NE(flipped[0].find("fill_rect " + std::to_string(std::max(4, mx - 314)) + ","), std::string::npos)
      << flipped[0];
  // The title is still worn from the last case. A count of 5000 is rank 1, and rank 2 needs 10000.
  EXPECT_NE(texts.last("Progress: 5000/10000"), nullptr);
  EXPECT_NE(texts.last("Lv 1 -> 2"), nullptr);
  EXPECT_NE(texts.last("[ACTIVE] Click to deactivate"), nullptr);
}

TEST(TitleTables, CategoriesAndNpcTypesMapToKinds) {
  // Categories without a single title behind them, and numbers outside the range, give -1.
  const std::pair<int, int> categories[] = {{0, -1}, {1, 50}, {4, 53}, {6, 55}, {7, 62}, {8, -1}, {-1, -1}};
  for (const auto& [category, kind] : categories) EXPECT_EQ(titles::title_category_kind(category), kind) << category;
  const std::pair<int, int> types[] = {{10, 0}, {128, 76}, {102, 56}, {0, -1}, {9999, -1}};
  for (const auto& [type, kind] : types) EXPECT_EQ(titles::mob_title_for_npc_type(type), kind) << type;
  EXPECT_EQ(titles::title_threshold(24, 1), 200) << "rare";
  EXPECT_EQ(titles::title_threshold(0, 10), 500000);
  // Rank 0 needs nothing, so its threshold is 0.
  EXPECT_EQ(titles::title_threshold(0, 0), 0);
  EXPECT_EQ(titles::title_rank_count(50), 25);
  // Kind 62 belongs to category 7, whose ten ranks fit the 15 visible rows without a bar.
  EXPECT_EQ(titles::title_rank_count(62), 10);
}

}  // namespace
