// The darkness buffer through a real renderer (Xvfb): multiplied over a white
// scene, a dungeon keeps its base colour in the far corners and full light
// around the player.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdlib>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/scene_lighting.h"
#include "client/render/sfml_renderer.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::SFMLRenderer;

// Runs the lighting pass on real textures with the clock held still, and reads the result back as
// pixels.
class SceneLightingGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([] { return std::int64_t{50000}; });
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    game.renderer = renderer.get();
  }
  void TearDown() override {
    // Cleared before the members go: `renderer` is destroyed ahead of `game`, which only borrows
    // it.
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::unique_ptr<SFMLRenderer> renderer;
};

TEST_F(SceneLightingGl, ADungeonsFarCornerKeepsTheBaseColourOfAWhiteScene) {
  renderer->begin_frame();
  const int w = renderer->logical_width();
  const int h = renderer->logical_height();
  // White makes the multiplication readable: 255 * 38 / 255 = 38, so the corner pixels show the
  // darkness colour itself.
  const RgbaColor white{255, 255, 255, 255};
  renderer->fill_rect(0, 0, w, h, &white);
  game.map_key = "deathzone";
  draw_scene_lighting(&game);
  renderer->back_buffer()->display();
  const sf::Image image = renderer->back_buffer()->getTexture().copyToImage();
  const sf::Vector2u size = image.getSize();
  // The corners are taken one pixel in from the edges. They use the real texture size, so the test
  // doesn't depend on the render scale.
  for (const sf::Vector2u corner :
       {sf::Vector2u{1, 1}, sf::Vector2u{size.x - 2, 1}, sf::Vector2u{1, size.y - 2},
        sf::Vector2u{size.x - 2, size.y - 2}}) {
    const sf::Color c = image.getPixel(corner.x, corner.y);
    // The expected 38, 38, 45 is the far colour that the DarknessBase test finds for profile row
    // 1. The tolerance of 2 allows for rounding and scaling.
    EXPECT_LE(std::abs(c.r - 38), 2) << corner.x << "," << corner.y;
    EXPECT_LE(std::abs(c.g - 38), 2) << corner.x << "," << corner.y;
    EXPECT_LE(std::abs(c.b - 45), 2) << corner.x << "," << corner.y;
  }
  const sf::Color centre = image.getPixel(size.x / 2, size.y / 2);
  // At the player the buffer is close to 255, so white must come through almost unchanged.
  EXPECT_GE(centre.r, 250);
  EXPECT_GE(centre.b, 250);
}

}  // namespace
