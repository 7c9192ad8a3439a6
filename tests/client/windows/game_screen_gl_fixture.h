// The game as the program starts it, with the game screen current and the
// real renderer, for window tests under Xvfb. A test adds its own art and
// state on top; `settings_display` extends the display settings. A window
// can be drawn alone and its pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace qm::test {

// A white ring `thickness` pixels wide inscribed in the size x size square
// whose top left is (left, 0).
inline void paint_white_ring(sf::Image& image, int left, int size, float thickness) {
  const float c = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c;
      const float dy = static_cast<float>(y) + 0.5f - c;
      const float d = dx * dx + dy * dy;
      if (d <= c * c && d >= (c - thickness) * (c - thickness))
        image.setPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(y), sf::Color::White);
    }
  }
}

// Within `tolerance` on each of red, green and blue; alpha is not compared.
inline bool colour_near(const sf::Color& got, const sf::Color& want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

class GameScreenGl : public ::testing::Test {
 protected:
  void start_game(const std::string& settings_display = "") {
    qm::shared::set_time_ms_source([this] { return now; });
    home.write_settings(R"({"window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": true, "captureMouse": false)" +
                        settings_display + "}}");
    game.set_window(qm::shared::render::create_window());
    ASSERT_TRUE(game.initialize());
    ASSERT_TRUE(qm::shared::render::open_window());
    ASSERT_TRUE(game.on_start());
    renderer = qm::shared::render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(game.player, nullptr);
    // Entry connects to the game's fixed port, which another program on the
    // machine may serve: its answer would put the waiting overlay over the
    // screen and hold back the typing and clicks of the test.
    game.m_game_socket.reset();
  }
  void stop_game() {
    GameModeManager::instance().reset();
    game.on_uninitialize();
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  // One window drawn alone over black with the mouse at (mx, my), read back.
  sf::Image shot_of(IDialogBox& window, int mx, int my) {
    return shot_drawing(mx, my, [&] { window.on_draw(); });
  }
  // What `draw` puts over black with the mouse at (mx, my), read back.
  sf::Image shot_drawing(int mx, int my, const std::function<void()>& draw) {
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    input->begin_frame();
    input->feed_mouse_position(mx, my);
    renderer->begin_frame();
    const qm::shared::render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    draw();
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // The centre of a logical pixel of such a picture.
  static sf::Color pixel_at(const sf::Image& image, int x, int y) {
    const int scale = static_cast<int>(image.getSize().x) / 800;
    return image.getPixel(static_cast<unsigned>(x * scale + scale / 2), static_cast<unsigned>(y * scale + scale / 2));
  }

  std::int64_t now = 100000;
  SettingsHome home;
  TestGame game;
  qm::shared::render::SFMLRenderer* renderer = nullptr;
};

// The game started afresh for each test, with the process statics reset
// before and after.
class FreshGameScreenGl : public GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
  }
  void TearDown() override {
    qm::shared::reset_process_statics();
    stop_game();
  }
};

}  // namespace qm::test
