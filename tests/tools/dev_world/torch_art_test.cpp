// The torches of the development world: the sconce and the flame strip read
// through the client's data files at the sizes the fixture drawing cuts
// them by, and the standing torches of the demo map's 3D copy found by the
// client's own light fixture collection from the arrival. The flat demo
// map's standing torches: their frame's bowl on the point the client's night
// stream rises from, nothing alight by day, and the stream's frames a fire
// that rises to sparks and smoke.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/static_reset.h"
#include "client/effects/fixtures/light_batches.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/world_turn_view.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_torch.h"
#include "tools/dev_world/art_torch_post.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace gen = qm::dev_world;

constexpr float kTilePixels = 32.0f;

sf::Image read_picture(const char* path) {
  std::vector<std::uint8_t> bytes;
  sf::Image image;
  EXPECT_TRUE(qm::shared::data::read_data_file(path, bytes)) << path;
  EXPECT_TRUE(qm::shared::image::decode_image(bytes, image)) << path;
  return image;
}

class TorchArt : public ::testing::Test {
 protected:
  void SetUp() override { gen::write_torch_art(dir.path()); }
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(TorchArt, BothPicturesReadThroughTheDataFilesAtTheSizesTheFixturesCutThem) {
  struct Case {
    const char* path;
    unsigned width;
    unsigned height;
  };
  // The strip holds 16 frames of 14 x 30 at (15 k + 1, 1): 241 x 32 with
  // its clear border; the sconce is drawn 11 texels either side of the flame.
  const Case cases[] = {{"sprites/effects/torch_sconce.png", 22, 32}, {"sprites/effects/torch_flame.png", 241, 32}};
  for (const Case& c : cases) {
    const sf::Image image = read_picture(c.path);
    EXPECT_EQ(image.getSize(), sf::Vector2u(c.width, c.height)) << c.path;
  }
}

TEST_F(TorchArt, EveryFlameFrameBurnsInsideItsCellFromItsFootAndNoTwoNeighboursMatch) {
  const sf::Image strip = read_picture(gen::kTorchFlameFile);
  ASSERT_EQ(strip.getSize(), sf::Vector2u(241, 32));
  const auto in_cell = [](unsigned x, unsigned y) {
    return y >= 1 && y <= 30 && x % 15 != 0;
  };
  for (unsigned y = 0; y < 32; ++y) {
    for (unsigned x = 0; x < 241; ++x) {
      if (in_cell(x, y)) continue;
      ASSERT_EQ(strip.getPixel(x, y).a, 0) << "between the frames at " << x << "," << y;
    }
  }
  for (unsigned k = 0; k < 16; ++k) {
    const unsigned left = 15 * k + 1;
    int lit = 0;
    int foot = 0;
    int hottest = 0;
    sf::Color core;
    for (unsigned y = 1; y <= 30; ++y) {
      for (unsigned x = left; x < left + 14; ++x) {
        const sf::Color c = strip.getPixel(x, y);
        if (c.a < 128) continue;
        ++lit;
        if (y == 30) ++foot;
        if (c.r + c.g + c.b > hottest) {
          hottest = c.r + c.g + c.b;
          core = c;
        }
      }
    }
    EXPECT_GT(lit, 60) << "frame " << k;
    EXPECT_GE(foot, 4) << "frame " << k << " stands on the cup";
    EXPECT_TRUE(core.r >= core.g && core.g > core.b && core.r > 200) << "frame " << k << " burns warm";
    // The strip loops: frame 15 meets frame 0.
    const unsigned next = 15 * ((k + 1) % 16) + 1;
    int differ = 0;
    for (unsigned y = 1; y <= 30; ++y) {
      for (unsigned x = 0; x < 14; ++x) {
        differ += std::abs(strip.getPixel(left + x, y).a - strip.getPixel(next + x, y).a) > 40 ? 1 : 0;
      }
    }
    EXPECT_GT(differ, 10) << "frames " << k << " and " << (k + 1) % 16 << " flicker";
    EXPECT_LT(differ, lit) << "frames " << k << " and " << (k + 1) % 16 << " flicker, not jump";
  }
}

TEST_F(TorchArt, TheSconceIsDarkIronWithItsCupUnderTheFlamesFoot) {
  const sf::Image sconce = read_picture(gen::kTorchSconceFile);
  ASSERT_EQ(sconce.getSize(), sf::Vector2u(22, 32));
  // The flame's foot meets the sconce 2 texels below its top, 11 across.
  for (unsigned x = 5; x <= 16; ++x) EXPECT_EQ(sconce.getPixel(x, 2).a, 255) << "cup rim at " << x;
  int drawn = 0;
  for (unsigned y = 0; y < 32; ++y) {
    for (unsigned x = 0; x < 22; ++x) {
      const sf::Color c = sconce.getPixel(x, y);
      if (c.a == 0) continue;
      ++drawn;
      EXPECT_LT(c.r + c.g + c.b, 400) << "iron at " << x << "," << y;
      EXPECT_LT(std::abs(c.r - c.b), 30) << "iron at " << x << "," << y;
    }
  }
  EXPECT_GT(drawn, 150);
  EXPECT_LT(drawn, 22 * 32 * 2 / 3) << "a bracket, not a block";
  for (const auto& [x, y] : {std::pair{0u, 31u}, std::pair{21u, 31u}, std::pair{0u, 16u}, std::pair{21u, 16u}}) {
    EXPECT_EQ(sconce.getPixel(x, y).a, 0) << x << "," << y;
  }
}

// The demo copy's scene, read as the client reads it into its 3D state.
class TorchStands : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSeed = 7;
  void SetUp() override {
    qm::shared::reset_process_statics();
    gen::write_3d_maps(dir.path(), kSeed);
    qm::test::ScopedWorkingDir cwd{dir.path()};
    std::string error;
    ASSERT_TRUE(map3d::read_map_file(map3d::state(), gen::kDemo3dMapKey, error, false)) << error;
    map3d::set_view_active(true);
  }
  void TearDown() override { qm::shared::reset_process_statics(); }

  // The player on the arrival tile, the eye south of it and up, looking
  // north and down as the 3D view does.
  static WorldTurnView arrival_view() {
    const float px = kTilePixels * gen::kDemoMapSize / 2;
    WorldTurnView v;
    v.on = true;
    v.focus_x = px;
    v.focus_y = px;
    v.eye_x = px;
    v.eye_y = px + 600.0f;
    v.eye_height = 600.0f;
    const float s = std::sqrt(0.5f);
    const float forward[3] = {0.0f, -s, -s};
    const float up[3] = {0.0f, -s, s};
    for (int i = 0; i < 3; ++i) {
      v.forward[i] = forward[i];
      v.up[i] = up[i];
    }
    v.right[0] = 1.0f;
    v.right[1] = 0.0f;
    v.right[2] = 0.0f;
    return v;
  }

  qm::test::TempDir dir;
};

TEST_F(TorchStands, TwoFireModelsFlankTheCityHallGateAndBurnInViewOfTheArrival) {
  world_turn_view() = arrival_view();
  collect_light_fixtures(gen::kDemo3dMapKey, false, 1.0f);
  const std::vector<FireModelEntry>& fires = fire_model_batch();
  ASSERT_EQ(fires.size(), 2u) << "both standing torches queued";
  const std::vector<gen::TorchStand> stands = gen::demo_torch_stands();
  ASSERT_EQ(stands.size(), 2u);
  for (std::size_t i = 0; i < fires.size(); ++i) {
    const FireModelEntry& fire = fires[i];
    ASSERT_NE(fire.kind, nullptr);
    EXPECT_STREQ(fire.kind->model, gen::kTorchStandModel);
    // In the picture, above the ground and near the middle where the
    // player stands.
    EXPECT_GT(fire.x, 200.0f) << i;
    EXPECT_LT(fire.x, 600.0f) << i;
    EXPECT_GT(fire.y, 0.0f) << i;
    EXPECT_LT(fire.y, 600.0f) << i;
    // Big enough to read: the flame is tens of pixels tall.
    EXPECT_GT(fire.scale * fire.kind->flame_height, 20.0f) << i;
    // On each side of the gate, a step and a half away, and clear of it.
    EXPECT_NEAR(std::fabs(stands[i].x - gen::kDemoMapGate.x), 1.5f, 1e-4f) << i;
  }
  EXPECT_LT(fires[0].x, fires[1].x - 40.0f) << "one each side of the gate";

  // The stands are fire models only: by day nothing burns.
  clear_light_batches();
  collect_light_fixtures(gen::kDemo3dMapKey, false, 0.0f);
  EXPECT_TRUE(fire_model_batch().empty());
}

TEST_F(TorchStands, TheFireStandsOnTheBowlOfEachStand) {
  const map3d::scene_t& scene = map3d::state();
  int found = 0;
  for (const map3d::instance_t& instance : scene.instances) {
    if (scene.models.at(instance.model).name != gen::kTorchStandModel) continue;
    ++found;
    EXPECT_EQ(instance.kind, 2) << "the kind the light fixtures walk";
    const map3d::model_t& model = scene.models.at(instance.model);
    // The model reaches up to the fire the client's table sets in it.
    EXPECT_NEAR(model.height, gen::kTorchStandFireHeight, 0.1f);
    const std::array<float, 16>& m = instance.matrix;
    // Ground height 0 at the gate: the fire stands the stand's height over
    // it (in map pixels).
    const float fire_height = m[6] * gen::kTorchStandFireHeight + m[14];
    EXPECT_NEAR(fire_height * gen::kMap3dScale, gen::kTorchStandScale * gen::kTorchStandFireHeight, 0.05f);
  }
  EXPECT_EQ(found, 2);
}

// The generator's sprite at `entry` of `archive`, as it writes it.
qm::test::TestSprite generated_sprite(const std::string& archive, std::uint32_t entry) {
  for (const gen::PlaceholderArchive& a : gen::placeholder_archives()) {
    if (a.name != archive) continue;
    std::vector<qm::test::TestSprite> sprites = gen::placeholder_sprites(a, 7);
    if (entry < sprites.size()) return sprites[entry];
  }
  ADD_FAILURE() << archive << " holds no entry " << entry;
  return {};
}

sf::Image decoded(const qm::test::TestSprite& sprite) {
  sf::Image image;
  EXPECT_TRUE(image.loadFromMemory(sprite.image.data(), sprite.image.size()));
  return image;
}

bool warm(const sf::Color& p) { return p.a > 0 && p.r > 150 && p.r > p.g + 40 && p.r > p.b + 60; }
bool flame(const sf::Color& p) { return p.a > 100 && p.r > 200 && p.g > 90 && 2 * p.b < p.g + 60; }

TEST(TorchPost, TheFlatMapsTorchStandsOnItsTileWithItsBowlOnTheClientsStreamPoint) {
  const qm::test::TestSprite sheet = generated_sprite(gen::kTorchPostArchive, gen::torch_post_entry());
  ASSERT_GE(sheet.rects.size(), static_cast<std::size_t>(gen::kTorchPostFrames));
  const sf::Image image = decoded(sheet);
  const qm::test::TestFrameRect& r = sheet.rects[gen::kTorchPostFrame];
  // The widest row is the bowl's rim; in tile pixels from the tile's centre,
  // the client draws the frame's corner at (-16, -16) plus its pivot.
  int widest = -1;
  int widest_row = 0;
  int widest_left = 0;
  int widest_right = 0;
  int warm_pixels = 0;
  for (int y = 0; y < r.height; ++y) {
    int n = 0;
    int left = r.width;
    int right = -1;
    for (int x = 0; x < r.width; ++x) {
      const sf::Color p = image.getPixel(static_cast<unsigned>(r.x + x), static_cast<unsigned>(r.y + y));
      if (p.a == 0) continue;
      ++n;
      left = std::min(left, x);
      right = std::max(right, x);
      warm_pixels += warm(p) ? 1 : 0;
    }
    if (n > widest) {
      widest = n;
      widest_row = y;
      widest_left = left;
      widest_right = right;
    }
  }
  const map_objects::NightEmitter point = gen::torch_post_fire_point();
  EXPECT_NEAR(-16 + r.pivot_y + widest_row, point.dy, 2) << "the rim lies on the stream's point";
  EXPECT_NEAR(-16 + r.pivot_x + (widest_left + widest_right) / 2.0, point.dx, 1.0);
  const int foot = -16 + r.pivot_y + r.height - 1;
  EXPECT_GE(foot, 0) << "the foot stands on the tile's lower half";
  EXPECT_LT(foot, 16);
  EXPECT_EQ(warm_pixels, 0) << "by day nothing of the torch is alight";
}

TEST(TorchPost, TheNightStreamRisesFromTheBowlAsFlamesThenSparksThenSmoke) {
  const gen::SheetEntry entry = gen::effect_entry(gen::kTorchFireSprite);
  ASSERT_FALSE(entry.archive.empty()) << "no effect range holds the stream's sprite";
  const qm::test::TestSprite sheet = generated_sprite(entry.archive, entry.entry);
  ASSERT_GE(sheet.rects.size(), static_cast<std::size_t>(gen::kTorchFireFirstFrame + gen::kTorchFireFrames));
  const sf::Image image = decoded(sheet);
  enum class Look { flame, spark, smoke };
  struct Case {
    int k;
    Look look;
  };
  const Case cases[] = {{0, Look::flame},  {1, Look::flame}, {2, Look::flame}, {3, Look::spark},
                        {6, Look::spark},  {7, Look::smoke}, {10, Look::smoke}};
  int last_flame = 1 << 30;
  for (const Case& c : cases) {
    SCOPED_TRACE("stream frame " + std::to_string(gen::kTorchFireFirstFrame + c.k));
    const qm::test::TestFrameRect& r = sheet.rects[static_cast<std::size_t>(gen::kTorchFireFirstFrame + c.k)];
    EXPECT_EQ(r.pivot_x, -r.width / 2) << "centred on the stream's point";
    EXPECT_EQ(r.pivot_y, -r.height) << "standing on it";
    int flames = 0;
    int warm_pixels = 0;
    int grey = 0;
    int drawn = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        const sf::Color p = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (p.a == 0) continue;
        ++drawn;
        flames += flame(p) ? 1 : 0;
        warm_pixels += warm(p) ? 1 : 0;
        grey += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 16 ? 1 : 0;
      }
    }
    switch (c.look) {
      case Look::flame:
        EXPECT_GT(flames, 25);
        EXPECT_LT(flames, last_flame) << "smaller as it rises";
        last_flame = flames;
        break;
      case Look::spark:
        EXPECT_GT(warm_pixels, 0);
        EXPECT_LT(drawn, 40) << "a few sparks, not a flame";
        break;
      case Look::smoke:
        EXPECT_GT(grey, 20);
        EXPECT_EQ(warm_pixels, 0);
        break;
    }
  }
  // The sheet's other frames keep the glows its other effects draw.
  const qm::test::TestSprite plain = generated_sprite(entry.archive, entry.entry == 0 ? 1 : 0);
  for (int f = 0; f < gen::kTorchFireFirstFrame && static_cast<std::size_t>(f) < plain.rects.size(); ++f) {
    EXPECT_EQ(sheet.rects[static_cast<std::size_t>(f)].width, plain.rects[static_cast<std::size_t>(f)].width) << f;
    EXPECT_EQ(sheet.rects[static_cast<std::size_t>(f)].pivot_x, plain.rects[static_cast<std::size_t>(f)].pivot_x) << f;
  }
}

}  // namespace
