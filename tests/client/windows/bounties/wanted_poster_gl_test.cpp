// The poster kit on the program's own renderer (Xvfb): the sepia toning of
// a grey texel and of a portrait, the same portrait unshaded without
// shaders, the glow's centre and edge in a canvas, real canvas sizes.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cstdlib>

#include "client/base/static_reset.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/bounties/wanted_entry.h"
#include "client/windows/bounties/wanted_poster.h"
#include "client/windows/bounties/wanted_poster_kit.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

std::string show(const sf::Color& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

bool near(const sf::Color& got, const sf::Color& want, int tolerance = 6) {
  return qm::test::colour_near(got, want, tolerance);
}

class WantedPosterGl : public qm::test::FreshGameScreenGl {
 protected:
  sf::RenderTarget* target() { return get_current_target(game); }
  // A portrait without a figure: only the glow, at (100, 100), 100 x 200.
  sf::Image portrait_shot() {
    const WantedEntry entry = empty_wanted_entry();
    return shot_drawing(0, 0, [&] { draw_wanted_portrait(game, 0, entry, 100, 100, 100, 200, 0, 0, 0); });
  }
};

TEST_F(WantedPosterGl, SepiaTonesAGreyTexelWarmAndNoShadersLeaveItGrey) {
  sf::Shader* sepia = wanted_sepia_shader();
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this display";
  ASSERT_NE(sepia, nullptr);
  sf::RenderTexture grey;
  ASSERT_TRUE(grey.create(8, 8));
  grey.clear(sf::Color(128, 128, 128));
  grey.display();
  const sf::Image shaded = shot_drawing(0, 0, [&] {
    sf::Sprite sprite(grey.getTexture());
    sprite.setPosition(100, 100);
    sprite.setScale(4, 4);
    sf::RenderStates states;
    states.shader = wanted_sepia_shader();
    target()->draw(sprite, states);
  });
  const sf::Color c = pixel_at(shaded, 110, 110);
  EXPECT_GT(c.r, c.g) << show(c);
  EXPECT_GT(c.g, c.b) << show(c);

  wanted_kit_test::force_no_shaders(true);
  EXPECT_EQ(wanted_sepia_shader(), nullptr);
  const sf::Image plain = shot_drawing(0, 0, [&] {
    sf::Sprite sprite(grey.getTexture());
    sprite.setPosition(100, 100);
    sprite.setScale(4, 4);
    sf::RenderStates states;
    states.shader = wanted_sepia_shader();
    target()->draw(sprite, states);
  });
  EXPECT_TRUE(near(pixel_at(plain, 110, 110), sf::Color(128, 128, 128), 2)) << show(pixel_at(plain, 110, 110));
  wanted_kit_test::force_no_shaders(false);
}

TEST_F(WantedPosterGl, PortraitsGoThroughSepiaAndUnshadedWithoutShaders) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this display";
  // The glow's centre 0xEFE1C0 through the sepia matrix, clamped.
  const sf::Color toned = pixel_at(portrait_shot(), 150, 240);
  EXPECT_TRUE(near(toned, sf::Color(255, 255, 210), 8)) << show(toned);

  wanted_kit_test::force_no_shaders(true);
  const sf::Color plain = pixel_at(portrait_shot(), 150, 240);
  EXPECT_TRUE(near(plain, sf::Color(239, 225, 192), 8)) << show(plain);
  const sf::Color frame = pixel_at(portrait_shot(), 100, 200);
  EXPECT_TRUE(near(frame, sf::Color(0x6D, 0x56, 0x34), 8)) << "the frame's left edge: " << show(frame);
}

TEST_F(WantedPosterGl, TheGlowIsBrightestAtItsCentreAndFadesToTheEdgeColour) {
  sf::RenderTexture* canvas = wanted_poster_canvas(3, 100, 100, 1.0f);
  ASSERT_NE(canvas, nullptr);
  canvas->clear(sf::Color::Transparent);
  draw_radial_glow(canvas, 100, 100, 0xFFFF0000, 0xFF0000FF);
  canvas->display();
  const sf::Image image = canvas->getTexture().copyToImage();
  EXPECT_TRUE(near(image.getPixel(50, 70), sf::Color(255, 0, 0), 12)) << show(image.getPixel(50, 70));
  // The glow's rim lies just beyond the corners: they are nearly edge colour.
  EXPECT_TRUE(near(image.getPixel(1, 1), sf::Color(0, 0, 255), 40)) << show(image.getPixel(1, 1));
  EXPECT_GT(image.getPixel(50, 70).r, image.getPixel(50, 20).r) << "fading away from the centre";
}

TEST_F(WantedPosterGl, CanvasesMatchThePixelScaleAndAreKeptWhileItHolds) {
  sf::RenderTexture* first = wanted_poster_canvas(kWantedDetailSlot, 169, 299, 2.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getSize(), sf::Vector2u(338, 598));
  EXPECT_EQ(wanted_poster_canvas(kWantedDetailSlot, 169, 299, 2.0f), first);
  sf::RenderTexture* smaller = wanted_poster_canvas(kWantedDetailSlot, 169, 299, 1.5f);
  ASSERT_NE(smaller, nullptr);
  EXPECT_EQ(smaller->getSize(), sf::Vector2u(254, 449));
  float scale = 0.0f;
  ASSERT_NE(render_target_scale(game, scale), nullptr);
  EXPECT_GE(scale, 1.0f);
}

TEST_F(WantedPosterGl, StarsAreFilledAtTheirCentres) {
  const sf::Image image = shot_drawing(0, 0, [&] { draw_star(target(), 200, 200, 20, 0xFF00FF00); });
  EXPECT_TRUE(near(pixel_at(image, 200, 200), sf::Color(0, 255, 0)));
  EXPECT_TRUE(near(pixel_at(image, 200, 183), sf::Color(0, 255, 0))) << "the upper point";
  EXPECT_TRUE(near(pixel_at(image, 186, 186), sf::Color(0, 0, 0))) << "between two points";
}

}  // namespace
