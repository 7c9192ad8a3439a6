// The white disc as the generator writes it: where the store and the
// profile card read it, white throughout so a tint colours it exactly, and
// round to its edge.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cmath>

#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_shop_disc.h"

namespace {

namespace gen = qm::dev_world;

TEST(ShopDiscArt, AWhiteDiscFillingItsSquareOnTransparency) {
  qm::test::TempDir dir;
  gen::write_shop_disc(dir.path());
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((dir.path() / "sprites/effects/shop_disc.png").string()));
  const unsigned n = gen::kShopDiscSide;
  ASSERT_EQ(image.getSize(), sf::Vector2u(n, n));
  const float centre = n / 2.0f;
  for (unsigned y = 0; y < n; ++y) {
    for (unsigned x = 0; x < n; ++x) {
      const sf::Color c = image.getPixel(x, y);
      const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      if (c.a > 0) {
        ASSERT_EQ(c, sf::Color(255, 255, 255, c.a)) << x << "," << y;
      }
      if (d < centre - 2.0f) {
        ASSERT_EQ(c.a, 255) << "inside at " << x << "," << y;
      }
      if (d > centre) {
        ASSERT_EQ(c.a, 0) << "outside at " << x << "," << y;
      }
    }
  }
  // The rim reaches the square's edge midpoints: the disc fills its square.
  EXPECT_GT(image.getPixel(0, n / 2).a, 0);
  EXPECT_GT(image.getPixel(n / 2, n - 1).a, 0);
}

}  // namespace
