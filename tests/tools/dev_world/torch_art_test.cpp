// The torches of the development world: the sconce and the flame strip read
// through the client's data files at the sizes the fixture drawing cuts
// them by, and the standing torches of the demo map's 3D copy found by the
// client's own light fixture collection from the arrival.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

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
#include "tools/dev_world/art_torch.h"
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

}  // namespace
