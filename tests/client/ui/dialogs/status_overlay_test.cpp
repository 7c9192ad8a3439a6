// The bottom-right prompts: which are due, where their labels sit, what a
// click on each does, and that an empty overlay never takes a world click.
#include "client/ui/dialogs/dialog_box_status_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/hud/hud_command.h"
#include "client/media/audio_manager.h"
#include "tests/client/ui/dialogs/status_window_fixture.h"

namespace {

// Drives the prompt overlay through the shared window fixture: a test changes the player record or
// the game state, runs a frame so that the overlay works out its prompts and label rectangles
// again, then checks flags, drawn text or the effect of a click. Flags and rectangles belong to
// the last frame, so a change to the record shows only after another one. Label rectangles are
// relative to the window, which is why clicks add the window's own x and y.
class StatusOverlayTest : public qm::test::StatusWindowTest {
 protected:
  DialogBox_StatusOverlay& overlay() {
    return dynamic_cast<DialogBox_StatusOverlay&>(*manager.get_dialog(dialog_id::kStatusOverlay));
  }
  // Base value 10 with every stat at it: no class chosen yet.
  void untouched_stats() {
    // The overlay takes a class as not yet chosen while the stats still equal the server's base
    // value, so both sides are set to the same number.
    game.server_config_base_stat = 10;
    record.base_stats.fill(10);
  }
  // The audio manager is shared by the whole process; the fixture clears its requests in SetUp, so
  // the count starts at 0 in each test.
  std::size_t sounds() const { return AudioManager::instance().sound_requests().size(); }
};

TEST_F(StatusOverlayTest, StaysOpenInTheBackgroundLayerWithNothingDue) {
  frame();
  EXPECT_TRUE(manager.is_enabled(dialog_id::kStatusOverlay));
  EXPECT_EQ(manager.layer_of(dialog_id::kStatusOverlay), 0);
  EXPECT_FALSE(overlay().any_prompt_due());
  EXPECT_EQ(overlay().w, 0);
  EXPECT_TRUE(drawn.empty());
  EXPECT_FALSE(overlay().close_on_right_click);
  EXPECT_FALSE(overlay().can_drag());
  EXPECT_FALSE(overlay().reserved_query());
}

TEST_F(StatusOverlayTest, AnEmptyOverlayNeverSwallowsAWorldClick) {
  record.is_game_master = 1;
  frame();
  ASSERT_TRUE(overlay().any_prompt_due());
  // The window's left column is the critical one. The hit test counts the right edge as inside, so
  // a box of width 0 would still cover the column at its own x unless an empty box is ruled out.
  const int column_x = overlay().x;
  const int column_y = overlay().y + 5;
  // With the prompt gone the width drops to 0 while x stays, which leaves the click exactly on
  // that column.
  record.is_game_master = 0;
  frame();
  ASSERT_EQ(overlay().w, 0);
  ASSERT_EQ(overlay().x, column_x) << "only the width went to 0";
  EXPECT_FALSE(overlay().contains(column_x, column_y));
  EXPECT_EQ(manager.window_under(column_x, column_y), nullptr);
  mouse(column_x, column_y);
  EXPECT_FALSE(manager.dispatch_click()) << "the click belongs to the world";
  EXPECT_EQ(sounds(), 0u);
}

TEST_F(StatusOverlayTest, LabelsStackCentredAboveTheHudReserve) {
  record.is_game_master = 1;
  record.levelup_points = 3;
  frame();
  // Font 1 is 6 px a byte and 16 high: "Tester" 36, "Level Up!" 54.
  const DialogBox_StatusOverlay& o = overlay();
  EXPECT_STREQ(o.level_label(), "Level Up!");
  // The window is as wide as its widest label plus 10 px on either side: 54 + 20 = 74. The
  // narrower label is centred in that, at (74 - 36) / 2 = 19.
  EXPECT_EQ(o.tester_rect.x, (54 - 36 + 20) / 2);
  EXPECT_EQ(o.tester_rect.y, 10);
  EXPECT_EQ(o.tester_rect.w, 36);
  EXPECT_EQ(o.tester_rect.h, 16);
  EXPECT_EQ(o.level_rect.x, 10);
  // The second label starts below the first and a gap of 4: 10 + 16 + 4 = 30.
  EXPECT_EQ(o.level_rect.y, 30);
  EXPECT_EQ(o.w, 74);
  EXPECT_EQ(o.h, 16 + 4 + 16 + 20);
  EXPECT_EQ(o.x, 800 - 74 - 8);
  // The reserve of 53, the window's height of 56 and a margin of 20 are taken from the screen
  // height, so the top lies at 471 and moves up as labels are added.
  EXPECT_EQ(o.y, 600 - 53 - 56 - 20);

  const auto tester = texts("Tester");
  ASSERT_EQ(tester.size(), 1u);
  EXPECT_EQ(tester[0]->x, o.x + o.tester_rect.x) << "centred in its own rectangle";
  EXPECT_EQ(tester[0]->y, o.y + 10);
  EXPECT_EQ(tester[0]->colour.r, tester[0]->colour.g);
  EXPECT_EQ(tester[0]->colour.b, 0);
}

TEST(StatusPromptColour, BlinksFromBlackToYellowEvery765Ms) {
  struct Case {
    std::int64_t now;
    // The expected level is now / 3 % 255: 764 / 3 gives 254, 765 / 3 gives 255 and wraps to 0,
    // and 1065 / 3 gives 355, which wraps to 100.
    int c;
  } cases[] = {{0, 0}, {3, 1}, {300, 100}, {764, 254}, {765, 0}, {1065, 100}};
  for (const Case& k : cases) {
    const auto colour = prompt_blink_colour(k.now);
    EXPECT_EQ(colour.r, k.c) << k.now;
    EXPECT_EQ(colour.g, k.c) << k.now;
    EXPECT_EQ(colour.b, 0);
    EXPECT_EQ(colour.a, 255);
  }
}

// The window opens by itself when the level reaches 5 with untouched stats. class_prompt_done
// remembers that, so closing the window does not bring it back on the next frame, while the label
// remains as the way to reopen it.
TEST_F(StatusOverlayTest, LevelFiveWithUntouchedStatsOpensTheClassChoiceOnce) {
  untouched_stats();
  record.level = 4;
  frame();
  EXPECT_FALSE(manager.is_enabled(dialog_id::kLevelUpSetting));
  record.level = 5;
  frame();
  EXPECT_TRUE(manager.is_enabled(dialog_id::kLevelUpSetting));
  EXPECT_TRUE(overlay().class_prompt_done);

  manager.disable_dialog(dialog_id::kLevelUpSetting);
  frame();
  frame();
  EXPECT_FALSE(manager.is_enabled(dialog_id::kLevelUpSetting)) << "not reopened";

  // The label needs unspent points. Which text it shows depends on the stats, not on
  // class_prompt_done.
  record.levelup_points = 2;
  frame();
  EXPECT_STREQ(overlay().level_label(), "Choose Class!");
  EXPECT_EQ(texts("Choose Class!").size(), 1u);

  // A single stat away from the base value is enough to count as a chosen class.
  record.base_stats[3] = 14;
  frame();
  EXPECT_STREQ(overlay().level_label(), "Level Up!") << "a chosen class";
}

TEST_F(StatusOverlayTest, NoClassPromptWhileDeadOrWithoutBaseValue) {
  untouched_stats();
  record.level = 9;
  // Level and stats would both allow the prompt here, so zero hit points are what holds it back.
  record.hp = 0;
  frame();
  EXPECT_FALSE(manager.is_enabled(dialog_id::kLevelUpSetting));
  record.hp = 5;
  game.server_config_base_stat = 0;
  // The stats equal the base value again, but a base of 0 does not count as one, so equality alone
  // must not open the window.
  record.base_stats.fill(0);
  frame();
  EXPECT_FALSE(manager.is_enabled(dialog_id::kLevelUpSetting));
}

// Restart is offered at 0 hit points while the death screen is closed, no view mode is on and no
// countdown runs. The later steps switch one condition at a time and put the view mode back before
// the countdown is tried.
TEST_F(StatusOverlayTest, RestartOnlyWithoutTheDeathScreen) {
  record.hp = 0;
  manager.enable_dialog(dialog_id::kDeathScreen, 0, 0, 0, nullptr);
  frame();
  EXPECT_FALSE(overlay().show_restart);
  EXPECT_EQ(overlay().level_label(), nullptr);
  EXPECT_TRUE(texts("Restart").empty());

  manager.disable_dialog(dialog_id::kDeathScreen);
  frame();
  EXPECT_TRUE(overlay().show_restart);
  EXPECT_STREQ(overlay().level_label(), "Restart");
  EXPECT_EQ(texts("Restart").size(), 1u);

  game.view_mode_free_camera = 1;
  frame();
  EXPECT_FALSE(overlay().show_restart) << "a view mode is not a death";
  game.view_mode_free_camera = 0;
  game.restart_countdown = 3;
  frame();
  EXPECT_FALSE(overlay().show_restart) << "a restart already asked for";
}

TEST_F(StatusOverlayTest, ClickingALabelActsAndClicksOutsidePlayNoSound) {
  record.hp = 0;
  frame();
  const DialogBox_StatusOverlay& o = overlay();
  ASSERT_TRUE(o.show_restart);
  // This point lies in the 10 px margin around the labels. The window still takes the click, so it
  // does not reach the world, but nothing is started and no sound is played.
  mouse(o.x + 1, o.y + 1);
  EXPECT_TRUE(manager.dispatch_click()) << "inside the window, outside every label";
  EXPECT_EQ(sounds(), 0u);
  // A countdown of -1 means that none is running.
  EXPECT_EQ(game.restart_countdown, -1);

  mouse(o.x + o.level_rect.x + 2, o.y + o.level_rect.y + 2);
  EXPECT_TRUE(manager.dispatch_click());
  EXPECT_EQ(game.restart_countdown, 5);
  // The countdown's start is stamped with the fixture's clock, which stands at 100000.
  EXPECT_EQ(game.restart_countdown_ms, 100000u);
  ASSERT_EQ(sounds(), 1u);
  const SoundRequest& s = AudioManager::instance().sound_requests().back();
  EXPECT_EQ(s.category, 2);
  EXPECT_EQ(s.sound_id, 14);
  EXPECT_EQ(s.distance, 5);
  EXPECT_EQ(s.pan, 0);
}

TEST_F(StatusOverlayTest, EachLabelOpensItsOwnWindow) {
  record.is_game_master = 1;
  record.levelup_points = 1;
  frame();
  const DialogBox_StatusOverlay& o = overlay();
  mouse(o.x + o.tester_rect.x, o.y + o.tester_rect.y);
  // The click goes straight to the overlay, so a window opened by the first click cannot take the
  // second one. No frame runs in between, so both rectangles are still those of the first frame.
  EXPECT_TRUE(overlay().on_click());
  EXPECT_TRUE(manager.is_enabled(dialog_id::kTesterMenu));
  mouse(o.x + o.level_rect.x, o.y + o.level_rect.y);
  EXPECT_TRUE(overlay().on_click());
  EXPECT_TRUE(manager.is_enabled(dialog_id::kLevelUpSetting));
  EXPECT_EQ(sounds(), 2u);
  frame();
  EXPECT_FALSE(overlay().show_tester) << "its window is open";
  EXPECT_FALSE(overlay().show_level_up);
}

TEST_F(StatusOverlayTest, TalentPromptWhileSlotsRemain) {
  record.level = 20;
  TalentState& talents = game.talent_tree;
  talents.min_choose_level = 20;
  talents.max_chosen = 2;
  // Three bits are set but only bit 2 counts, so one of two choices is used and the prompt stays
  // due. Adding bit 18 below makes it two and ends the prompt.
  talents.chosen_mask = 0x1u | (1u << 19) | (1u << 2);  // bits 0 and 19 do not count
  frame();
  EXPECT_FALSE(overlay().show_talents) << "not before the talent state arrived";
  talents.received = 1;
  frame();
  EXPECT_TRUE(overlay().show_talents);
  EXPECT_EQ(texts("Choose Talents").size(), 1u);
  talents.chosen_mask |= 1u << 18;
  frame();
  EXPECT_FALSE(overlay().show_talents);
  // With no choice made, level 19 against a minimum of 20 is the one thing left that blocks the
  // prompt.
  talents.chosen_mask = 0;
  record.level = 19;
  frame();
  EXPECT_FALSE(overlay().show_talents);
}

TEST_F(StatusOverlayTest, TalentPromptAsksForTheTalentTree) {
  std::vector<std::vector<std::uint8_t>> sent;
  qm::hud::set_hud_command_sink([&](const std::uint8_t* bytes, std::size_t length) {
    sent.emplace_back(bytes, bytes + length);
  });
  record.level = 30;
  game.talent_tree.received = 1;
  game.talent_tree.min_choose_level = 30;
  frame();
  ASSERT_TRUE(overlay().show_talents);
  const DialogBox_StatusOverlay& o = overlay();
  mouse(o.x + o.talents_rect.x + 1, o.y + o.talents_rect.y + 1);
  EXPECT_TRUE(manager.dispatch_click());
  // The sink writes into a local vector, so it is taken out before the checks below, which leave
  // the test at once when they fail.
  qm::hud::set_hud_command_sink(nullptr);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 27u);
  EXPECT_EQ(qm::shared::net::get_u16(sent[0].data() + 4), 2775);
  EXPECT_EQ(qm::shared::net::get_u32(sent[0].data() + 11), 1u) << "the request action";
  EXPECT_EQ(qm::shared::net::get_u32(sent[0].data() + 15), 0u);
  EXPECT_EQ(game.talent_request_pending, 0) << "a request is no pending change";
}

TEST_F(StatusOverlayTest, NothingWithoutAPlayerRecord) {
  record.is_game_master = 1;
  DialogManager bare(&game, nullptr);
  // The fixture's game still points at a game master's record, while this manager was given none.
  // The overlay must therefore go by the manager's record and find nothing due.
  bare.create_all();
  bare.reset();
  bare.update_all();
  auto& lone = dynamic_cast<DialogBox_StatusOverlay&>(*bare.get_dialog(dialog_id::kStatusOverlay));
  EXPECT_FALSE(lone.any_prompt_due());
  EXPECT_EQ(lone.w, 0);
}

}  // namespace
