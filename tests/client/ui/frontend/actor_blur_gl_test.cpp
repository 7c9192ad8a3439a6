/*
 * Checks the blurred drawing of background creatures on a real render target, reading the finished
 * pixels back as an image. Some tests call draw_blurred_sprite directly, while others go through
 * draw_background_actors with a recording host to see which drawing path is taken. The blur
 * canvases outlive a single call, so the fixture resets them around every test. Tests that need
 * shaders skip themselves where the display has none.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include "client/ui/frontend/actor_blur.h"
#include "client/ui/frontend/background_actors_draw.h"
#include "tests/client/ui/frontend/background_actor_host.h"

namespace {

class ActorBlurGl : public ::testing::Test {
 protected:
  // The canvases are reset before the target is created, so a test starts with none left from an
  // earlier one. The transparent clear matters because the tests read alpha as the amount of
  // cover.
  void SetUp() override {
    reset_blur_canvases_for_test();
    ASSERT_TRUE(target_.create(200, 200));
    target_.clear(sf::Color::Transparent);
  }
  void TearDown() override { reset_blur_canvases_for_test(); }

  // display() has to come before the copy: SFML updates a render texture's readable texture there,
  // and without it the image could lack the latest draws.
  sf::Image shot() {
    target_.display();
    return target_.getTexture().copyToImage();
  }

  // An 8 x 8 white square with its corner at the given point.
  static void paint(sf::RenderTarget& canvas, float x, float y) {
    sf::RectangleShape square({8.f, 8.f});
    square.setPosition(x, y);
    square.setFillColor(sf::Color::White);
    canvas.draw(square);
  }

  sf::RenderTexture target_;
};

TEST_F(ActorBlurGl, BlurSpreadsTheSpriteAndFades) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  ASSERT_NE(get_blur_canvases(target_), nullptr);
  EXPECT_EQ(blur_canvas_scale(*get_blur_canvases(target_)), 1);
  const BlurSpriteFrame frame{8, 8, 0, 0};
  // The first square covers pixels 50 to 57 on both axes, so 53 is well inside, 49 is one pixel
  // outside and 43 is seven pixels outside.
  ASSERT_TRUE(draw_blurred_sprite(&target_, frame, paint, 50.f, 50.f, 1.f));
  ASSERT_TRUE(draw_blurred_sprite(&target_, frame, paint, 120.f, 50.f, 0.5f));
  const sf::Image image = shot();
  // Inside stays nearly solid; just outside the edge the blur leaves some
  // cover where a sharp draw leaves none; far away nothing.
  EXPECT_GT(image.getPixel(53, 53).a, 200);
  const int edge = image.getPixel(49, 53).a;
  EXPECT_GT(edge, 10);
  EXPECT_LT(edge, 200);
  EXPECT_GT(image.getPixel(53, 49).a, 10);
  EXPECT_EQ(image.getPixel(43, 53).a, 0);
  EXPECT_EQ(image.getPixel(53, 43).a, 0);
  // The half-faded copy.
  EXPECT_NEAR(image.getPixel(123, 53).a, 128, 24);
  // Over transparent black, white at half opacity leaves about 128 in red as well as in alpha.
  // Applying the opacity twice to the colour would leave about 64 and fail here.
  EXPECT_NEAR(image.getPixel(123, 53).r, 128, 24);
}

// A frame of zero width counts as handled: the call returns true, so no sharp fallback is asked
// for, and the painter is not run.
TEST_F(ActorBlurGl, EmptyFrameDrawsNothing) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  int calls = 0;
  EXPECT_TRUE(draw_blurred_sprite(&target_, {0, 8, 0, 0},
                                  [&calls](sf::RenderTarget&, float, float) { ++calls; }, 5.f, 5.f,
                                  1.f));
  EXPECT_EQ(calls, 0);
}

// With shaders off the blurred draw returns false before it paints or creates canvases. That
// result sends draw_background_actors to the host's draw_plain, which is counted even at opacity 0
// in the first frame.
TEST_F(ActorBlurGl, WithoutShadersCreaturesStaySharp) {
  set_blur_shaders_available_for_test(false);
  int calls = 0;
  EXPECT_FALSE(draw_blurred_sprite(&target_, {8, 8, 0, 0},
                                   [&calls](sf::RenderTarget&, float, float) { ++calls; }, 5.f,
                                   5.f, 1.f));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(get_blur_canvases(target_), nullptr);
  EXPECT_EQ(shot().getPixel(8, 8).a, 0);

  SpawnTable table;
  table["field"].npcs.push_back({20, 1, 0, 5, {{45, 45}}});
  ActorScene scene;
  qm::test::ActorTestMap host;
  host.target = &target_;
  draw_background_actors(scene, table, host, "field", 50, 50, 1000);
  EXPECT_EQ(host.sharp_draws, 1);
  EXPECT_EQ(host.canvas_draws, 0);
}

TEST_F(ActorBlurGl, WithShadersTheHostDrawsIntoTheCanvas) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  SpawnTable table;
  table["field"].npcs.push_back({20, 1, 0, 5, {{45, 45}}});
  ActorScene scene;
  qm::test::ActorTestMap host;
  host.target = &target_;
  host.paint = paint;
  host.size = {8, 8, 4, 4};
  // The actor's tile starts at 45 * 32 = 1440, so an origin of 1340 puts its point at pixel 100.
  // The square then covers 100 to 107, and 104 is inside it.
  host.depth.origin_x = 45 * 32 - 100;
  host.depth.origin_y = 45 * 32 - 100;
  draw_background_actors(scene, table, host, "field", 50, 50, 1000);
  // The first call populated the scene at 1000, so 700 ms later the fade is complete and this draw
  // is opaque.
  draw_background_actors(scene, table, host, "field", 50, 50, 1700);
  EXPECT_EQ(host.sharp_draws, 0);
  EXPECT_EQ(host.canvas_draws, 2);
  // The canvas copy lands where the sharp draw would have put the sprite:
  // the square's corner on the actor's point. The first draw was faded out.
  const sf::Image image = shot();
  EXPECT_GT(image.getPixel(104, 104).a, 200);
  EXPECT_EQ(image.getPixel(92, 104).a, 0);
  EXPECT_EQ(image.getPixel(104, 92).a, 0);
}

}  // namespace
