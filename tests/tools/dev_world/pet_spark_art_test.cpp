// The pets' hit sparks as the generator writes them: every sprite of the
// archive holds the nine frames the client plays, a star of the sparks' own
// colour around the struck figure's body, growing frame by frame.
#include "tools/dev_world/art_pet_sparks.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <vector>

#include "client/windows/social/pet_sounds.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;

// Ray pixels of the frame, and how far the farthest lies from the star's
// middle (the draw point moved by the centre offset).
struct Rays {
  int pixels = 0;
  int reach = 0;
};
Rays rays(const sf::Image& sheet, const qm::test::TestFrameRect& r) {
  const int mid_x = r.x - r.pivot_x + dw::kPetSparkCentreX;
  const int mid_y = r.y - r.pivot_y + dw::kPetSparkCentreY;
  Rays out;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const sf::Color c = sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (c.a == 0 || c.r != dw::kPetSparkRay.r || c.g != dw::kPetSparkRay.g || c.b != dw::kPetSparkRay.b) continue;
      ++out.pixels;
      out.reach = std::max({out.reach, std::abs(x - mid_x), std::abs(y - mid_y)});
    }
  }
  return out;
}

TEST(PetSparkArt, EverySparkPlaysNineFramesOfAGrowingStar) {
  const std::vector<dw::PlaceholderArchive> archives = dw::placeholder_archives();
  const auto it = std::find_if(archives.begin(), archives.end(),
                               [](const dw::PlaceholderArchive& a) { return a.name == dw::kPetSparkArchive; });
  ASSERT_NE(it, archives.end());
  // Two reaches for each of the five spark kinds.
  ASSERT_GE(it->sprites, 10u);
  const std::vector<qm::test::TestSprite> sprites = dw::placeholder_sprites(*it, 7);
  ASSERT_EQ(sprites.size(), it->sprites);
  for (const qm::test::TestSprite& s : sprites) {
    ASSERT_GE(s.rects.size(), static_cast<std::size_t>(qm::client::pets::kPetSparkFrames));
    sf::Image sheet;
    ASSERT_TRUE(sheet.loadFromMemory(s.image.data(), s.image.size()));
    int last_reach = 0;
    for (int f = 0; f < qm::client::pets::kPetSparkFrames; ++f) {
      SCOPED_TRACE(f);
      const Rays r = rays(sheet, s.rects[static_cast<std::size_t>(f)]);
      EXPECT_GT(r.pixels, 8);
      EXPECT_GT(r.reach, last_reach) << "the star grows";
      EXPECT_LE(r.reach, 24) << "around the body, not across the neighbours";
      EXPECT_EQ(-s.rects[static_cast<std::size_t>(f)].pivot_x, s.rects[static_cast<std::size_t>(f)].width / 2);
      last_reach = r.reach;
    }
  }
}

}  // namespace
