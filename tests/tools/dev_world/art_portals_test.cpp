// The portal sheets the client animates: one base and one glow sheet for
// each portal kind, 48 frames each, centred on the portal's point, the glow
// in its kind's colour and black where it adds nothing.
#include "tools/dev_world/art_portals.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <string>

#include "client/effects/world_fx/portal_fx.h"

namespace {

namespace dw = qm::dev_world;
namespace fx = qm::client::portal_fx;

TEST(PortalArt, EachKindHasABaseAndAGlowSheetOfFortyEightCentredFrames) {
  EXPECT_EQ(dw::portal_archive(), "effects/portals_hd.vrn");
  const std::vector<qm::test::TestSprite> sprites = dw::portal_sprites(9);
  ASSERT_EQ(sprites.size(), 9u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const qm::test::TestSprite& s = sprites[i];
    ASSERT_EQ(s.rects.size(), static_cast<std::size_t>(dw::kPortalFrames));
    EXPECT_EQ(s.rects[0].pivot_x, -dw::kPortalCellWidth / 2);
    EXPECT_EQ(s.rects[0].pivot_y, -dw::kPortalCellHeight / 2);
    sf::Image image;
    ASSERT_TRUE(image.loadFromMemory(s.image.data(), s.image.size()));
    const fx::PortalKind& kind = fx::kPortalKinds[i / 2];
    const bool glow = i % 2 == 1;
    // The glow's brightest pixel is the kind's colour itself.
    bool full_colour = false;
    int drawn = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
      for (unsigned x = 0; x < image.getSize().x; ++x) {
        const sf::Color p = image.getPixel(x, y);
        if (p.a == 0) continue;
        ++drawn;
        full_colour = full_colour || (p.r == kind.red && p.g == kind.green && p.b == kind.blue);
        if (!glow) {
          EXPECT_LE(p.b, kind.blue);
        }
      }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(full_colour, glow);
  }
  EXPECT_EQ(sprites[8].image, sprites[7].image) << "entries past the kinds repeat the last";
}

}  // namespace
