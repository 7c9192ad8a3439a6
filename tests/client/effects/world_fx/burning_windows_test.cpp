// The burning windows of 3D buildings: which models count their interior
// points, the spread-out burning order, which points burn at a level, the
// particle cap and the focus window, and the per-map burning level.
#include "client/effects/world_fx/burning_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "client/core/game.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"

namespace {

namespace effects = qm::shared::effects;
using effects::FireParticle;
using effects::WindowPoint;
using effects::WindowPointSet;

// The matrix is column-major: the uniform scale sits on the diagonal and the translation in
// elements 12 to 14, so a model point p lands at scale * p plus the translation. With x 100 and
// scale 2, model x 10 becomes 120.
std::array<float, 16> translation(float x, float y, float z = 0.0f, float scale = 1.0f) {
  return {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, x, y, z, 1};
}

// The effect code runs here against a hand-moved clock and a fake 3D view. The fake hooks read the
// fixture's members at each call, so a test can change the buildings or the camera at any point
// and the next rebuild or update sees it.
class BurningWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    effects::set_effect_clock_source([this] { return clock_; });
    // This first read fixes the clock's origin, so it must come before the advance. Afterwards the
    // time is 1000, and a stamp taken in a test cannot be mistaken for 0, the value a forgotten
    // fire activity has.
    ASSERT_EQ(effects::get_time_ms(), 0);
    advance(1000);
    effects::WorldFx3d fake;
    fake.window_point_sets = [this] { return sets; };
    fake.camera = [this] { return camera; };
    effects::world_fx_3d() = fake;
  }
  void TearDown() override {
    // The fake hooks capture this fixture, so they have to be replaced before it is destroyed; the
    // same holds for the clock source.
    effects::world_fx_3d() = effects::map3d_world_fx();
    effects::set_effect_clock_source({});
  }

  void advance(std::int64_t ms) { clock_ += std::chrono::milliseconds(ms); }
  // Level stamps are compared as 32-bit milliseconds, hence the narrowing.
  static std::uint32_t now() { return static_cast<std::uint32_t>(effects::get_time_ms()); }

  // `count` points in a row along x, 10 pixels apart, in model space.
  static WindowPointSet building(const std::string& name, int count, std::array<float, 16> transform,
                                 float size_x = 10.0f, float size_y = 10.0f) {
    WindowPointSet set;
    set.model_name = name;
    // The default footprint of 10 by 10 gives 100, well below the 600 a building without a special
    // name must exceed for its interior points to count.
    set.size = {size_x, size_y, 8.0f};
    set.transform = transform;
    for (int i = 0; i < count; ++i) set.points.push_back({10.0f * static_cast<float>(i), 0.0f, 5.0f, false});
    return set;
  }
  // Writes the map's points directly, skipping the rebuild, so a test chooses the burning orders
  // itself instead of getting them from the hash.
  static void use_points(const std::vector<float>& orders, float x = 0.0f, float y = 0.0f) {
    effects::burning_windows().points.clear();
    for (const float order : orders) {
      WindowPoint p;
      p.x = x;
      p.y = y;
      p.order = order;
      effects::burning_windows().points.push_back(p);
    }
  }
  static std::vector<float> active_orders() {
    std::vector<float> out;
    for (const WindowPoint& p : effects::burning_windows().active) out.push_back(p.order);
    return out;
  }

  qm::test::FreshStatics fresh_;
  std::vector<WindowPointSet> sets;
  effects::WorldFxCamera camera;

 private:
  // Only advance() moves this after construction, so ages are exact to the millisecond however
  // long a test takes.
  std::chrono::steady_clock::time_point clock_ = std::chrono::steady_clock::now();
};

TEST(InteriorLights, NamedBuildingsAlwaysCountOthersByTheirFootprint) {
  struct Case {
    const char* name;
    float x, y;
    bool lit;
  };
  // A name counts when it matches in full or up to its first bar, so "009-hotelx" and "|009-hotel"
  // do not. Other models need an area strictly above 600: 25 * 24 is exactly 600 and stays dark,
  // 25 * 24.1 is 602.5 and is lit, and "009-hotelx" gets in at 30 * 21 = 630.
  const Case cases[] = {
      {"009-hotel|x", 1, 1, true},         {"009-hotel", 0, 0, true},
      {"009-hotelx", 1, 1, false},         {"009-hotelx", 30, 21, true},
      {"010-bank|roof|2", 2, 2, true},     {"b1-006-castle01", 1, 1, true},
      {"b1-006-castle", 1, 1, true},       {"b1-006-castle0", 1, 1, false},
      {"tower", 25, 24, false},            {"tower", 25, 24.1f, true},
      {"|009-hotel", 1, 1, false},         {"", 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(effects::model_has_interior_lights(c.name, c.x, c.y), c.lit) << c.name << " " << c.x * c.y;
  }
}

// Runs three buildings through one rebuild and checks position, scale and order. The order is
// checked by its rule rather than by fixed values, since the first point depends on a hash of the
// building's position.
TEST_F(BurningWindowsTest, PointsAreMovedIntoTheMapAndOrderedFarthestFirstPerBuilding) {
  WindowPointSet small = building("hut", 5, translation(100.0f, 200.0f, 30.0f, 2.0f));
  small.points.push_back({1.0f, 1.0f, 1.0f, true});  // indoors: no for a small hut
  // Its footprint is as small as the hut's, so its interior point counts through the name alone.
  // Model (3, 4) moves to (-47, 74).
  WindowPointSet hotel = building("009-hotel|a", 0, translation(-50.0f, 70.0f));
  hotel.points.push_back({3.0f, 4.0f, 5.0f, true});
  // Points come out in the order of the sets. The hut gives five, the empty building none and the
  // hotel one, which makes six.
  sets = {small, building("empty", 0, translation(0, 0)), hotel};
  effects::rebuild_window_points();

  const std::vector<WindowPoint>& points = effects::burning_windows().points;
  ASSERT_EQ(points.size(), 6u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(i)].x, 100.0f + 20.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(i)].y, 200.0f);
    EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(i)].z, 40.0f);
    EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(i)].scale, 1.0f);
  }
  EXPECT_FLOAT_EQ(points[5].x, -47.0f);
  EXPECT_FLOAT_EQ(points[5].y, 74.0f);
  EXPECT_FLOAT_EQ(points[5].scale, 0.75f) << "an interior point";
  EXPECT_FLOAT_EQ(points[5].order, 0.0f) << "its building's only point";

  // The hut's five take 0, 0.2, ..., 0.8 from the hashed start, each next
  // point the one farthest from those already ordered (the first on ties).
  const auto start = static_cast<std::size_t>(
      std::min(std::floor(effects::hash01(100u * 374761393u + 200u * 668265263u) * 5.0f), 4.0f));
  // The start is the hash of the translation (100, 200) scaled to the five points; the cap at 4
  // keeps the index valid even for a hash of 1.
  EXPECT_FLOAT_EQ(points[start].order, 0.0f);
  std::vector<std::size_t> by_order(5);
  for (std::size_t i = 0; i < 5; ++i) {
    // An order is the point's position divided by the building's point count, so multiplying by 5
    // gives the position back: 0.6 is the fourth to burn.
    const float k = points[i].order * 5.0f;
    ASSERT_NEAR(k, std::round(k), 1e-5) << i;
    by_order[static_cast<std::size_t>(std::lround(k))] = i;
  }
  // Two points sharing a position would overwrite one slot and lose an index, so the sorted list
  // would no longer be 0 to 4.
  std::vector<std::size_t> sorted = by_order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::size_t>{0, 1, 2, 3, 4})) << "each order once";
  for (std::size_t k = 1; k < 5; ++k) {
    // Distance from p to the closest point among the first k ordered. Only x is compared because
    // the hut's points share their y and z.
    auto nearest_done = [&](std::size_t p) {
      float best = std::numeric_limits<float>::infinity();
      for (std::size_t d = 0; d < k; ++d) best = std::min(best, std::fabs(points[p].x - points[by_order[d]].x));
      return best;
    };
    // No point left for later may lie farther from the ordered ones than the point chosen at k.
    // Starting at x 100, for example, 180 follows at distance 80, then 140 at distance 40, and 120
    // and 160 tie at 20.
    for (std::size_t later = k + 1; later < 5; ++later) {
      EXPECT_GE(nearest_done(by_order[k]), nearest_done(by_order[later])) << k;
    }
  }
}

// Converting a float outside the integer's range is undefined in C++, so the result is pinned
// here: too large, too small and not a number all hash like -2147483648. A large positive value
// does not go to the highest integer.
TEST_F(BurningWindowsTest, ATranslationBeyond32BitsHashesAsTheLowestValue) {
  auto start_of = [&](float tx) {
    // Scale 0 keeps every point on the translation: ties keep index order,
    // so only the start depends on the hash.
    sets = {building("hut", 7, translation(tx, 0.0f, 0.0f, 0.0f))};
    effects::rebuild_window_points();
    const auto& points = effects::burning_windows().points;
    // Exactly one of the seven points has order 0, and its index is the hashed start.
    return std::find_if(points.begin(), points.end(), [](const WindowPoint& p) { return p.order == 0.0f; }) -
           points.begin();
  };
  const auto lowest = start_of(-2147483648.0f);
  EXPECT_EQ(start_of(1e10f), lowest);
  EXPECT_EQ(start_of(std::numeric_limits<float>::quiet_NaN()), lowest);
  EXPECT_EQ(start_of(-1e12f), lowest);
}

TEST_F(BurningWindowsTest, TheLevelSetsTheShareOfPointsOnFireStrictly) {
  use_points({0.0f, 1.0f / 7.0f, 2.0f / 7.0f, 3.0f / 7.0f, 4.0f / 7.0f, 5.0f / 7.0f, 6.0f / 7.0f});
  struct Case {
    std::int32_t level;
    std::size_t burning;
  };
  // A point burns when level / 7 is greater than its order. At level 2 the orders 0 and 1/7 pass,
  // while 2/7 equals the limit and stays out. Levels below 1 light nothing and 40 lights no more
  // than 7 does.
  const Case cases[] = {{0, 0}, {-1, 0}, {1, 1}, {2, 2}, {6, 6}, {7, 7}, {40, 7}};
  for (const Case& c : cases) {
    effects::world_fx_state().burning_level = c.level;
    // Zero seconds add nothing to the owed particles, so this step only picks the active points.
    effects::update_burning_windows(0.0f);
    EXPECT_EQ(effects::burning_windows().active.size(), c.burning) << c.level;
  }
  // Coming down from level 40 shows that the active list is rebuilt at each update and not just
  // added to.
  effects::world_fx_state().burning_level = 1;
  effects::update_burning_windows(0.0f);
  EXPECT_EQ(active_orders(), std::vector<float>{0.0f}) << "order 0 burns at every level";
}

TEST_F(BurningWindowsTest, OnlyPointsNearTheCameraFocusBurn) {
  camera.focus_x = 1000.0f;
  camera.focus_y = -500.0f;
  effects::BurningWindows& w = effects::burning_windows();
  w.points.clear();
  const float near = 1699.0f;
  const float far = 1700.0f;
  // The reach is below 1700 on each axis separately, a square and not a circle: (-1699, 1699) is
  // about 2403 away and still burns. The first, second and last offsets pass, and the active list
  // keeps them in that order.
  for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{
           {near, 0}, {-near, near}, {far, 0}, {0, -far}, {-far, 0}, {0, near}}) {
    WindowPoint p;
    p.x = 1000.0f + dx;
    p.y = -500.0f + dy;
    w.points.push_back(p);
  }
  effects::world_fx_state().burning_level = 7;
  effects::update_burning_windows(0.0f);
  ASSERT_EQ(w.active.size(), 3u);
  EXPECT_FLOAT_EQ(w.active[0].x, 2699.0f);
  EXPECT_FLOAT_EQ(w.active[1].x, -699.0f);
  EXPECT_FLOAT_EQ(w.active[2].y, 1199.0f);
}

// A frame looks only at the squares around the focus, yet picks exactly the
// points the reach test picks over the whole map, in the points' order:
// focuses on and beside the squares' edges, points on the reach's edges,
// far away and not a number, a focus moving within one square, and points
// added after a frame.
TEST_F(BurningWindowsTest, TheFocusSquaresPickWhatTheWholeMapScanPicks) {
  effects::BurningWindows& w = effects::burning_windows();
  w.points.clear();
  auto add = [&w](float x, float y, float order) {
    WindowPoint p;
    p.x = x;
    p.y = y;
    p.order = order;
    w.points.push_back(p);
  };
  int n = 0;
  // Steps of 425 give 43 values on each axis. The orders cycle through 0 to 0.9, and level 5
  // passes those below 5/7, about 0.714, so 0.8 and 0.9 drop out even close to the focus.
  for (float x = -9000.0f; x <= 9000.0f; x += 425.0f) {
    for (float y = -9000.0f; y <= 9000.0f; y += 425.0f) add(x, y, static_cast<float>(n++ % 10) / 10.0f);
  }
  // A comparison with a value that is not a number is false, so the first two points can never be
  // in reach. The third has coordinates far beyond what a 32-bit integer holds.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  add(nan, 0.0f, 0.0f);
  add(0.0f, nan, 0.0f);
  add(1.0e30f, -1.0e30f, 0.0f);
  effects::world_fx_state().burning_level = 5;
  // The plain scan over all points that the update's result is measured against. For a focus that
  // is not a number, or one far off the map, it returns an empty list.
  auto expected = [&w](float fx, float fy) {
    std::vector<std::pair<float, float>> out;
    for (const WindowPoint& p : w.points) {
      if (5.0f / 7.0f > p.order && std::fabs(p.x - fx) < 1700.0f && std::fabs(p.y - fy) < 1700.0f) {
        out.emplace_back(p.x, p.y);
      }
    }
    return out;
  };
  auto active = [&w] {
    std::vector<std::pair<float, float>> out;
    for (const WindowPoint& p : w.active) out.emplace_back(p.x, p.y);
    return out;
  };
  const std::pair<float, float> focuses[] = {{0, 0},          {3400, 3400},   {3399.9f, -3400.1f}, {1700, -1700},
                                             {-6800, 5100},   {8999, -8999},  {-1.0e7f, 0},        {nan, 0},
                                             {425.5f, 849.5f}, {3000, 3000},  {10, 3390}};
  for (const auto& [fx, fy] : focuses) {
    SCOPED_TRACE(std::to_string(fx) + ", " + std::to_string(fy));
    camera.focus_x = fx;
    camera.focus_y = fy;
    effects::update_burning_windows(0.0f);
    // Comparing whole vectors checks the order of the picks as well as which points are in them.
    EXPECT_EQ(active(), expected(fx, fy));
  }
  // Added straight to the list with no rebuild call, so the next update has to notice the change
  // itself. It is last in the points, so it must also be last among the active ones.
  add(100.0f, 100.0f, 0.0f);
  camera.focus_x = 0.0f;
  camera.focus_y = 0.0f;
  effects::update_burning_windows(0.0f);
  // back() on an empty vector is undefined, so the test has to stop here if nothing is active.
  ASSERT_FALSE(w.active.empty());
  EXPECT_EQ(active(), expected(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(w.active.back().x, 100.0f);
}

TEST_F(BurningWindowsTest, ActivePointsSpawnFlamesSparksAndSmoke) {
  use_points({0.0f, 0.5f}, 40.0f, 60.0f);
  effects::BurningWindows& w = effects::burning_windows();
  w.points[1].scale = 0.75f;
  w.points[1].x = 80.0f;
  effects::world_fx_state().burning_level = 7;
  {
    // The second point, then every r 0: a spark and smoke come along.
    qm::test::RandScript rand({1}, 0);
    // One whole particle is owed and no time passes, so exactly one flame is due. The zero draws
    // then let a spark and a puff of smoke come with it.
    w.owed = 1.0f;
    effects::update_burning_windows(0.0f);
    ASSERT_EQ(w.particles.size(), 3u);
    // The scripted values are handed out in call order, so an added or dropped draw would shift
    // the meaning of those after it. 1 + 9 + 6 + 5 gives 21.
    EXPECT_EQ(rand.draws(), 21u) << "pick, 9 for the flame, 6 for the spark, 5 for the smoke";
    const FireParticle& flame = w.particles[0];
    EXPECT_EQ(flame.kind, FireParticle::kFlame);
    // A draw of 0 takes the low end of the spread: 80 - 6 in x and 60 - 6 in y. The spark below is
    // shifted in x only.
    EXPECT_FLOAT_EQ(flame.x, 74.0f);
    EXPECT_FLOAT_EQ(flame.y, 54.0f);
    EXPECT_FLOAT_EQ(flame.z, -3.0f);
    EXPECT_FLOAT_EQ(flame.vz, 1.6f);
    // About 0.32, where a point of scale 1 would give 0.43.
    EXPECT_FLOAT_EQ(flame.size, 0.5f * 0.38f * 0.82f * 2.3f * 1.2f * 0.75f) << "interior points burn smaller";
    const FireParticle& spark = w.particles[1];
    EXPECT_EQ(spark.kind, FireParticle::kSpark);
    EXPECT_FLOAT_EQ(spark.x, 74.0f);
    EXPECT_FLOAT_EQ(spark.y, 60.0f);
    EXPECT_FLOAT_EQ(spark.z, 4.0f);
    EXPECT_FLOAT_EQ(spark.life, 1.0f);
    const FireParticle& smoke = w.particles[2];
    EXPECT_EQ(smoke.kind, FireParticle::kSmoke);
    EXPECT_FLOAT_EQ(smoke.z, 21.6f);
    EXPECT_FLOAT_EQ(smoke.life, 2.2f);
    EXPECT_FLOAT_EQ(smoke.size, 12.0f);
  }
  {
    // 26 * 1.3 a second for each of the two points; every r 1 lives 1.2 s.
    w.particles.clear();
    // Starting from nothing owed, one second at 33.8 for each of two points makes 67.6: 67 flames
    // appear and 0.6 is carried over. Draws at the maximum bring no sparks or smoke, so the count
    // is flames alone.
    w.owed = 0.0f;
    qm::test::RandScript rand({}, qm::shared::kRandMax);
    effects::update_burning_windows(1.0f);
    EXPECT_EQ(w.particles.size(), 67u);
    EXPECT_NEAR(w.owed, 0.6f, 1e-3);
  }
}

TEST_F(BurningWindowsTest, SpawningStopsAt4000ParticlesAndDropsWhatIsOwed) {
  use_points({0.0f});
  effects::BurningWindows& w = effects::burning_windows();
  effects::world_fx_state().burning_level = 7;
  FireParticle lasting;
  // Long enough to outlast both half-second updates, so no slot is freed by a particle dying.
  lasting.life = 100.0f;
  // One slot is left. Half a second at one point owes 16.9 particles; one fits and the rest is
  // dropped, so no burst is waiting when room appears later.
  w.particles.assign(effects::kWindowFireParticleCap - 1, lasting);
  qm::test::RandScript rand({}, qm::shared::kRandMax);
  effects::update_burning_windows(0.5f);
  EXPECT_EQ(w.particles.size(), effects::kWindowFireParticleCap);
  EXPECT_EQ(w.owed, 0.0f);
  effects::update_burning_windows(0.5f);
  EXPECT_EQ(w.particles.size(), effects::kWindowFireParticleCap);
}

// The steps share one clock and one level table, so each depends on the state the step before it
// left. No particle update runs here, so the embers go away only when a level change clears them.
TEST_F(BurningWindowsTest, PerMapLevelsFollowTheCrusadeAndRecentFireActivity) {
  effects::BurningWindows& w = effects::burning_windows();
  effects::WorldFxState& shared = effects::world_fx_state();
  FireParticle ember;
  ember.life = 9.0f;

  // The crusade's level is published and held.
  effects::update_burning_level("town", 3);
  EXPECT_EQ(shared.burning_level, 3);
  EXPECT_EQ(w.levels["town"].since, now());
  EXPECT_TRUE(w.levels["town"].on);
  const std::uint32_t since = now();
  // Moves the clock so that a wrong restamp would show as a different time.
  advance(500);
  effects::update_burning_level("town", 2);
  EXPECT_EQ(w.levels["town"].since, since) << "only a rise restamps";
  // -1 means there is no crusade level to report, and the held level 2 stays in force.
  effects::update_burning_level("town", -1);
  EXPECT_EQ(shared.burning_level, 2) << "still on, no activity needed";
  // The stamp dates from the first call, as the drop to 2 did not renew it, so the level is now
  // 3000.5 s old.
  advance(3000000);
  effects::update_burning_level("town", -1);
  EXPECT_EQ(shared.burning_level, 0) << "held for 3000 s at most";

  // Fire activity raises a cold map to 7 for a minute.
  w.particles.assign(4, ember);
  // This only records the time; the level rises at the next update_burning_level call.
  effects::note_fire_activity();
  effects::update_burning_level("town", -1);
  EXPECT_EQ(shared.burning_level, 7);
  EXPECT_EQ(w.particles.size(), 4u);
  // The activity holds for less than 60000 ms. The level calls in between do not renew it, or the
  // single millisecond further on would not end it.
  advance(59999);
  effects::update_burning_level("town", -1);
  EXPECT_EQ(shared.burning_level, 7);
  advance(1);
  effects::update_burning_level("town", -1);
  EXPECT_EQ(shared.burning_level, 0);
  EXPECT_TRUE(w.particles.empty()) << "level 0 puts the fire out";

  // Entering another map forgets the activity.
  effects::note_fire_activity();
  effects::update_burning_level("town", -1);
  ASSERT_EQ(shared.burning_level, 7);
  effects::update_burning_level("farm", -1);
  // 0 is the stamp's cleared value. The clock has not moved since the activity, so only the change
  // of map can have ended it.
  EXPECT_EQ(shared.fire_activity_ms, 0u);
  EXPECT_EQ(shared.burning_level, 0);
  effects::update_burning_level("town", -1);
  EXPECT_EQ(shared.burning_level, 0) << "the town's 7 came from activity, not a crusade";
}

TEST_F(BurningWindowsTest, AResetEmptiesTheTableAndKeepsActivityFromRelighting) {
  effects::BurningWindows& w = effects::burning_windows();
  effects::update_burning_level("town", 5);
  FireParticle ember;
  ember.life = 9.0f;
  w.particles.assign(2, ember);
  // Drops the held level, the particles and the shared level together, so nothing goes on burning
  // from the old table.
  effects::reset_burning_levels();
  EXPECT_TRUE(w.levels.empty());
  EXPECT_TRUE(w.particles.empty());
  EXPECT_EQ(effects::world_fx_state().burning_level, 0);

  effects::note_fire_activity();
  effects::update_burning_level("town", -1);
  EXPECT_EQ(effects::world_fx_state().burning_level, 0) << "the reset outweighs the activity";
  // 0 is a real crusade level, unlike -1, and is enough to lift the reset. The activity is still
  // fresh because the clock never moved, so the next -1 raises the map to 7.
  effects::update_burning_level("town", 0);
  effects::update_burning_level("town", -1);
  EXPECT_EQ(effects::world_fx_state().burning_level, 7) << "a crusade level clears the reset";
}

// Goes through the render pass call instead of the effect function, to show that the map name and
// level arrive unchanged.
TEST_F(BurningWindowsTest, TheGameScreensCrusadeGroundStepFeedsTheLevel) {
  CGame game(0, qm::client::kIconResourceId);
  Screen_OnGame screen(&game);
  RenderPassCalls calls(screen);
  calls.crusade_ground_effect("town", 4);
  EXPECT_EQ(effects::world_fx_state().burning_level, 4);
  EXPECT_EQ(effects::burning_windows().levels["town"].level, 4);
  // The farm has neither a crusade level nor recent activity, so the town's 4 must not carry over
  // to it.
  calls.crusade_ground_effect("farm", -1);
  EXPECT_EQ(effects::world_fx_state().burning_level, 0);
}

}  // namespace
