// The hero aura's archive as the generator writes it: read back through the
// client's own sheet reader, every sheet a picture holding all its frames, the
// atlas with the eleven frames the aura draws with and flame cells to trim.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/assets/sprite_archive.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_hero_fx.h"

namespace {

namespace effects = qm::shared::effects;

TEST(HeroFxArt, EverySheetReadsBackWithItsFramesInsideThePicture) {
  qm::test::TempDir dir;
  qm::dev_world::write_hero_fx_art(dir.path(), 5);
  const std::string path = (dir.path() / "sprites/effects/hero_fx.vrn").string();
  for (std::uint64_t index = 0; index < 3; ++index) {
    const effects::SheetData sheet = effects::HeroAura::read_sheet(path, index);
    ASSERT_FALSE(sheet.rects.empty()) << index;
    sf::Image image;
    ASSERT_TRUE(image.loadFromMemory(sheet.image.data(), sheet.image.size())) << index;
    for (const auto& r : sheet.rects) {
      EXPECT_GE(r.width, 8) << index;
      EXPECT_LE(r.x + r.width, static_cast<int>(image.getSize().x)) << index;
      EXPECT_LE(r.y + r.height, static_cast<int>(image.getSize().y)) << index;
    }
    if (index < 2) continue;
    ASSERT_GE(sheet.rects.size(), static_cast<std::size_t>(effects::kAtlasFrames));
    // The soft glow (frame 5, also the demon's eyes) is lit in its middle.
    const auto& glow = sheet.rects[5];
    EXPECT_GT(image.getPixel(glow.x + glow.width / 2, glow.y + glow.height / 2).r, 200);
    // The flame frames give cells smaller than whole, and some black ones.
    const effects::AuraPixels pixels{image.getPixelsPtr(), image.getSize().x, image.getSize().y};
    for (const int frame : {0, 1, 8}) {
      effects::AuraTrimTable table{};
      effects::HeroAura::trim_cells(pixels, sheet.rects[static_cast<std::size_t>(frame)], table);
      int trimmed = 0;
      for (const effects::AuraTrimBox& box : table) trimmed += box == effects::AuraTrimBox{} ? 0 : 1;
      EXPECT_GT(trimmed, 32) << frame;
      EXPECT_LT(trimmed, 64) << frame;
    }
  }
  qm::shared::sprite::forget_open_archive_contents();
}

// What a burst layer shows: its total light and how far from the middle it
// reaches along the middle row.
struct Layer {
  long light = 0;
  int reach = 0;
};
Layer layer_of(const sf::Image& image, const qm::shared::sprite::FrameRect& r) {
  Layer out;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const sf::Color p = image.getPixel(static_cast<unsigned>(r.x + x), static_cast<unsigned>(r.y + y));
      out.light += p.r + p.g + p.b;
      if (y == r.height / 2 && p.a > 8) out.reach = std::max(out.reach, std::abs(x - r.width / 2));
    }
  }
  return out;
}

// Fifteen frames of two layers, 33 ms each: half a second of a flash and a
// growing ring that fades, centred on the pivot, the back layer dimmer.
TEST(HeroFxArt, BothBurstSheetsPlayFifteenFramesOfARingThatGrowsAndFades) {
  qm::test::TempDir dir;
  qm::dev_world::write_hero_fx_art(dir.path(), 5);
  const std::string path = (dir.path() / "sprites/effects/hero_fx.vrn").string();
  for (std::uint64_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    const effects::SheetData sheet = effects::HeroAura::read_sheet(path, index);
    ASSERT_EQ(sheet.rects.size(), 30u);
    sf::Image image;
    ASSERT_TRUE(image.loadFromMemory(sheet.image.data(), sheet.image.size()));
    std::vector<Layer> back, front;
    for (std::size_t k = 0; k < sheet.rects.size(); ++k) {
      const auto& r = sheet.rects[k];
      EXPECT_EQ(r.pivot_x, -r.width / 2) << k;
      EXPECT_EQ(r.pivot_y, -r.height / 2) << k;
      (k % 2 == 0 ? back : front).push_back(layer_of(image, r));
      // Nothing touches the cell's border, so no neighbour bleeds in.
      EXPECT_EQ(image.getPixel(r.x, r.y).a, 0) << k;
    }
    for (std::size_t f = 0; f < front.size(); ++f) EXPECT_LT(back[f].light, front[f].light) << "frame " << f;
    EXPECT_GT(front[0].light, 0);
    EXPECT_GT(front[12].reach, front[1].reach) << "the ring grows";
    EXPECT_LT(front[14].light, front[2].light / 4) << "and fades";
  }
  qm::shared::sprite::forget_open_archive_contents();
}

}  // namespace
