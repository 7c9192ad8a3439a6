// The caster's casting sheets as the generator makes them: under the keys
// the client swaps in while the caster breathes, a frame for each of the
// breath's twelve steps, the maw alight only while it breathes.
#include "tools/dev_world/art_caster.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "client/effects/sprite_fx/caster_fx.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace fx = qm::client::viderid_fx;

constexpr std::uint32_t kSeed = 5;

int flame_pixels(const sf::Image& sheet, const qm::test::TestFrameRect& r) {
  int n = 0;
  for (unsigned y = r.y; y < static_cast<unsigned>(r.y + r.height); ++y) {
    for (unsigned x = r.x; x < static_cast<unsigned>(r.x + r.width); ++x) {
      const sf::Color c = sheet.getPixel(x, y);
      n += c.a > 0 && c.r == dw::kCasterFlame.r && c.g == dw::kCasterFlame.g && c.b == dw::kCasterFlame.b ? 1 : 0;
    }
  }
  return n;
}

TEST(CasterArt, TheCastingArchiveIsWrittenWithASpriteForEachDirection) {
  const std::string name = dw::caster_casting_archive();
  ASSERT_FALSE(name.empty()) << "no loading stage holds keys from " << fx::kCastingSpriteBase + 1;
  EXPECT_NE(name, dw::caster_body_archive());
  const std::vector<dw::PlaceholderArchive> archives = dw::placeholder_archives();
  const auto it = std::find_if(archives.begin(), archives.end(), [&](const dw::PlaceholderArchive& a) { return a.name == name; });
  ASSERT_NE(it, archives.end());
  EXPECT_EQ(it->sprites, 8u);
}

TEST(CasterArt, EachDirectionHoldsTheBreathsFramesWithTheMawAlightWhileItBreathes) {
  const std::vector<qm::test::TestSprite> sprites =
      dw::placeholder_sprites({dw::caster_casting_archive(), 8}, kSeed);
  ASSERT_EQ(sprites.size(), 8u);
  for (int d = 1; d <= 8; ++d) {
    const qm::test::TestSprite& s = sprites[static_cast<std::size_t>(d - 1)];
    ASSERT_EQ(s.rects.size(), static_cast<std::size_t>(dw::kCasterCastingFrames)) << d;
    sf::Image sheet;
    ASSERT_TRUE(sheet.loadFromMemory(s.image.data(), s.image.size())) << d;
    for (const qm::test::TestFrameRect& r : s.rects) {
      EXPECT_EQ(r.pivot_x, -dw::kCasterCastingFootX) << d;
      EXPECT_LE(r.x + r.width, sheet.getSize().x) << d;
    }
    // Facing the viewer the flame shows at the height of the breath, not
    // before or after it; facing away the head hides it.
    const bool towards = d >= 3 && d <= 7;
    EXPECT_EQ(flame_pixels(sheet, s.rects[0]), 0) << d;
    EXPECT_EQ(flame_pixels(sheet, s.rects[11]), 0) << d;
    EXPECT_EQ(flame_pixels(sheet, s.rects[5]) > 10, towards) << d;
  }
}

}  // namespace
