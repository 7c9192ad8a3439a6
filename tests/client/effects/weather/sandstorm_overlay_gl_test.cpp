// The sandstorm overlay under a real OpenGL context (Xvfb): its textures are
// built once and its passes land in the renderer's current target.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <string>

#include "client/effects/weather/sandstorm_overlay.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

const sf::Color kBackground(20, 20, 60, 255);

class SandstormOverlayGl : public ::testing::Test {
 protected:
  void SetUp() override {
    render::get_screen_layout() = render::ScreenLayout{};
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(target.create(800, 600));
    target.clear(kBackground);
  }
  void TearDown() override {
    reset_sandstorm_overlay();
    render::destroy_renderer();
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
  sf::RenderTexture target;
};

TEST_F(SandstormOverlayGl, WarmsTheWholeScreenOnceTheStormRises) {
  // The storm rises on the back buffer; one frame then goes to the target.
  for (std::uint32_t now = 1000; now < 9000; now += 100) {
    draw_sandstorm_overlay(renderer, true, false, 0, 0, now);
  }
  ASSERT_TRUE(sandstorm_overlay().textures_tried);
  ASSERT_TRUE(sandstorm_overlay().textures_ok);
  EXPECT_GT(sandstorm_overlay().gust_clock, 7.8f);
  renderer->push_render_target(&target);
  draw_sandstorm_overlay(renderer, true, false, 0, 0, 9000);
  renderer->pop_render_target();
  EXPECT_NEAR(sandstorm_overlay().intensity, 1.0f, 1e-4f);
  target.display();
  const sf::Image image = target.getTexture().copyToImage();
  // Every corner and the middle turned from the blue background toward sand.
  for (const auto& p : {sf::Vector2u(2, 2), sf::Vector2u(797, 2), sf::Vector2u(400, 300),
                        sf::Vector2u(2, 597), sf::Vector2u(797, 597)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    const sf::Color c = image.getPixel(p.x, p.y);
    EXPECT_GT(c.r, kBackground.r);
    EXPECT_LT(c.b, 60);
  }
  // The corners carry the vignette: more sand there than in the middle.
  EXPECT_GT(image.getPixel(2, 2).r, image.getPixel(400, 300).r);
}

TEST_F(SandstormOverlayGl, DrawsNothingWhileCalm) {
  renderer->push_render_target(&target);
  for (std::uint32_t now = 1000; now <= 2000; now += 100) {
    draw_sandstorm_overlay(renderer, false, false, 0, 0, now);
  }
  renderer->pop_render_target();
  EXPECT_FALSE(sandstorm_overlay().textures_tried);
  target.display();
  EXPECT_EQ(target.getTexture().copyToImage().getPixel(400, 300), kBackground);
}

}  // namespace
