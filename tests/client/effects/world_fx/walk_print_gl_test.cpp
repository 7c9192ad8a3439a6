// One footprint drawn on the flat map: two triangles in the warm tint, added
// onto what is below.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cmath>

#include "client/effects/world_fx/walk_path_prints.h"

namespace {

// Draws one print from a plain white texture onto a dark target, reads the pixels back, and checks
// the tint function by itself at both ends of its range. With white as the source, whatever the
// centre pixel gains is the tint times the intensity.
TEST(WalkPrintGl, APrintIsDrawnTintedAndAdded) {
  sf::Image white;
  white.create(8, 8, sf::Color::White);
  sf::Texture texture;
  ASSERT_TRUE(texture.loadFromImage(white));
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(64, 64));
  const sf::Color below(20, 20, 20, 255);
  target.clear(below);
  const float f = 0.5f;
  WalkPath::draw_print(target, nullptr, texture, {1000.0f, 1000.0f}, {32.0f, 32.0f}, {8.0f, 0.0f},
                       {0.0f, 8.0f}, f);
  target.display();
  const sf::Image shot = target.getTexture().copyToImage();
  // Red at 0.5 gives 20 + 128 = 148; the tolerance of 2 absorbs rounding on the way through the
  // target.
  const auto expect = [&](float channel, int got, int base) {
    EXPECT_NEAR(got, base + std::lround(channel * 255.0f), 2);
  };
  const sf::Color centre = shot.getPixel(32, 32);
  expect(f, centre.r, below.r);
  expect(0.9490196f * f, centre.g, below.g);
  expect(0.8627451f * f, centre.b, below.b);
  // Outside the two half-axes nothing is drawn.
  EXPECT_EQ(shot.getPixel(45, 32), below);
  EXPECT_EQ(shot.getPixel(32, 45), below);
}

TEST(WalkPrintGl, TheTintFollowsTheIntensity) {
  EXPECT_EQ(WalkPath::print_colour(1.0f), sf::Color(255, 242, 220, 255));
  // Under additive drawing, black leaves the ground unchanged.
  EXPECT_EQ(WalkPath::print_colour(0.0f), sf::Color(0, 0, 0, 255));
}

}  // namespace
