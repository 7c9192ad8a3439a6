// Roofed buildings that hide the player's figure, seen through the published
// camera from behind the player, and the hidden-player fade over a fake
// clock: its speed, its cap after a stall and its restarts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

constexpr float kViewW = 800.0f;
constexpr float kViewH = 600.0f;
constexpr float kScale = map3d::kDefaultScale;
// The player stands at the view centre; the camera looks at them from +y.
constexpr float kViewX = 1000.0f;
constexpr float kViewY = 800.0f;
constexpr float kFocusX = 400.0f;
constexpr float kFocusY = 300.0f;
constexpr float kPlayerX = kViewX + kFocusX;
constexpr float kPlayerY = kViewY + kFocusY;

void dummy_entry() {}

// A driver without a context: every name answers, except those blanked.
void install_driver(bool blend_colour) {
  map3d::gl_lookup lookup;
  lookup.get_function = [blend_colour](const char* name) -> void* {
    if (!blend_colour && std::string(name) == "glBlendColor") return nullptr;
    return reinterpret_cast<void*>(&dummy_entry);
  };
  lookup.version = [] { return 21; };
  lookup.has_extension = [](const char*) { return false; };
  map3d::set_gl_lookup_for_tests(lookup);
}

struct box {
  float x0, y0, z0, x1, y1, z1;
};

map3d::instance_t instance_of(std::uint32_t model, const box& b) {
  map3d::instance_t in;
  in.model = model;
  in.kind = 0;
  in.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  in.matrix[12] = 0.5f * (b.x0 + b.x1);
  in.matrix[13] = 0.5f * (b.y0 + b.y1);
  in.matrix[14] = b.z0;
  in.x = in.matrix[12];
  in.y = in.matrix[13];
  in.radius = 0.5f * std::hypot(b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0);
  in.bounds_min = {b.x0, b.y0, b.z0};
  in.bounds_max = {b.x1, b.y1, b.z1};
  return in;
}

// A house 8.5 m wide and 6.4 m high, 2 to 4 m nearer the eye than the
// player (who stands on flat ground at height 0).
const box kHouseInFront{kPlayerX - 200.0f, kPlayerY + 100.0f, 0.0f, kPlayerX + 200.0f, kPlayerY + 200.0f, 300.0f};
// The same house ending at the player's x: it covers the left half only.
const box kHalfHouse{kPlayerX - 400.0f, kPlayerY + 100.0f, 0.0f, kPlayerX, kPlayerY + 200.0f, 300.0f};
// A long, tall house whose middle stands behind the player: its box reaches
// a little past them, so on screen it spans far more than the figure.
const box kHouseBehind{kPlayerX - 3000.0f, kPlayerY - 900.0f, 0.0f, kPlayerX + 3000.0f, kPlayerY + 150.0f, 3000.0f};

class Map3dPlayerOccluders : public ::testing::Test {
 protected:
  void SetUp() override {
    install_driver(true);
    map3d::setup_camera(kViewX, kViewY, kFocusX, kFocusY, 0.0f, kViewW, kViewH, kScale, 48.0f, 1.0f, 0.0f);
    map3d::set_player_focus(false, true, kPlayerX, kPlayerY);
    scene_.scale = kScale;
    scene_.models.resize(2);
    scene_.models[0].name = "casa";
    scene_.models[1].name = "fuente";
    // Model 0 has a roof variant (model 1 stands in for it); model 1 none.
    scene_.roof_variants = {1, -1};
  }
  void TearDown() override { map3d::set_gl_lookup_for_tests(map3d::gl_lookup{}); }

  // The player's figure on screen (left, right, top, bottom).
  static std::array<float, 4> figure() {
    float sx = 0, sy = 0, depth = 0, hx = 0, hy = 0, hd = 0;
    EXPECT_TRUE(map3d::project_point(kPlayerX, kPlayerY, 0.0f, sx, sy, depth));
    EXPECT_TRUE(map3d::project_point(kPlayerX, kPlayerY, 1.6f / kScale, hx, hy, hd));
    const float e = 0.3f / kScale * map3d::camera().focal / depth;
    return {sx - e, sx + e, std::min(sy, hy), std::max(sy, hy)};
  }
  // The rectangle a box spans on screen.
  static std::array<float, 4> on_screen(const box& b) {
    std::array<float, 4> r{1e30f, -1e30f, 1e30f, -1e30f};
    for (int c = 0; c < 8; ++c) {
      float sx = 0, sy = 0, d = 0;
      EXPECT_TRUE(map3d::project_point((c & 1) ? b.x1 : b.x0, (c & 2) ? b.y1 : b.y0, (c & 4) ? b.z1 : b.z0, sx, sy, d));
      r = {std::min(r[0], sx), std::max(r[1], sx), std::min(r[2], sy), std::max(r[3], sy)};
    }
    return r;
  }
  static bool covers(const std::array<float, 4>& outer, const std::array<float, 4>& inner) {
    return inner[0] >= outer[0] && inner[1] <= outer[1] && inner[2] >= outer[2] && inner[3] <= outer[3];
  }

  void mark() { scene_.mark_player_occluders(kViewW, kViewH); }

  qm::test::FreshStatics fresh_;
  scene_t scene_;
};

TEST_F(Map3dPlayerOccluders, ARoofedHouseCoveringTheWholeFigureIsFlagged) {
  scene_.instances = {instance_of(1, kHouseBehind), instance_of(0, kHouseInFront)};
  mark();
  EXPECT_TRUE(scene_.player_occluded);
  ASSERT_EQ(scene_.occluder_flags.size(), 2u);
  EXPECT_EQ(scene_.occluder_flags[0], 0);
  EXPECT_EQ(scene_.occluder_flags[1], 1);
}

TEST_F(Map3dPlayerOccluders, AHouseCoveringHalfTheFigureIsNot) {
  ASSERT_FALSE(covers(on_screen(kHalfHouse), figure()));
  ASSERT_GT(on_screen(kHalfHouse)[1], figure()[0]) << "the house should reach over the figure's left half";
  scene_.instances = {instance_of(0, kHalfHouse)};
  mark();
  EXPECT_FALSE(scene_.player_occluded);
  ASSERT_EQ(scene_.occluder_flags.size(), 1u);
  EXPECT_EQ(scene_.occluder_flags[0], 0);
}

TEST_F(Map3dPlayerOccluders, AHouseBehindThePlayerIsNeverFlagged) {
  // On screen it does cover the figure; only its depth rules it out.
  ASSERT_TRUE(covers(on_screen(kHouseBehind), figure()));
  scene_.instances = {instance_of(0, kHouseBehind)};
  mark();
  EXPECT_FALSE(scene_.player_occluded);
  EXPECT_EQ(scene_.occluder_flags, std::vector<std::uint8_t>{0});
}

TEST_F(Map3dPlayerOccluders, NothingIsFlaggedWhenTheFrameCannotTellOrDrawIt) {
  struct stop_case {
    const char* what;
    void (*arrange)(scene_t&);
  };
  const stop_case cases[] = {
      {"roofs hidden", [](scene_t& s) { s.roofs_hidden = true; }},
      {"no player", [](scene_t&) { map3d::set_player_focus(false, false, kPlayerX, kPlayerY); }},
      {"no roof variants", [](scene_t& s) { s.roof_variants.clear(); }},
      {"the house's model has no variant", [](scene_t& s) { s.roof_variants = {-1, 0}; }},
      {"no constant blend colour", [](scene_t&) { install_driver(false); }},
      {"the player behind the eye",
       [](scene_t&) { map3d::set_player_focus(false, true, kPlayerX, kPlayerY + 5000.0f); }},
      {"the house off the view", [](scene_t& s) {
         for (map3d::instance_t& in : s.instances) in.x += 20000.0f;
       }},
  };
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    scene_.roofs_hidden = false;
    scene_.instances = {instance_of(0, kHouseInFront)};
    // Last frame's answer must not survive a frame that stops early.
    scene_.occluder_flags = {1};
    scene_.player_occluded = true;
    c.arrange(scene_);
    // The instances moved in place: the grid over them is built again.
    scene_.instance_grid.built = false;
    mark();
    EXPECT_FALSE(scene_.player_occluded);
    EXPECT_EQ(scene_.occluder_flags, std::vector<std::uint8_t>{0});
  }
}

TEST_F(Map3dPlayerOccluders, AHouseReachingNearerThanTheNearDistanceIsNoOccluder) {
  // Its origin stands well in front of the eye, its near side past the eye.
  const std::array<float, 3>& eye = map3d::camera().eye;
  box reaching = kHouseInFront;
  reaching.y1 = eye[1] + 50.0f;
  reaching.z1 = eye[2] + 50.0f;
  map3d::instance_t house = instance_of(0, reaching);
  house.matrix[13] = kPlayerY + 150.0f;
  scene_.instances = {house};
  mark();
  EXPECT_FALSE(scene_.player_occluded);
  EXPECT_EQ(scene_.occluder_flags, std::vector<std::uint8_t>{0});
}

class Map3dHiddenPlayerFade : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.name = "pueblo";
    scene_.scale = kScale;
    scene_.height_grid.width = 1;
    scene_.height_grid.height = 1;
    scene_.height_grid.samples = {0};
  }
  // Frames of `dt` seconds from `from` until `to`.
  float run(float from, float to, float dt) {
    float t = from;
    while (t < to - 1e-4f) {
      t = std::min(t + dt, to);
      map3d::update_hidden_player_fade(scene_, t);
    }
    return t;
  }
  static map3d::hidden_player_t& record() { return map3d::hidden_player(); }

  qm::test::FreshStatics fresh_;
  scene_t scene_;
};

TEST_F(Map3dHiddenPlayerFade, RisesFromZeroToOneInAQuarterSecondAndBackAtTheSameSpeed) {
  map3d::update_hidden_player_fade(scene_, 10.0f);
  EXPECT_EQ(record().map_name, "pueblo");
  EXPECT_EQ(map3d::hidden_player_fade(scene_), 0.0f);
  record().hidden = true;
  run(10.0f, 10.125f, 1.0f / 64.0f);
  EXPECT_NEAR(map3d::hidden_player_fade(scene_), 0.5f, 1e-4f);
  run(10.125f, 10.25f, 1.0f / 64.0f);
  EXPECT_NEAR(map3d::hidden_player_fade(scene_), 1.0f, 1e-4f);
  run(10.25f, 11.0f, 1.0f / 64.0f);
  EXPECT_EQ(map3d::hidden_player_fade(scene_), 1.0f);
  record().hidden = false;
  run(11.0f, 11.125f, 1.0f / 64.0f);
  EXPECT_NEAR(map3d::hidden_player_fade(scene_), 0.5f, 1e-4f);
  run(11.125f, 12.0f, 1.0f / 64.0f);
  EXPECT_EQ(map3d::hidden_player_fade(scene_), 0.0f);
}

TEST_F(Map3dHiddenPlayerFade, AStalledFrameMovesItByAtMostPointFour) {
  map3d::update_hidden_player_fade(scene_, 1.0f);
  record().hidden = true;
  map3d::update_hidden_player_fade(scene_, 31.0f);
  EXPECT_NEAR(map3d::hidden_player_fade(scene_), 0.4f, 1e-6f);
  map3d::update_hidden_player_fade(scene_, 31.05f);
  EXPECT_NEAR(map3d::hidden_player_fade(scene_), 0.6f, 1e-4f);
  record().hidden = false;
  map3d::update_hidden_player_fade(scene_, 100.0f);
  EXPECT_NEAR(map3d::hidden_player_fade(scene_), 0.2f, 1e-4f);
  map3d::update_hidden_player_fade(scene_, 1000.0f);
  EXPECT_EQ(map3d::hidden_player_fade(scene_), 0.0f);
}

TEST_F(Map3dHiddenPlayerFade, AnotherMapOrTimeGoingBackStartsOver) {
  struct restart_case {
    const char* what;
    const char* map;
    float time;
  };
  const restart_case cases[] = {
      {"another map", "desierto", 5.5f},
      {"time going back", "pueblo", 2.0f},
  };
  for (const restart_case& c : cases) {
    SCOPED_TRACE(c.what);
    scene_.name = "pueblo";
    map3d::update_hidden_player_fade(scene_, 4.0f);
    record().hidden = true;
    map3d::update_hidden_player_fade(scene_, 5.0f);
    ASSERT_GT(map3d::hidden_player_fade(scene_), 0.0f);
    record().query_pending = true;
    scene_.name = c.map;
    map3d::update_hidden_player_fade(scene_, c.time);
    EXPECT_EQ(record().map_name, c.map);
    EXPECT_FALSE(record().hidden);
    EXPECT_FALSE(record().query_pending);
    EXPECT_EQ(record().last_time, c.time);
    EXPECT_EQ(map3d::hidden_player_fade(scene_), 0.0f);
  }
}

TEST_F(Map3dHiddenPlayerFade, OnlyMapsWithAHeightGridAndTheirOwnRecordHaveAFade) {
  map3d::update_hidden_player_fade(scene_, 1.0f);
  record().hidden = true;
  map3d::update_hidden_player_fade(scene_, 1.1f);
  const float fade = map3d::hidden_player_fade(scene_);
  ASSERT_GT(fade, 0.0f);

  scene_t other;
  other.name = "otro";
  other.scale = kScale;
  other.height_grid.samples = {0};
  EXPECT_EQ(map3d::hidden_player_fade(other), 0.0f) << "the record belongs to another map";

  // Without a grid (or a scale) the fade reads 0 and is left where it was.
  for (const bool no_grid : {true, false}) {
    scene_t flat;
    flat.name = "pueblo";
    flat.scale = no_grid ? kScale : 0.0f;
    if (!no_grid) flat.height_grid.samples = {0};
    map3d::update_hidden_player_fade(flat, 1.2f);
    EXPECT_EQ(map3d::hidden_player_fade(flat), 0.0f);
    EXPECT_EQ(record().fade, fade);
    EXPECT_EQ(record().last_time, 1.1f);
  }
}

TEST_F(Map3dHiddenPlayerFade, NeverLeavesZeroToOne) {
  map3d::update_hidden_player_fade(scene_, 0.0f);
  float t = 0.0f;
  for (int frame = 0; frame < 400; ++frame) {
    record().hidden = (frame / 37) % 2 == 0;
    t += (frame % 11 == 0) ? 0.7f : 0.013f;
    const float before = record().fade;
    map3d::update_hidden_player_fade(scene_, t);
    const float fade = map3d::hidden_player_fade(scene_);
    ASSERT_GE(fade, 0.0f);
    ASSERT_LE(fade, 1.0f);
    ASSERT_LE(std::fabs(fade - before), 0.4f + 1e-6f);
  }
}

}  // namespace
