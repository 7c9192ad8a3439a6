// Walking and running with W, A, S and D through the game screen's own frame,
// and what the HUD's talent button makes of a player moving by keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/core/settings/key_bindings.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

// Feeds key and mouse events into a window-less input, runs the game screen's update under a fake
// clock, and reads the step the player record ends up with. Each table row puts the player back on
// tile (130, 230), holds its keys, runs one frame and compares destination and action with the
// row. Keys are then let go and another frame runs, so the next row starts with nothing held. The
// talent test uses the same frames but judges by the event log and the sound requests.
constexpr int kKeyW = 87;
constexpr int kKeyA = 65;
constexpr int kKeyS = 83;
constexpr int kKeyD = 68;
constexpr int kShift = 16;
constexpr int kCtrl = 17;
constexpr int kAlt = 18;
constexpr int kKeyT = 84;
constexpr int kTalentAction = 16;
constexpr int kMeX = 130;
constexpr int kMeY = 230;
constexpr std::uint16_t kSelf = 7;

class KeyboardMovement : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads the `clock` field at each call, so frame() moves the game's time just by
    // adding to it. It also holds the fixture's `this`, which is why TearDown installs an empty
    // source before the fixture goes.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    // The factory hands the screen over as a unique_ptr and keeps a raw pointer to it. `screen`
    // therefore owns nothing, and it stays null if the factory never ran, which the assertion
    // below catches.
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    game.in_world = 1;
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, kSelf, kMeX, kMeY, 100, 200));
    // Stamina above zero is a precondition of the running rows: with sp at 0 a Shift step comes
    // out as a walk.
    game.player->hp = 40;
    game.player->sp = 30;
    ConfigManager::get().display.wasdMove = true;
    ConfigManager::get().display.runningMode = false;
  }
  void TearDown() override {
    text_input_manager::end_input();
    GameModeManager::instance().reset();
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  static qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  void frame() {
    // Time moves before the input frame begins, and the update comes last, so on_update() sees
    // both the new time and the keys fed since the previous call.
    clock += 16;
    input()->begin_frame();
    screen->on_update();
  }
  static void hold(const std::vector<int>& keys) {
    for (const int key : keys) input()->feed_key_down(key);
  }
  static void let_go(const std::vector<int>& keys) {
    for (const int key : keys) input()->feed_key_up(key);
  }
  // The player back on its tile, standing, with its next step still to choose.
  void stand_still() {
    // The rows share one player. Without this reset, a row that expects no movement would read the
    // destination left by the row before it.
    CPlayer& me = *game.player;
    me.x = kMeX;
    me.y = kMeY;
    me.dest_x = kMeX;
    me.dest_y = kMeY;
    me.action = 0;
  }
  static bool event_line(const std::string& text) {
    // The log keeps its lines in two lists, and a text counts as posted if either one holds it
    // exactly.
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
  static int click_sounds() {
    int count = 0;
    for (const auto& r : AudioManager::instance().sound_requests()) {
      // All four values must match, so other sounds requested in the same frames do not disturb
      // the count.
      if (r.category == 2 && r.sound_id == 14 && r.distance == 5 && r.pan == 0) ++count;
    }
    return count;
  }

  qm::test::SettingsHome home;
  qm::test::FreshStatics statics;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  std::int64_t clock = 200000;
};

TEST_F(KeyboardMovement, HeldKeysHeadTheWayTheyPointAndTellTheGameItMovesByKeys) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool wasd_setting;
    bool running_setting;
    std::int32_t sp;
    std::int16_t appearance;
    bool moves;
    int dest_dx;
    int dest_dy;
    std::uint8_t action;
  };
  // Offsets are in tiles, with north as negative y. "W and D" expects 130 + 2 = 132 and 230 - 2 =
  // 228, so a diagonal step covers the full two tiles on both axes. The action is 0 for standing,
  // 1 for a walk and 2 for a run.
  const Case cases[] = {
      {"W alone goes north", {kKeyW}, true, false, 30, 1, true, 0, -2, 1},
      {"D alone goes east", {kKeyD}, true, false, 30, 1, true, 2, 0, 1},
      {"W and D go north-east", {kKeyW, kKeyD}, true, false, 30, 1, true, 2, -2, 1},
      {"S and A go south-west", {kKeyS, kKeyA}, true, false, 30, 1, true, -2, 2, 1},
      {"W and S cancel out", {kKeyW, kKeyS}, true, false, 30, 1, false, 0, 0, 0},
      {"W, S and D leave east", {kKeyW, kKeyS, kKeyD}, true, false, 30, 1, true, 2, 0, 1},
      {"Shift runs", {kKeyA, kShift}, true, false, 30, 1, true, -2, 0, 2},
      {"the running setting runs", {kKeyS}, true, true, 30, 1, true, 0, 2, 2},
      {"no stamina walks", {kKeyS, kShift}, true, false, 0, 1, true, 0, 2, 1},
      {"a shape that cannot run walks", {kKeyS, kShift}, true, false, 30, 7, true, 0, 2, 1},
      {"the setting off", {kKeyW}, false, false, 30, 1, false, 0, 0, 0},
      {"Ctrl held", {kKeyW, kCtrl}, true, false, 30, 1, false, 0, 0, 0},
      {"Alt held", {kKeyW, kAlt}, true, false, 30, 1, false, 0, 0, 0},
      {"no key", {}, true, false, 30, 1, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigManager::get().display.wasdMove = c.wasd_setting;
    ConfigManager::get().display.runningMode = c.running_setting;
    game.player->sp = c.sp;
    game.player->appearance_type = c.appearance;
    stand_still();
    hold(c.keys);
    frame();
    EXPECT_EQ(game.is_moving_by_keys(), c.moves);
    EXPECT_EQ(game.player->dest_x, kMeX + c.dest_dx);
    EXPECT_EQ(game.player->dest_y, kMeY + c.dest_dy);
    EXPECT_EQ(game.player->action, c.action);
    let_go(c.keys);
    // The flag is read after one more update, in which the screen finds no movement key held.
    frame();
    EXPECT_FALSE(game.is_moving_by_keys()) << "keys let go";
  }
}

// On a turned 3D view the keys walk the way the screen shows: with the view
// turned a quarter (north shown to the right), W heads west.
TEST_F(KeyboardMovement, KeysFollowTheTurnedView) {
  struct Case {
    const char* name;
    bool view_on;
    float yaw;
    std::vector<int> keys;
    int dest_dx;
    int dest_dy;
  };
  // With a yaw of 90, W's step (0, -2) becomes (-2, 0) and D's step (2, 0) becomes (0, -2); W and
  // D together add up to (-2, -2). The last row keeps the yaw at 90 with the view off, which shows
  // that the angle alone turns nothing.
  const Case cases[] = {
      {"W with a quarter turn goes west", true, 90.0f, {kKeyW}, -2, 0},
      {"D with a quarter turn goes north", true, 90.0f, {kKeyD}, 0, -2},
      {"W with the turn the other way goes east", true, -90.0f, {kKeyW}, 2, 0},
      {"W with a half turn goes south", true, 180.0f, {kKeyW}, 0, 2},
      {"W and D with a quarter turn go north-west", true, 90.0f, {kKeyW, kKeyD}, -2, -2},
      {"the view off keeps W north", false, 90.0f, {kKeyW}, 0, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map3d::set_view_active(c.view_on);
    map3d::view_state().yaw = c.yaw;
    stand_still();
    hold(c.keys);
    frame();
    EXPECT_TRUE(game.is_moving_by_keys());
    EXPECT_EQ(game.player->dest_x, kMeX + c.dest_dx);
    EXPECT_EQ(game.player->dest_y, kMeY + c.dest_dy);
    let_go(c.keys);
    frame();
  }
  map3d::set_view_active(false);
}

TEST_F(KeyboardMovement, TypingInATextBoxMovesNothing) {
  stand_still();
  std::string typed;
  // The box is bound to the local string, so it has to be closed before `typed` goes out of scope.
  text_input_manager::instance().start_input(10, 10, 20, typed);
  hold({kKeyW});
  frame();
  EXPECT_FALSE(game.is_moving_by_keys());
  EXPECT_EQ(game.player->dest_y, kMeY) << "the player stays";
  text_input_manager::end_input();
  // No new key-down is fed here. W is still down from before, so walking follows the held state
  // and not the moment of the press.
  frame();
  EXPECT_TRUE(game.is_moving_by_keys()) << "the box closed, the held key walks";
}

// A person uses the talent while walking by keys: a click on the classic
// bar's talent button (press, then release on the next frame) or a tap of the
// talent key, as the screen's frames and key events see them.
TEST_F(KeyboardMovement, TalentRefusedWhileThePlayerMovesByKeys) {
  ConfigManager::get().set_hud_style(0);
  game.talent_id = 3;
  // The talent must be available, or the standing rows would fail for a reason that has nothing to
  // do with movement.
  game.ascended_talent = 1;
  KeyBindings::get().set_binding(kTalentAction, {kKeyT, false, false, false});
  DialogManager* windows = get_dialog_manager();
  ASSERT_NE(windows, nullptr);
  ASSERT_TRUE(windows->is_enabled(dialog_id::kHudPanel));
  // The point lies 340 to the right of the bar's left edge and at y = 580. If the bar's layout
  // changes, the click misses the button and the standing row loses its click sound.
  const int button_x = qm::hud::classic_bar_left() + 340;
  const int button_y = 600 - 20;
  struct Case {
    const char* name;
    bool hotkey;
    bool walking_by_keys;
  };
  const Case cases[] = {
      {"the button while walking north with W", false, true},
      {"the button while standing", false, false},
      {"the key while walking north with W", true, true},
      {"the key while standing", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    stand_still();
    if (c.walking_by_keys) hold({kKeyW});
    // This frame sets the moving-by-keys state before the button or the key is used; the refusal
    // depends on it.
    frame();
    if (c.hotkey) {
      // A fresh input frame makes T a new press. The key goes into the input before on_key_down()
      // is called, so the handler finds it already down.
      input()->begin_frame();
      input()->feed_key_down(kKeyT);
      screen->on_key_down(kKeyT);
      input()->feed_key_up(kKeyT);
      screen->on_key_up(kKeyT);
    } else {
      input()->feed_mouse_position(button_x, button_y);
      input()->feed_mouse_down(0);
      frame();
      input()->feed_mouse_up(0);
      frame();
      EXPECT_EQ(click_sounds(), c.walking_by_keys ? 0 : 1) << "the click sound comes with the use";
    }
    // Comparing with the flag covers both directions: the refusal must appear while walking and
    // must be absent while standing.
    EXPECT_EQ(event_line("Stop running before using the talent."), c.walking_by_keys);
    let_go({kKeyW});
    frame();
  }
  // The bindings are shared by the whole process, so T would otherwise stay on the talent action
  // for later tests.
  KeyBindings::get().reset_all();
}

}  // namespace
