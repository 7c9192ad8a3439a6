// The death replay's drawing under a real OpenGL context (Xvfb): a frame of
// the clip fills the screen in its own colour between the letterbox bars, and
// just after the death a red flash lies over it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <memory>
#include <string>
#include <vector>

#include "client/media/death_replay_recorder.h"
#include "client/media/jpeg_image.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;
using qm::client::death_replay::clip;

// Blue dominates here and green in the background, so a sampled pixel tells the clip's picture,
// uncovered background and black bar apart.
const sf::Color kFrame(30, 60, 210);
const sf::Color kBackground(0, 120, 0);

// Encodes a 64 by 64 opaque square of one colour, four bytes a pixel; quality 90 is still lossy,
// so tests compare its colours with a tolerance.
std::shared_ptr<std::vector<std::uint8_t>> jpeg_in(sf::Color colour) {
  constexpr int kSide = 64;
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < kSide * kSide; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 255});
  return std::make_shared<std::vector<std::uint8_t>>(qm::client::media::encode_jpeg(rgba.data(), kSide, kSide, 90));
}

class DeathReplayDrawGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout is shared state, so it goes back to its defaults before the renderer is created.
    render::get_screen_layout() = render::ScreenLayout{};
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    game.renderer = render::get_renderer();
    replay.id = 900;
    // Both frames hold the same picture, so a cross-fade between them cannot shift the colour the
    // test samples.
    replay.frames = {{1000, jpeg_in(kFrame)}, {2000, jpeg_in(kFrame)}};
    replay.duration_ms = 1000;
    replay.death_ms = 500;
    replay.info_filled = true;
  }
  void TearDown() override {
    DeathReplayRecorder::restore_start_state();
    // Cleared before the renderer is destroyed, so the game never holds a dangling pointer.
    game.renderer = nullptr;
    render::destroy_renderer();
  }
  // Draws one replay frame at `t` milliseconds into the clip, with the opening finished (1.0), and
  // returns a copy of the pixels.
  sf::Image drawn_at(float t) {
    renderer->begin_frame();
    const render::RgbaColor background{kBackground.r, kBackground.g, kBackground.b, 255};
    renderer->fill_rect(0, 0, game.renderer->get_width(), game.renderer->get_height(), &background);
    DeathReplayRecorder::instance().draw_replay(game, replay, t, 0, 1.0f, {}, {}, false, false);
    // SFML needs display() before the texture is read, or the copy may miss what was just drawn.
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
  clip replay;
};

TEST_F(DeathReplayDrawGl, TheFrameFillsTheScreenBetweenTheBarsAndFlashesRedAtTheDeath) {
  const sf::Image before = drawn_at(100);
  const unsigned w = before.getSize().x;
  const unsigned h = before.getSize().y;
  const sf::Color middle = before.getPixel(w / 2, h / 2);
  EXPECT_NEAR(middle.r, kFrame.r, 8);
  EXPECT_NEAR(middle.g, kFrame.g, 8);
  EXPECT_NEAR(middle.b, kFrame.b, 8);
  // The bars: black over the frame at the top and the bottom edge.
  for (const sf::Vector2u p : {sf::Vector2u(5, 10), sf::Vector2u(5, h - 10), sf::Vector2u(w - 5, 50)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(before.getPixel(p.x, p.y), sf::Color::Black);
  }
  EXPECT_NEAR(before.getPixel(5, 60).b, kFrame.b, 8);  // just below the top bar

  // Ten milliseconds after the death the flash is near its full alpha of 90: red 200 at about
  // 87/255 lifts 30 to roughly 88, past the margin of 50. By 100 ms it would reach only about 75
  // and fail.
  const sf::Color flashed = drawn_at(510).getPixel(w / 2, h / 2);
  EXPECT_GT(flashed.r, middle.r + 50);
  EXPECT_LT(flashed.b, middle.b - 50);
}

}  // namespace
