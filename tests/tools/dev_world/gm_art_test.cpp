// The game master's crest and the tester menu's card icons as the generator
// writes them: where the client reads them, at the size their source
// rectangles take, pictures on transparency.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_gm.h"
#include "tools/dev_world/art_tester_icons.h"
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

// The Character tab's card icons, where the tab draws them from.
constexpr std::array<const char*, 8> kCardIcons = {
    "sprites/effects/tester_act_reset.png",   "sprites/effects/tester_act_contribution.png",
    "sprites/effects/tester_act_majestic.png", "sprites/effects/tester_act_ek.png",
    "sprites/effects/tester_act_gold.png",    "sprites/effects/tester_act_crits.png",
    "sprites/effects/tester_act_skills.png",  "sprites/effects/tester_act_crush.png"};

TEST(TesterCardIconsArt, EightDistinctPaleSignsOfTheCardsSourceSizeOnTransparency) {
  qm::test::TempDir dir;
  gen::write_tester_action_icons(dir.path());
  std::vector<std::vector<bool>> masks;
  for (const char* icon : kCardIcons) {
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile((dir.path() / icon).string())) << icon;
    ASSERT_EQ(image.getSize(), sf::Vector2u(64, 64)) << icon << ": the tab draws its (0, 0, 64, 64)";
    EXPECT_EQ(image.getPixel(0, 0).a, 0) << icon;
    EXPECT_EQ(image.getPixel(63, 63).a, 0) << icon;
    std::vector<bool> mask(64 * 64, false);
    unsigned opaque = 0;
    unsigned pale = 0;
    for (unsigned y = 0; y < 64; ++y) {
      for (unsigned x = 0; x < 64; ++x) {
        const sf::Color c = image.getPixel(x, y);
        if (c.a == 0) continue;
        mask[y * 64 + x] = true;
        ++opaque;
        // The tab's tint multiplies: a pale pixel shows the tint itself.
        pale += c.r + c.g + c.b >= 3 * 160 ? 1 : 0;
        ASSERT_LE(std::max({c.r, c.g, c.b}), gen::kArtMaxLevel) << icon << ": no pixel keyed out as near-white";
      }
    }
    // A sign that fills a good part of the square and reads at 18 pixels.
    EXPECT_GT(opaque, 64u * 64u / 8) << icon;
    EXPECT_LT(opaque, 64u * 64u * 3 / 4) << icon;
    EXPECT_GT(pale * 2, opaque) << icon;
    masks.push_back(std::move(mask));
  }
  for (std::size_t a = 0; a < masks.size(); ++a) {
    for (std::size_t b = a + 1; b < masks.size(); ++b) {
      int differ = 0;
      for (std::size_t i = 0; i < masks[a].size(); ++i) differ += masks[a][i] != masks[b][i] ? 1 : 0;
      EXPECT_GT(differ, 300) << kCardIcons[a] << " looks like " << kCardIcons[b];
    }
  }
}

TEST(GmLogoArt, TheWorldFolderHoldsTheCrestTheCardIconsAndTheDemoMapsMinimapPicture) {
  qm::test::TempDir dir;
  gen::generate_demo_world(dir.path(), 7);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / gen::kGmLogoPicture));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "mapdata/huntzone1.mm.jpg"));
  for (const char* icon : kCardIcons) EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / icon)) << icon;
}

}  // namespace
