// The LEVEL SET. tab as the player uses it: class presets before a class is
// chosen, plus and minus with their modifiers, OK and MAJESTIC.
#include <gtest/gtest.h>

#include <string>

#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/dialog_box_level_up_setting.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::u16_at;
using qm::test::u32_at;

// Plays the level-up tab by taps and held keys, then checks the player's numbers, the recorded
// text, the sounds and the bytes sent. The fixture sets up a level 5 character with 25 points,
// base values of 10 and a ceiling of 200, and the tests change those numbers to reach an edge.
// open() has to come before a tap or a look at the text, because it enables the tab and draws the
// sheet that hosts it. Tap points count from the sheet's corner.
constexpr int kShift = 16;
constexpr int kCtrl = 17;

class LevelUpTab : public qm::test::BagWindowFixture {
 protected:
  LevelUpTab() {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    // Tap offsets are plain pixels, so they hit their buttons at scale 100. The setting lives in a
    // shared object, which is why the destructor sets it to 88 again.
    ConfigManager::get().display.f5ScalePct = 100;
    game.max_stat_value = 200;
    game.starting_stat_value = 10;
    game.class_stat_points = 10;
    game.class_total_points = 25;
    player().base_stats.fill(10);
    player().level = 5;
    // Exactly the price of one class preset, so a single point less already makes it too dear.
    player().levelup_points = 25;
    player().levelup_increments.fill(0);
    define(120, "Long Sword", 1, 8);  // the window draws once the item table is in
  }
  ~LevelUpTab() override { ConfigManager::get().display.f5ScalePct = 88; }
  void open() {
    dialogs().enable_dialog(DialogBox_LevelUpSetting::kId, 0, 0, 0, nullptr);
    frame();
  }
  DialogBox_Character& sheet() {
    return *dynamic_cast<DialogBox_Character*>(dialogs().get_dialog(DialogBox_Character::kId));
  }
  DialogBox_LevelUpSetting& window() {
    return *dynamic_cast<DialogBox_LevelUpSetting*>(dialogs().get_dialog(DialogBox_LevelUpSetting::kId));
  }
  void frame() {
    input()->begin_frame();
    sheet().on_draw();
  }
  void tap_at(int dx, int dy) { tap(sheet().x + dx, sheet().y + dy); }
  // Row i's plus or minus with the class offer closed (rows 104 px higher).
  void plus(int row) { tap_at(320, 262 + 24 * row - 104 + 5); }
  // Minus sits 24 px left of plus on the same line. Row 2, for example, is tapped at y = 262 + 48
  // - 104 + 5 = 211.
  void minus(int row) { tap_at(296, 262 + 24 * row - 104 + 5); }
  qm::test::RecordingText text;
};

TEST_F(LevelUpTab, OpeningItShowsTheSheetOnItsTab) {
  open();
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_Character::kId));
  EXPECT_EQ(sheet().page, 6);
  EXPECT_TRUE(sheet().opened_for_hosted);
}

TEST_F(LevelUpTab, PresetsFillTheIncrementsWhenAffordable) {
  open();
  const auto warrior = window().preset(0);
  // P is class_stat_points, 10, and total is 25, so min(10, 25 - 20) gives 5; the increments 10 +
  // 5 + 10 add up to the cost of 25.
  EXPECT_EQ(warrior.increments, (std::array<int, 6>{10, 5, 10, 0, 0, 0})) << "S = min(P, total - 2P) = 5";
  EXPECT_EQ(DialogBox_LevelUpSetting::preset_cost(warrior), 25);
  player().levelup_points = 20;
  AudioManager::instance().clear_sound_requests();
  tap_at(8 + 40, 86 + 50);
  EXPECT_EQ(player().levelup_increments, (std::array<std::int16_t, 6>{})) << "20 points cannot pay 25";
  EXPECT_TRUE(sounds().empty());
  player().levelup_points = 30;
  // The preset cards are 88 px apart, so the fourth is tapped at x = 8 + 264 + 40 = 312. It costs
  // 25 as well, which leaves 5 of the 30 points.
  tap_at(8 + 88 * 3 + 40, 86 + 50);  // ARCHER
  EXPECT_EQ(player().levelup_increments, (std::array<std::int16_t, 6>{0, 5, 10, 0, 0, 10}));
  EXPECT_EQ(player().levelup_points, 5);
}

TEST_F(LevelUpTab, BeforeLevelFiveTheClassWaits) {
  player().level = 4;
  open();
  EXPECT_NE(text.last("Your class unlocks at level 5"), nullptr);
  tap_at(8 + 40, 86 + 50);
  EXPECT_EQ(player().levelup_increments, (std::array<std::int16_t, 6>{}));
  // The offer is still open here, so the row is tapped at its lower place, without the 104 px that
  // plus() takes off.
  tap_at(320, 262 + 5);  // a row's plus under the dimmed rows
  EXPECT_EQ(player().levelup_points, 25) << "the rows wait for a class";
  game.starting_stat_value = 0;
  // Without this the text of the first frame would still be found, and the check for its absence
  // would fail.
  text.draws.clear();
  frame();
  EXPECT_EQ(text.last("Your class unlocks at level 5"), nullptr) << "no start value, no offer";
  EXPECT_NE(text.last("When level up, your specific stats"), nullptr);
}

TEST_F(LevelUpTab, PlusAndMinusWithTheirModifiers) {
  player().base_stats[0] = 193;  // room 7 below 200
  player().levelup_points = 12;
  open();
  hold(kShift);
  // Shift asks for more than one point, and the room decides: 193 + 7 reaches 200, so 7 of the 12
  // points are spent and 5 stay.
  plus(0);
  let_go(kShift);
  EXPECT_EQ(player().levelup_increments[0], 7);
  EXPECT_EQ(player().levelup_points, 5);
  hold(kCtrl);
  plus(1);
  let_go(kCtrl);
  EXPECT_EQ(player().levelup_increments[1], 5);
  EXPECT_EQ(player().levelup_points, 0);
  hold(kCtrl);
  hold(kShift);
  minus(0);
  let_go(kShift);
  let_go(kCtrl);
  EXPECT_EQ(player().levelup_increments[0], 0) << "the whole increment back";
  EXPECT_EQ(player().levelup_points, 7);
  // While the majestic window is open the counters stay; the click sounds.
  dialogs().enable_dialog(42, 0, 0, 0, nullptr);
  AudioManager::instance().clear_sound_requests();
  // Row 2 has room and 7 points are free, so the open window 42 alone holds the counter. The
  // recorded sound proves that the tap reached the button.
  plus(2);
  EXPECT_EQ(player().levelup_increments[2], 0);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
}

TEST_F(LevelUpTab, OkSendsTheIncrementsAndCloses) {
  player().base_stats[0] = 50;
  player().levelup_points = 3;
  open();
  plus(0);
  plus(4);
  plus(5);
  const auto sent = sent_by(1, [&] { tap_at(230, 470); });
  ASSERT_EQ(sent.size(), 1u);
  // Four bytes of id, two more, then six 16-bit increments from offset 6: 4 + 2 + 12 = 18.
  ASSERT_EQ(sent[0].size(), 18u);
  EXPECT_EQ(u32_at(sent[0], 0), 0x11A01000u);
  EXPECT_EQ(u16_at(sent[0], 4), 0);
  const std::uint16_t want[6] = {1, 0, 0, 0, 1, 1};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(u16_at(sent[0], 6 + 2 * k), want[k]) << k;
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_LevelUpSetting::kId));
}

TEST_F(LevelUpTab, MajesticNeedsPointsAndNothingPending) {
  player().base_stats[0] = 50;
  player().levelup_points = 0;
  on_game->majestic_points = 0;
  open();
  EXPECT_FALSE(window().majestic_available());
  // The points arrive while the tab is open and count at once, without opening it again.
  on_game->majestic_points = 3;
  EXPECT_TRUE(window().majestic_available());
  tap_at(20, 470);
  EXPECT_TRUE(dialogs().is_enabled(42));
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_LevelUpSetting::kId));
}

}  // namespace
