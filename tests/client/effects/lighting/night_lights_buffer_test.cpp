// The night composite's picture of the light list is rebuilt only when the
// list changed, and the old lights' boxes are cleared first.
#include "client/effects/lighting/night_lights_buffer.h"

#include <gtest/gtest.h>

namespace {

WorldLight light(int x, int y, int radius, int strength) {
  WorldLight l;
  l.x = x;
  l.y = y;
  l.radius = radius;
  l.strength = strength;
  l.red = 200;
  l.green = 150;
  l.blue = 100;
  return l;
}

// A pixel counts as lit when any of its four bytes is non-zero, so a cleared box has to be zero in
// alpha as well as in colour to bring this back to 0.
std::size_t lit_pixels(const NightLightsBuffer& b) {
  std::size_t n = 0;
  for (int i = 0; i < NightLightsBuffer::kWidth * NightLightsBuffer::kHeight; ++i) {
    const std::uint8_t* p = b.pixels() + i * 4;
    n += (p[0] | p[1] | p[2] | p[3]) != 0 ? 1 : 0;
  }
  return n;
}

// The return value of update() tells whether the picture was redrawn. The second list is equal by
// value, and that alone has to be enough to skip the work.
TEST(NightLightsBuffer, IdenticalListsAreDrawnOnce) {
  NightLightsBuffer buffer;
  const std::vector<WorldLight> lights{light(100, 100, 60, 100), light(500, 300, 90, 50)};
  EXPECT_TRUE(buffer.update(lights));
  EXPECT_GT(lit_pixels(buffer), 0u);
  EXPECT_FALSE(buffer.update(lights));
  std::vector<WorldLight> moved = lights;
  moved[1].vertical_scale = 0.5f;  // a float field alone counts
  EXPECT_TRUE(buffer.update(moved));
  EXPECT_FALSE(buffer.update(moved));
}

TEST(NightLightsBuffer, NoLightsAfterLightsClearsTheOldBoxes) {
  NightLightsBuffer buffer;
  buffer.update({light(100, 100, 60, 100), light(790, 590, 300, 100)});
  ASSERT_GT(lit_pixels(buffer), 0u);
  EXPECT_TRUE(buffer.update({}));
  EXPECT_EQ(lit_pixels(buffer), 0u);
  EXPECT_TRUE(buffer.last_lights().empty());
}

TEST(NightLightsBuffer, AMovedLightLeavesNothingBehind) {
  NightLightsBuffer buffer;
  buffer.update({light(100, 100, 60, 100)});
  const std::size_t one = lit_pixels(buffer);
  buffer.update({light(600, 400, 60, 100)});
  // Both lights share radius and strength, and their boxes are far apart (x up to 160 against x
  // from 540). Pixels left over from the first would push the count towards twice `one`.
  EXPECT_EQ(lit_pixels(buffer), one);
  EXPECT_EQ(buffer.pixels()[(50 * NightLightsBuffer::kWidth + 50) * 4], 0);
}

}  // namespace
