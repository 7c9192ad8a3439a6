// The arena overlay in a whole frame of the game on the program's own
// renderer (Xvfb): a spectator's panel with the split toggle's icon as the
// saved direction has it, and nothing of it for a fighter.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <chrono>
#include <cstring>
#include <thread>

#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/spectator_view_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class ArenaOverlayGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
    ArenaRoomRecord& room = arena_state().room;
    room.phase = kArenaPhaseFighting;
    room.own_slot = kArenaSpectatorSlot;
    room.slot_count = 2;
    room.timer = 120;
    room.arena = 1;
    for (int i = 0; i < 2; ++i) {
      room.members[i].occupied = 1;
      room.members[i].alive = 1;
      room.members[i].team = static_cast<std::uint8_t>(i);
      room.members[i].health = 100;
      std::strcpy(room.members[i].name, i == 0 ? "Bram" : "Cato");
    }
    game.map_key = "fightzone9";
    get_game_screen()->observer_mode = 1;
  }
  void TearDown() override {
    qm::shared::reset_process_statics();
    stop_game();
  }
  // One frame as the program draws it, read back from the back buffer. The
  // renderer's frame limiter skips a frame that comes too soon after the
  // last, which would leave the last picture in place.
  sf::Image frame() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    qm::shared::render::get_input()->begin_frame();
    qm::shared::render::get_input()->feed_mouse_position(10, 300);
    game.render();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  static bool icon_coloured(const sf::Color& c) { return c.r > 120 && c.g > 110 && c.b > 100; }
};

TEST_F(ArenaOverlayGl, ASpectatorsFrameShowsThePanelWithTheSavedSplitDirection) {
  const SpectatorRect toggle = spectator_panel_layout(800, 600).split_toggle;
  const int bx = toggle.x + (toggle.width - 16) / 2;
  const int by = toggle.y + (toggle.height - 12) / 2;
  ConfigManager::get().set_arena_split_dir(0);
  sf::Image image = frame();
  const sf::Color frame_edge = pixel_at(image, 230, 516);
  EXPECT_NEAR(frame_edge.r, 46, 6) << "the panel's frame";
  EXPECT_NEAR(frame_edge.g, 50, 6);
  EXPECT_TRUE(icon_coloured(pixel_at(image, bx + 7, by + 3))) << "vertical bar";
  EXPECT_FALSE(icon_coloured(pixel_at(image, bx + 3, by + 5))) << "no horizontal bar";

  ConfigManager::get().set_arena_split_dir(1);
  image = frame();
  EXPECT_FALSE(icon_coloured(pixel_at(image, bx + 7, by + 3)));
  EXPECT_TRUE(icon_coloured(pixel_at(image, bx + 3, by + 5))) << "horizontal bar";
}

TEST_F(ArenaOverlayGl, AFighterGetsNoPanel) {
  arena_state().room.own_slot = 0;
  const sf::Image image = frame();
  const sf::Color c = pixel_at(image, 230, 516);
  EXPECT_FALSE(c.r == 46 && c.g == 50 && c.b == 52);
}

}  // namespace
