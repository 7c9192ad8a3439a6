// The storm rock as the generator writes it: where the effects read it, and
// seamless, since they repeat it across long cracks and bolts.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>

#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_storm_rock.h"

namespace {

namespace gen = qm::dev_world;

int difference(const sf::Color& a, const sf::Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(StormRockArt, OpaqueVariedAndSeamlessBothWays) {
  qm::test::TempDir dir;
  gen::write_storm_rock(dir.path());
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((dir.path() / "sprites/effects/storm_rock.png").string()));
  const unsigned n = gen::kStormRockSide;
  ASSERT_EQ(image.getSize(), sf::Vector2u(n, n));
  int lowest = 255 * 3;
  int highest = 0;
  int inner_step = 0;  // the largest step between neighbours inside
  int wrap_step = 0;   // and across the edges
  for (unsigned y = 0; y < n; ++y) {
    for (unsigned x = 0; x < n; ++x) {
      const sf::Color c = image.getPixel(x, y);
      ASSERT_EQ(c.a, 255) << x << "," << y;
      lowest = std::min(lowest, c.r + c.g + c.b);
      highest = std::max(highest, c.r + c.g + c.b);
      if (x + 1 < n) inner_step = std::max(inner_step, difference(c, image.getPixel(x + 1, y)));
      if (y + 1 < n) inner_step = std::max(inner_step, difference(c, image.getPixel(x, y + 1)));
    }
    wrap_step = std::max(wrap_step, difference(image.getPixel(n - 1, y), image.getPixel(0, y)));
    wrap_step = std::max(wrap_step, difference(image.getPixel(y, n - 1), image.getPixel(y, 0)));
  }
  EXPECT_GT(highest - lowest, 120);
  EXPECT_LE(wrap_step, inner_step);
}

}  // namespace
