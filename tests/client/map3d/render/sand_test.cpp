// The storm's sand over a fake clock: how far from the storm's focus it
// settles, how fast it rises and blows away, the twice-a-second updates,
// which instances take it, what the heaps stand on and when the revision
// the frame cache keys on moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/heightfield.h"
#include "client/map3d/render/sand.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

constexpr float kScale = map3d::kDefaultScale;
constexpr float kFocusX = 5000.0f;
constexpr float kFocusY = 3000.0f;

// A box 40 px square and 60 px high around (x, y). Its bottom, low_z, is what a heap rests on when
// it lies above the relief.
map3d::instance_t placed(std::uint32_t model, std::uint8_t kind, float x, float y, float low_z = 0.0f) {
  map3d::instance_t in;
  in.model = model;
  in.kind = kind;
  in.x = x;
  in.y = y;
  in.radius = 40.0f;
  in.bounds_min = {x - 20.0f, y - 20.0f, low_z};
  in.bounds_max = {x + 20.0f, y + 20.0f, low_z + 60.0f};
  return in;
}

// Drives update_sand with made-up times and reads the global sand record back. The two models give
// one object, "roca", and one tree, "arbol_seco", whose sand stops at 0.9 and not 1.
class Map3dSand : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.name = "dunas";
    scene_.scale = kScale;
    scene_.models.resize(2);
    scene_.models[0].name = "roca";
    scene_.models[1].name = "arbol_seco";
  }
  // Off keeps the same focus coordinates and only ends the storm.
  void storm(bool on) { map3d::set_light_focus(on, kFocusX, kFocusY); }
  // Updates from `from` to `to` in frames of `dt` seconds.
  float run(float from, float to, float dt = 0.1f) {
    // The update at `from` itself is left to the caller. The last step is cut to land on `to`, and
    // the small slack stops rounding from adding a tiny extra step.
    float t = from;
    while (t < to - 1e-3f) {
      t = std::min(t + dt, to);
      scene_.update_sand(t);
    }
    return t;
  }
  // A missing record or an index past its end reads as 0, so tests can ask before any sand exists.
  float amount(std::size_t i) const {
    const map3d::sand_record_t* r = map3d::sand_amounts();
    return r != nullptr && i < r->amounts.size() ? r->amounts[i] : 0.0f;
  }

  qm::test::FreshStatics fresh_;
  scene_t scene_;
};

TEST_F(Map3dSand, SettlesWithinReachOfTheFocusInTwentySeconds) {
  struct reach_case {
    float distance;
    std::uint32_t model;
    std::uint8_t kind;
    float full;
  };
  // Sand is full up to 896 px and falls in a straight line to nothing at 1280. At 1088 that gives
  // (1280 - 1088) / 384 = 0.5, and 0.9 * 0.5 = 0.45 for a tree.
  const reach_case cases[] = {
      {0.0f, 0, 0, 1.0f},    {500.0f, 0, 1, 1.0f},    {896.0f, 0, 0, 1.0f}, {1088.0f, 0, 0, 0.5f},
      {1280.0f, 0, 0, 0.0f}, {4000.0f, 0, 0, 0.0f},   {0.0f, 1, 2, 0.9f},   {896.0f, 1, 2, 0.9f},
      {1088.0f, 1, 2, 0.45f}, {1280.0f, 1, 2, 0.0f},
  };
  for (const reach_case& c : cases) scene_.instances.push_back(placed(c.model, c.kind, kFocusX + c.distance, kFocusY));
  storm(true);
  // The first update only starts the clock; sand settles from the next one on.
  scene_.update_sand(100.0f);
  // 19.5 s at 1/20 a second gives 0.975, just short of full. Lower targets are met sooner, 0.9
  // after 18 s, so only the full ones are checked as still rising.
  run(100.0f, 119.5f, 0.5f);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("distance " + std::to_string(cases[i].distance) + ", kind " + std::to_string(cases[i].kind));
    // Still rising half a second before the twenty seconds are up.
    if (cases[i].full == 1.0f) {
      EXPECT_LT(amount(i), cases[i].full - 0.01f);
    }
  }
  run(119.5f, 120.0f, 0.5f);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("distance " + std::to_string(cases[i].distance) + ", kind " + std::to_string(cases[i].kind));
    EXPECT_NEAR(amount(i), cases[i].full, 1e-5f);
  }
  run(120.0f, 200.0f);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(amount(i), cases[i].full, 1e-5f);
}

TEST_F(Map3dSand, AFullHeapNeedsFiveMinutesToBlowAway) {
  scene_.instances = {placed(0, 0, kFocusX, kFocusY), placed(1, 2, kFocusX + 10.0f, kFocusY)};
  storm(true);
  scene_.update_sand(0.0f);
  run(0.0f, 30.0f, 0.5f);
  ASSERT_NEAR(amount(0), 1.0f, 1e-5f);
  storm(false);
  // 150 s at 1/300 a second takes 0.5 off both, from 1 to 0.5 and from 0.9 to 0.4. The loss is a
  // fixed amount, not a share of the heap.
  run(30.0f, 180.0f, 0.5f);
  EXPECT_NEAR(amount(0), 0.5f, 1e-3f);
  EXPECT_NEAR(amount(1), 0.4f, 1e-3f);
  // 299.5 s leaves about 0.0017, so the heap is not gone early.
  run(180.0f, 329.5f, 0.5f);
  EXPECT_GT(amount(0), 0.0f);
  run(329.5f, 330.0f, 0.5f);
  EXPECT_NEAR(amount(0), 0.0f, 1e-4f);
  // Further updates clear any rounding remainder, after which no amount is above 0 and the record
  // is no longer handed out.
  run(330.0f, 331.0f, 0.5f);
  EXPECT_EQ(map3d::sand_amounts(), nullptr) << "no sand left: the record goes quiet";
}

TEST_F(Map3dSand, ALowerTargetIsApproachedSlowlyAndNeverUndershot) {
  scene_.instances = {placed(0, 0, kFocusX, kFocusY)};
  storm(true);
  scene_.update_sand(0.0f);
  run(0.0f, 25.0f, 0.5f);
  // The storm moves on: the instance now lies midway along the ramp.
  map3d::set_light_focus(true, kFocusX + 1088.0f, kFocusY);
  // The new target is 0.5, but 60 s at the blowing-away speed takes off only 0.2.
  run(25.0f, 85.0f, 0.5f);
  EXPECT_NEAR(amount(0), 0.8f, 1e-3f);
  // 375 s in all would take off 1.25, so the amount must stop at the target.
  run(85.0f, 400.0f, 0.5f);
  EXPECT_NEAR(amount(0), 0.5f, 1e-5f);
}

TEST_F(Map3dSand, AmountsChangeOnlyEveryHalfSecond) {
  scene_.instances = {placed(0, 0, kFocusX, kFocusY)};
  storm(true);
  scene_.update_sand(10.0f);
  EXPECT_EQ(amount(0), 0.0f);
  scene_.update_sand(10.2f);
  // 0.49 s after the first update, still too soon.
  scene_.update_sand(10.49f);
  EXPECT_EQ(amount(0), 0.0f);
  const std::uint64_t before = map3d::sand_revision();
  scene_.update_sand(10.5f);
  // Half a second of the twenty: 0.5 / 20 = 0.025.
  EXPECT_NEAR(amount(0), 0.025f, 1e-6f);
  EXPECT_EQ(map3d::sand_revision(), before + 1);
  scene_.update_sand(10.9f);
  EXPECT_NEAR(amount(0), 0.025f, 1e-6f);
  EXPECT_EQ(map3d::sand_revision(), before + 1);
  // A late update counts the whole time since the last.
  scene_.update_sand(11.2f);
  // 0.7 s have passed since the update at 10.5, the skipped call at 10.9 included: 0.025 + 0.7 /
  // 20 = 0.06.
  EXPECT_NEAR(amount(0), 0.06f, 1e-6f);
  EXPECT_EQ(map3d::sand_revision(), before + 2);
}

TEST_F(Map3dSand, TheRevisionMovesOnlyWhenSomeAmountChanged) {
  // The second instance stands 3000 px off, past the 1280 px reach, so only the first can move the
  // revision.
  scene_.instances = {placed(0, 0, kFocusX, kFocusY), placed(0, 0, kFocusX + 3000.0f, kFocusY)};
  scene_.update_sand(0.0f);
  run(0.0f, 5.0f);
  EXPECT_EQ(map3d::sand_revision(), 0u) << "no storm, no sand";
  // A storm far from every instance changes nothing either.
  map3d::set_light_focus(true, kFocusX + 20000.0f, kFocusY);
  run(5.0f, 10.0f);
  EXPECT_EQ(map3d::sand_revision(), 0u);
  EXPECT_EQ(map3d::sand_amounts(), nullptr);
  storm(true);
  std::uint64_t last = map3d::sand_revision();
  float t = 10.0f;
  // Ten updates bring the heap to about 0.25, far from full, so each one changes an amount and
  // moves the revision by one.
  for (int update = 0; update < 10; ++update) {
    t += 0.5f;
    scene_.update_sand(t);
    EXPECT_EQ(map3d::sand_revision(), last + 1);
    last = map3d::sand_revision();
  }
  // 25 more seconds take the heap past the twenty it needs, so the run after this one finds it
  // full.
  run(t, 40.0f);
  last = map3d::sand_revision();
  run(40.0f, 60.0f);
  EXPECT_EQ(map3d::sand_revision(), last) << "a full heap under a steady storm stays put";
}

TEST_F(Map3dSand, TreesAreArbolModelsOfKindAboveOneAndKindsZeroAndOneAreObjects) {
  struct class_case {
    std::string model;
    std::uint8_t kind;
    std::uint8_t expected;
  };
  // Class 2 is a tree, 1 an object and 0 takes no sand. Kinds 0 and 1 are objects whatever the
  // name; above that the name must start with "arbol" in lower case, so "arbo", "Arbol" and
  // "pino_arbol" get 0.
  const class_case cases[] = {
      {"arbol", 2, 2},      {"arbolito", 2, 2}, {"arbol_pino", 7, 2}, {"arbo", 2, 0},   {"", 2, 0},
      {"Arbol", 2, 0},      {"pino_arbol", 2, 0}, {"roca", 3, 0},      {"arbol", 0, 1}, {"arbol", 1, 1},
      {"roca", 0, 1},       {"", 1, 1},
  };
  // The fixture's models go, so that model i, instance i and case i match.
  scene_.models.clear();
  for (const class_case& c : cases) {
    scene_.models.push_back({});
    scene_.models.back().name = c.model;
    scene_.instances.push_back(
        placed(static_cast<std::uint32_t>(scene_.models.size() - 1), c.kind, kFocusX, kFocusY));
  }
  // A model index past the list: an object still, never a tree.
  scene_.instances.push_back(placed(99, 0, kFocusX, kFocusY));
  scene_.instances.push_back(placed(99, 4, kFocusX, kFocusY));
  storm(true);
  scene_.update_sand(0.0f);
  scene_.update_sand(1.0f);
  const map3d::sand_record_t* r = map3d::sand_amounts();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->classes.size(), std::size(cases) + 2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("'" + cases[i].model + "' kind " + std::to_string(cases[i].kind));
    EXPECT_EQ(r->classes[i], cases[i].expected);
    // Instances without a class take no sand.
    EXPECT_EQ(r->amounts[i] > 0.0f, cases[i].expected != 0);
  }
  EXPECT_EQ(r->classes[std::size(cases)], 1);
  EXPECT_EQ(r->classes[std::size(cases) + 1], 0);
}

TEST_F(Map3dSand, HeapsStandOnTheReliefOrTheInstancesLowestPointWhicheverIsHigher) {
  // Without relief tiles the ground is the map's outside level: 3 m here,
  // wherever the instance stands off the grid.
  scene_.grid_width = 2;
  scene_.grid_height = 2;
  scene_.ground.relief_subdiv = 1;
  scene_.ground.ground_tile_index = {{0u, 0u}};
  scene_.ground.outside_level_on = true;
  scene_.ground.outside_level = 3.0f;
  // The level is in metres while boxes and heap heights are in pixels, hence the division by the
  // scale.
  const float relief_px = 3.0f / kScale;
  scene_.instances = {placed(0, 0, -500.0f, -500.0f, 10.0f), placed(0, 0, -500.0f, -500.0f, relief_px + 25.0f),
                      placed(0, 0, -500.0f, -500.0f, -40.0f)};
  storm(true);
  // The fixture's focus is thousands of pixels from these instances, so the storm is moved onto
  // them; otherwise no sand would settle and there would be no record to read.
  map3d::set_light_focus(true, -500.0f, -500.0f);
  scene_.update_sand(0.0f);
  scene_.update_sand(0.5f);
  const map3d::sand_record_t* r = map3d::sand_amounts();
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->heights[0], relief_px, 1e-2f);
  EXPECT_NEAR(r->heights[1], relief_px + 25.0f, 1e-2f);
  EXPECT_NEAR(r->heights[2], relief_px, 1e-2f);
}

// Hundreds of instances over a relief with holes, some off the grid: each
// heap stands on the one-point read's relief under it or its lowest point,
// bit for bit, whatever chunk of the batch read it came in.
TEST_F(Map3dSand, EveryInstanceStandsOnTheReliefUnderItAcrossManyInstances) {
  scene_.grid_width = 10;
  scene_.grid_height = 10;
  map3d::ground_t& ground = scene_.ground;
  ground.relief_subdiv = 3;
  for (std::uint16_t ty = 0; ty < 10; ++ty) {
    for (std::uint16_t tx = 0; tx < 10; ++tx) {
      // For example tiles (0, 1) and (3, 0) are left out: 0 * 3 + 1 = 1, and 3 * 3 + 0 = 9, which
      // leaves 1 after division by 8.
      if ((tx * 3 + ty) % 8 == 1) continue;  // holes
      ground.relief_tiles.insert(ground.relief_tiles.end(), {tx, ty});
      // A tile cut in 3 has 4 by 4 corner points, so 16 entries of three weights each.
      for (int k = 0; k < 16; ++k) {
        // Keeps the low eight bits, so larger sums wrap: 9 * 29 + 15 * 11 = 426 becomes 170.
        const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
        ground.relief_weights.insert(ground.relief_weights.end(),
                                     {byte(tx * 29 + k * 11), byte(ty * 17 + k), byte(tx * ty * 3 + k)});
      }
    }
  }
  ground.relief_gain = {2.1f, 0.9f, 0.37f};
  ground.outside_level_on = true;
  ground.outside_level = 0.75f;
  // Called once tiles, weights and gains are in place, since it builds from the scene as it
  // stands.
  map3d::build_ground_mesh(scene_);
  std::uint32_t seed = 11;
  for (int i = 0; i < 700; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits of the seed give a fraction below 1, so positions run from -40 to 340 and
    // the negative ones fall off the grid. The fixed seed repeats the same 700 places on every
    // run.
    const float x = static_cast<float>(seed >> 8) / 16777216.0f * 380.0f - 40.0f;
    seed = seed * 1664525u + 1013904223u;
    const float y = static_cast<float>(seed >> 8) / 16777216.0f * 380.0f - 40.0f;
    // Box bottoms cycle through 0, 12 and so on up to 96 px.
    scene_.instances.push_back(placed(0, 0, x, y, static_cast<float>(i % 9) * 12.0f));
  }
  storm(true);
  // The farthest corner is about 269 px from this focus, so every instance is well within full
  // reach.
  map3d::set_light_focus(true, 150.0f, 150.0f);
  scene_.update_sand(0.0f);
  scene_.update_sand(0.5f);
  const map3d::sand_record_t* r = map3d::sand_amounts();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->heights.size(), scene_.instances.size());
  int differ = 0;
  for (std::size_t i = 0; i < scene_.instances.size(); ++i) {
    const map3d::instance_t& in = scene_.instances[i];
    // The height read takes and returns metres; the result goes back to pixels before it is
    // compared with the box bottom.
    const float relief = map3d::heightfield_height(scene_, in.x * kScale, in.y * kScale) / kScale;
    const float want = std::max(relief, in.bounds_min[2]);
    // The comparison is exact on purpose. Each mismatch is counted, but only the first five are
    // printed.
    if (r->heights[i] != want && differ++ < 5) {
      ADD_FAILURE() << "instance " << i << ": " << r->heights[i] << " vs " << want;
    }
  }
  EXPECT_EQ(differ, 0);
}

TEST_F(Map3dSand, EachMapKeepsItsOwnSandAndAChangedInstanceListStartsOver) {
  scene_.instances = {placed(0, 0, kFocusX, kFocusY)};
  storm(true);
  scene_.update_sand(0.0f);
  run(0.0f, 10.0f, 0.5f);
  ASSERT_NEAR(amount(0), 0.5f, 1e-4f);

  scene_t other;
  other.name = "oasis";
  other.scale = kScale;
  // Both stand 5000 px or more from the focus, so this map gathers nothing while it is the current
  // one.
  other.instances = {placed(0, 0, kFocusX + 5000.0f, kFocusY), placed(0, 0, kFocusX + 6000.0f, kFocusY)};
  other.update_sand(10.5f);
  EXPECT_EQ(map3d::sand_amounts(), nullptr) << "the other map has no sand yet";
  other.update_sand(11.0f);
  EXPECT_EQ(map3d::sand_amounts(), nullptr);

  // Back on the first map the heap is where it was left.
  scene_.update_sand(11.0f);
  ASSERT_NE(map3d::sand_amounts(), nullptr);
  // The first map's last update was at 10.0, so the whole second until 11.0 counts, including the
  // time spent on the other map.
  EXPECT_NEAR(amount(0), 0.5f + 1.0f / 20.0f, 1e-4f);

  // One more instance: the record is made again from nothing.
  scene_.instances.push_back(placed(0, 0, kFocusX, kFocusY));
  scene_.update_sand(12.0f);
  // The list grew from one instance to two, so the old amounts no longer fit it; this update only
  // starts a new clock.
  EXPECT_EQ(map3d::sand_amounts(), nullptr);
  scene_.update_sand(12.5f);
  EXPECT_NEAR(amount(0), 0.025f, 1e-6f);
  EXPECT_NEAR(amount(1), 0.025f, 1e-6f);
}

TEST_F(Map3dSand, WithoutAnyStormNoRecordIsMadeAndNothingIsHanded) {
  scene_.instances = {placed(0, 0, kFocusX, kFocusY)};
  run(0.0f, 30.0f);
  EXPECT_EQ(map3d::sand_amounts(), nullptr);
  EXPECT_EQ(map3d::sand_revision(), 0u);
  // When a storm starts, the record begins at that moment.
  storm(true);
  // The thirty calm seconds must not count as settling time. The clock starts here, so 30.4 is too
  // early and 30.5 gives the first 0.025.
  scene_.update_sand(30.0f);
  scene_.update_sand(30.4f);
  EXPECT_EQ(map3d::sand_amounts(), nullptr);
  scene_.update_sand(30.5f);
  EXPECT_NEAR(amount(0), 0.025f, 1e-6f);
}

TEST_F(Map3dSand, AClockThatWentBackDoesNotHoldTheSandStill) {
  scene_.instances = {placed(0, 0, kFocusX, kFocusY)};
  storm(true);
  scene_.update_sand(500.0f);
  scene_.update_sand(501.0f);
  const float before = amount(0);
  ASSERT_GT(before, 0.0f);
  // An earlier time becomes the new starting point and the amounts stay. Measured from 501, the
  // elapsed time would be negative and the half second would not come round for another 500 s.
  scene_.update_sand(1.0f);
  scene_.update_sand(1.5f);
  EXPECT_NEAR(amount(0), before + 0.025f, 1e-6f);
}

}  // namespace
