// The game master's crest as the generator writes it: where the notices read
// it, at the size their source rectangle takes, a picture on transparency.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_gm.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace gen = qm::dev_world;

TEST(GmLogoArt, ACrestOfTheNoticesSourceSizeOnTransparency) {
  qm::test::TempDir dir;
  gen::write_gm_logo(dir.path());
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((dir.path() / "sprites/effects/gm_logo.png").string()));
  ASSERT_EQ(image.getSize(), sf::Vector2u(360, 220)) << "the notices draw its (0, 0, 360, 220)";

  for (const sf::Vector2u corner : {sf::Vector2u(0, 0), sf::Vector2u(359, 0), sf::Vector2u(0, 219),
                                    sf::Vector2u(359, 219)}) {
    EXPECT_EQ(image.getPixel(corner.x, corner.y).a, 0) << corner.x << "," << corner.y;
  }
  // The shield's field and its star are solid, and the crest spans most of the width.
  EXPECT_EQ(image.getPixel(180, 128).a, 255);
  EXPECT_EQ(image.getPixel(150, 160).a, 255);
  unsigned left = 360, right = 0, opaque = 0;
  for (unsigned y = 0; y < 220; ++y) {
    for (unsigned x = 0; x < 360; ++x) {
      const sf::Color c = image.getPixel(x, y);
      if (c.a == 0) continue;
      ++opaque;
      left = std::min(left, x);
      right = std::max(right, x);
      ASSERT_LE(std::max({c.r, c.g, c.b}), gen::kArtMaxLevel) << "no pixel keyed out as near-white";
    }
  }
  EXPECT_LT(left, 80u);
  EXPECT_GT(right, 280u);
  EXPECT_GT(opaque, 360u * 220u / 4);
  EXPECT_LT(opaque, 360u * 220u * 3 / 4);
}

TEST(GmLogoArt, TheWorldFolderHoldsTheCrestAndTheDemoMapsMinimapPicture) {
  qm::test::TempDir dir;
  gen::generate_demo_world(dir.path(), 7);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / gen::kGmLogoPicture));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "mapdata/huntzone1.mm.jpg"));
}

}  // namespace
