// The ground that moves, as the generator writes it: the water, lava, canal
// and ice sheets in colours the client's ground masks take, the pond, lava
// strip and canal laid beyond the hedge out of the arrival's sight, and the
// mist's puff strip.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/assets/sprite_archive.h"
#include "client/world/map/map_data.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/art_living_ground.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace sprite = qm::shared::sprite;

// The road's seed, so the tiles checked here are the ones it walks by.
constexpr std::uint32_t kSeed = 7;

class LivingGroundArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new qm::test::TempDir;
    dw::generate_demo_world(folder_->path(), kSeed);
  }
  static void TearDownTestSuite() {
    sprite::forget_open_archive_contents();
    delete folder_;
    folder_ = nullptr;
  }
  static std::filesystem::path world() { return folder_->path(); }
  static sf::Image sheet(const std::string& archive, std::uint32_t entry) {
    const std::string path = (world() / "sprites" / dw::placeholder_file(archive)).string();
    const sprite::ArchiveSpriteRecord record = sprite::read_archive_sprite_image(path, entry);
    sf::Image image;
    EXPECT_TRUE(image.loadFromMemory(record.image.data(), record.image.size())) << archive << " " << entry;
    return image;
  }
  static qm::test::TempDir* folder_;
};

qm::test::TempDir* LivingGroundArt::folder_ = nullptr;

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float channel(std::uint8_t v) { return v / 255.0f; }

// The mask rules the client's ground effects pick their pixels by.
bool water_pixel(const sf::Color& c) { return std::max({c.r, c.g, c.b}) > 8; }
float lava_alpha(const sf::Color& c) {
  const float r = channel(c.r);
  if (r <= 0.0f) return 0.0f;
  const float dominance = (r - std::max(channel(c.g), channel(c.b))) / r;
  return smooth((r - 0.03f) / 0.07f) * smooth((dominance - 0.45f) * 4.0f);
}
bool canal_pixel(const sf::Color& c) {
  const float b = channel(c.b);
  if (b <= 0.0f) return false;
  const float luminance = 0.299f * channel(c.r) + 0.587f * channel(c.g) + 0.114f * b;
  return ((b - channel(c.r)) / b - 0.015f) / 0.045f >= 1.0f && luminance >= 0.30f;
}
bool ice_pixel(const sf::Color& c) {
  const float b = channel(c.b);
  return b >= 0.16f && (b - channel(c.r)) / b >= 0.30f;
}

TEST_F(LivingGroundArt, EachMovingSheetIsPaintedInTheColoursItsMaskTakes) {
  const struct {
    const char* what;
    const char* archive;
    std::uint32_t entry;
    std::function<bool(const sf::Color&)> taken;
    float least_share;
    float most_share;
  } cases[] = {
      // Sheet 19 is its own water reference: all of it water.
      {"water", "tiles/maptiles1", dw::kWaterSheet, water_pixel, 1.0f, 1.0f},
      {"lava", "tiles/maptiles2", dw::kLavaSheet - 300, [](const sf::Color& c) { return lava_alpha(c) > 0.9f; }, 0.95f,
       1.0f},
      // Water between stone banks: the banks are not canal.
      {"canal", "tiles/tile363-366", dw::kCanalSheet - 363, canal_pixel, 0.5f, 0.8f},
      {"ice", "tiles/tile445-461", dw::kIceSheet - 445, ice_pixel, 1.0f, 1.0f},
      // The ice map's snow is no ice.
      {"snow", "tiles/tile445-461", dw::kSnowSheet - 445, ice_pixel, 0.0f, 0.0f},
      {"frozen earth", "tiles/tile445-461", dw::kFrozenEarthSheet - 445, ice_pixel, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const sf::Image image = sheet(c.archive, c.entry);
    ASSERT_EQ(image.getSize(), sf::Vector2u(32u * dw::kGroundShades, 32u));
    // The water frames lie in the first six tile columns the reference reads.
    EXPECT_LE(image.getSize().x, 192u);
    int taken = 0;
    int black = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
      for (unsigned x = 0; x < image.getSize().x; ++x) {
        const sf::Color p = image.getPixel(x, y);
        EXPECT_EQ(p.a, 255);
        taken += c.taken(p) ? 1 : 0;
        black += p.r + p.g + p.b == 0 ? 1 : 0;
      }
    }
    const float share = static_cast<float>(taken) / static_cast<float>(image.getSize().x * image.getSize().y);
    EXPECT_GE(share, c.least_share);
    EXPECT_LE(share, c.most_share);
    EXPECT_EQ(black, 0) << "no pure black: a keyed sheet would lose it";
  }
  // Orange is not lava: the rule the lava sheet is checked by tells them apart.
  EXPECT_LT(lava_alpha(sf::Color(255, 128, 0)), 0.5f);
  // The sheets around them stay plain ground.
  const sf::Image ground = sheet(dw::kDemoGroundArchive, 0);
  EXPECT_FALSE(canal_pixel(ground.getPixel(16, 16)));
  EXPECT_LT(lava_alpha(ground.getPixel(16, 16)), 0.5f);
}

TEST_F(LivingGroundArt, ThePondTheLavaAndTheCanalLieBeyondTheHedgeBlockedAndBareOutOfTheArrivalsSight) {
  qm::test::ScopedWorkingDir cwd{world()};
  auto file = std::make_unique<CMapData>(nullptr);
  file->open_map_data_file(dw::kDemoMapPath);
  const dw::DemoMap served = dw::DemoMap::load(world());
  const dw::StartTile start = dw::demo_start_tile(served);
  int water = 0;
  int lava = 0;
  int canal = 0;
  for (int y = 0; y < dw::kDemoMapSize; ++y) {
    for (int x = 0; x < dw::kDemoMapSize; ++x) {
      const MapTile* tile = file->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      const bool pond = dw::demo_pond_at(x, y);
      const bool strip = dw::demo_lava_at(x, y);
      const bool channel = dw::demo_canal_at(x, y);
      EXPECT_EQ(tile->tile_sprite, pond      ? dw::kWaterSheet
                                   : strip   ? dw::kLavaSheet
                                   : channel ? dw::kCanalSheet
                                             : dw::demo_ground_sprite())
          << x << "," << y;
      if (!pond && !strip && !channel) continue;
      water += pond;
      lava += strip;
      canal += channel;
      // Nobody walks into them, and no tree stands over them.
      EXPECT_EQ(tile->walkable, 0) << x << "," << y;
      EXPECT_FALSE(served.walkable(x, y)) << x << "," << y;
      EXPECT_EQ(tile->object_sprite, 0) << x << "," << y;
      EXPECT_GT(x, dw::kDemoHedgeX) << "beyond the hedge";
      // Off the 800 x 600 screen of a player on the start tile.
      EXPECT_TRUE(std::abs(x - start.x) > 13 || std::abs(y - start.y) > 10) << x << "," << y;
    }
  }
  EXPECT_EQ(water, dw::kDemoPondSize * dw::kDemoPondSize);
  EXPECT_EQ(lava, dw::kDemoLavaLength);
  EXPECT_EQ(canal, dw::kDemoCanalBottom - dw::kDemoCanalTop + 1);
}

TEST_F(LivingGroundArt, ThePuffStripGrowsAndFadesSoftWhiteDiscs) {
  sf::Image strip;
  ASSERT_TRUE(strip.loadFromFile((world() / dw::kSmokePuffFile).string()));
  ASSERT_EQ(strip.getSize(), sf::Vector2u(dw::kSmokePuffSize * dw::kSmokePuffFrames, dw::kSmokePuffSize));
  const unsigned mid = dw::kSmokePuffSize / 2;
  int last_peak = 256;
  int last_reach = 0;
  for (int f = 0; f < dw::kSmokePuffFrames; ++f) {
    SCOPED_TRACE(f);
    const unsigned left = static_cast<unsigned>(f * dw::kSmokePuffSize);
    const sf::Color centre = strip.getPixel(left + mid, mid);
    EXPECT_GE(std::min({centre.r, centre.g, centre.b}), 230) << "white";
    // Alpha falls off from the middle to nothing at the corners.
    EXPECT_GT(centre.a, strip.getPixel(left + mid + 8, mid).a);
    EXPECT_EQ(strip.getPixel(left, 0).a, 0);
    EXPECT_EQ(strip.getPixel(left + dw::kSmokePuffSize - 1, dw::kSmokePuffSize - 1).a, 0);
    // Fainter and wider frame by frame.
    EXPECT_LT(centre.a, last_peak);
    last_peak = centre.a;
    int reach = 0;
    while (reach < static_cast<int>(mid) && strip.getPixel(left + mid + static_cast<unsigned>(reach), mid).a > 0) ++reach;
    EXPECT_GE(reach, last_reach);
    last_reach = reach;
  }
  EXPECT_GT(last_reach, 20);
}

}  // namespace
