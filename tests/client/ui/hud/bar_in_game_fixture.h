// The hotbar as the running game has it: bar art on disk (see
// button_bar_art.h for its screen geometry), the "New" HUD style, a recording
// renderer and the game screen made current for "Tester" with ten full-size
// slots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/recording_backend.h"
#include "tests/support/player_hand.h"

namespace qm::test {

class BarInGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_input()->set_active(true);
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    write_bar_art(folder, true);
    ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
    ConfigManager::get().set_hud_style(2);
    ASSERT_TRUE(renderer.ok());
    game.renderer = qm::shared::render::get_renderer();
    game.m_character_name = "Tester";
    qm::hud::reset_hotbar_layout();
    mouse_cursor::clear_selection();
    mouse_cursor::set_press_state(0);
    make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(game.player, nullptr);
    qm::hud::hotbar_layout("Tester");
    qm::hud::set_hotbar_small(false);
    qm::hud::set_hotbar_slot_count(10);
  }
  void TearDown() override {
    GameModeManager::instance().reset();
    qm::hud::reset_hotbar_layout();
    mouse_cursor::clear_selection();
    mouse_cursor::set_press_state(0);
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
    // The bar sets the reserve as it draws; later tests start from the default.
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }

  // One frame of the game screen: the HUD panel opens the bar, the bar draws.
  void render() { get_game_screen()->on_render(); }

  // One frame's input with the left button as the player's hand has it.
  void hand(int x, int y, bool left) { hand_step(game, x, y, left); }

  // The first row from the top where the bar's art, its slots or buttons
  // take a point between `left` and `right`; the screen's height if none.
  static int bar_top_between(int left, int right) {
    const qm::hud::ButtonBarHost& host = qm::hud::button_bar_host();
    if (!qm::hud::bar_active(host)) return 600;
    const qm::hud::BarPlacement place = qm::hud::place_bar(host);
    for (int y = 300; y < 600; ++y) {
      for (int x = left; x < right; ++x) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        if (qm::hud::bar_frame_hit(place, fx, fy) || qm::hud::bar_hit_test(host, place, fx, fy).kind != qm::hud::kBarNothing) {
          return y;
        }
      }
    }
    return 600;
  }

  static int slot_x(int i) { return 350 + 25 * i + 10; }
  static constexpr int kSlotY = 560;

  SettingsHome home;
  BarArtFolder folder;
  std::shared_ptr<CallRecord> record = std::make_shared<CallRecord>();
  RecordingRendererScope renderer{record};
  TestGame game;
  std::int64_t now = 100000;
};

}  // namespace qm::test
