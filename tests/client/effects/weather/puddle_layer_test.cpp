// The rain puddle layer without a graphics context: wetness, placement and
// shapes, the mask, the visible list and its atlas cells, the geometry handed
// to the drawing, and bad input.
#include "client/effects/weather/puddle_layer.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/VertexArray.hpp>
#include <cmath>
#include <set>
#include <vector>

#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/effects/weather/puddle_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "tests/client/map3d/query/ground_scenes.h"

namespace {

using qm::test::expected_window;
using qm::test::ExpectedPuddle;
using qm::test::round_patch;

// These tests move the clock and the weather and let update_puddle_layer do the rest: change the
// level, then place or drop puddles.
class PuddleWetness : public qm::test::PuddleTest {};

TEST_F(PuddleWetness, RainOfEachKindWetsTheGroundInItsTime) {
  struct Case {
    int kind;
    std::int64_t full_ms;
  };
  // At 50 ms a frame the three kinds add 0.002, 0.0016 and 0.001, so 100 ms before the end the
  // levels are 0.996, 0.9968 and 0.998, all under the 0.999 checked below.
  for (const Case& c : {Case{3, 25000}, Case{2, 31250}, Case{1, 50000}}) {
    qm::shared::reset_process_statics();
    rain(c.kind);
    // This frame only records the time. Without it the first frame of run_for would add nothing
    // and the whole run would end one step late.
    update_puddle_layer(game, static_cast<std::uint32_t>(now));
    EXPECT_EQ(layer().level, 0.0f) << "the first frame has no time step";
    run_for(c.full_ms - 100);
    EXPECT_LT(layer().level, 0.999f) << "kind " << c.kind;
    run_for(100);
    EXPECT_NEAR(layer().level, 1.0f, 1e-4f) << "kind " << c.kind;
    // Many small float steps may end slightly beside 1, hence the tolerance above. Another 200 ms
    // must hit the upper clamp, after which the value is exact.
    run_for(200);
    EXPECT_EQ(layer().level, 1.0f) << "kind " << c.kind;
  }
}

TEST_F(PuddleWetness, AFullLevelDriesInFortySecondsOnceNoRainFalls) {
  // Snow (4..6) and the sandstorm (7) dry the ground as no weather does.
  for (const int kind : {0, 4, 6, 7}) {
    qm::shared::reset_process_statics();
    rain(3);
    // One second more than the 25 needed, so the level sits exactly on its clamp and drying starts
    // from a true 1.
    run_for(26000);
    ASSERT_EQ(layer().level, 1.0f);
    rain(kind);
    // Drying takes 1/40000 a millisecond: 20000 ms leave 0.5, 39900 ms leave 0.0025, and the last
    // 200 ms run into the clamp at 0.
    run_for(20000);
    EXPECT_NEAR(layer().level, 0.5f, 1e-3f) << "kind " << kind;
    run_for(19900);
    EXPECT_GT(layer().level, 0.0f) << "kind " << kind;
    run_for(200);
    EXPECT_EQ(layer().level, 0.0f) << "kind " << kind;
  }
}

TEST_F(PuddleWetness, ALongGapCountsAsATenthOfASecond) {
  rain(3);
  update_puddle_layer(game, static_cast<std::uint32_t>(now));
  now += 5000;
  update_puddle_layer(game, static_cast<std::uint32_t>(now));
  // Only 100 of the 5000 ms count, which gives 0.004 and not 0.2. The stored frame time still
  // jumps to the present, so the rest of the gap is dropped and not spread over later frames.
  EXPECT_NEAR(layer().level, 100.0f / 25000.0f, 1e-7f);
  EXPECT_EQ(layer().last_frame_ms, static_cast<std::uint32_t>(now));
}

TEST_F(PuddleWetness, ANewMapWhileDryDropsTheLevelAtOnce) {
  rain(3);
  // The first frame adds nothing, so 249 steps of 0.002 give 0.498. One dry second takes 0.025 off
  // and leaves about 0.473.
  run_for(12500);
  rain(0);
  run_for(1000);
  ASSERT_GT(layer().level, 0.4f);
  ASSERT_FALSE(layer().puddles.empty());

  game.map_key = "zazuvi";
  // A single dry frame would lower the level by only 0.00125, so a level of 0 here can come only
  // from the change of map.
  run_for(50);
  EXPECT_EQ(layer().level, 0.0f);
  EXPECT_TRUE(layer().puddles.empty());
  EXPECT_EQ(layer().centre_x, kPuddleNoCentre);
  EXPECT_EQ(layer().map_name, "zazuvi");
}

TEST_F(PuddleWetness, ANewMapWhileRainingKeepsTheLevelAndPlacesItsOwnPuddles) {
  rain(3);
  run_for(12500);
  const float before = layer().level;
  game.map_key = "zazuvi";
  run_for(50);
  // The new map's first frame adds its normal 0.002 to the old level, so the change neither resets
  // the level nor skips a step.
  EXPECT_NEAR(layer().level, before + 50.0f / 25000.0f, 1e-5f);

  const auto expected = expected_window("zazuvi", 100, 100, 200, 200);
  ASSERT_FALSE(expected.empty());
  std::set<std::uint32_t> keys;
  for (const auto& entry : layer().puddles) keys.insert(entry.first);
  std::set<std::uint32_t> want;
  for (const auto& entry : expected) want.insert(entry.first);
  // Comparing whole key sets also catches a puddle of the old map left among the new ones.
  EXPECT_EQ(keys, want);
}

TEST_F(PuddleWetness, SwitchingBetween2dAnd3dPlacesThePuddlesAgain) {
  rain(3);
  run_for(1000);
  ASSERT_FALSE(layer().placed_3d);
  const std::size_t flat_count = layer().puddles.size();
  ASSERT_GT(flat_count, 0u);

  // In 3D a raised floor everywhere leaves no place flat enough.
  map3d::state().name = (true) ? "test3d" : "";
  map3d::switch_state().on = true;
  qm::test::level_terrain(map3d::state(), 0.0f);
  qm::test::level_grid(map3d::state(), 0.0f);
  map3d::set_view_active(true);
  // One frame is enough although the player stands on the same tile: a change of mode must trigger
  // placement by itself.
  run_for(50);
  EXPECT_TRUE(layer().placed_3d);
  EXPECT_TRUE(layer().puddles.empty());

  // The view stays active here. Turning the switch off is enough for the layer to place flat
  // again, and the same map and tile then give the same number of puddles.
  map3d::switch_state().on = false;
  run_for(50);
  EXPECT_FALSE(layer().placed_3d);
  EXPECT_EQ(layer().puddles.size(), flat_count);
}

TEST_F(PuddleWetness, TheGameScreensWeatherGroundStepRunsTheLayer) {
  Screen_OnGame screen(&game);
  RenderPassCalls calls(screen);
  rain(3);
  calls.call(RenderCall::kWeatherGround);
  // The first call had no time step, so this one adds 100 ms of heavy rain, 0.004. A gap of 100 ms
  // is also the longest that counts in full.
  now += 100;
  calls.call(RenderCall::kWeatherGround);
  EXPECT_EQ(layer().map_name, kMap);
  EXPECT_NEAR(layer().level, 100.0f / 25000.0f, 1e-7f);
  EXPECT_EQ(layer().puddles.size(), 31u);
}

// Calls place_puddles directly, so neither the level nor the clock decides whether puddles are
// placed.
class PuddlePlacement : public qm::test::PuddleTest {
 protected:
  void place() { place_puddles(game, player.x, player.y); }
  std::set<std::uint32_t> keys() const {
    std::set<std::uint32_t> out;
    for (const auto& entry : puddle_layer().puddles) out.insert(entry.first);
    return out;
  }
};

// Compares a placed puddle with the fixture's separate working of the same hash. The tolerances
// follow the size of the values: positions in the thousands of pixels carry more float error than
// shape factors below 1.
void expect_matches(const PuddlePatch& p, const ExpectedPuddle& e) {
  EXPECT_NEAR(p.x, e.x, 1e-3f) << p.key;
  EXPECT_NEAR(p.y, e.y, 1e-3f) << p.key;
  EXPECT_NEAR(p.radius, e.radius, 1e-4f) << p.key;
  EXPECT_NEAR(p.threshold, e.threshold, 1e-6f) << p.key;
  EXPECT_NEAR(p.a2, e.a2, 1e-6f) << p.key;
  EXPECT_NEAR(p.a3, e.a3, 1e-6f) << p.key;
  EXPECT_NEAR(p.a5, e.a5, 1e-6f) << p.key;
  EXPECT_NEAR(p.phi, e.phi, 1e-6f) << p.key;
  EXPECT_NEAR(p.phase, e.phase, 1e-5f) << p.key;
  EXPECT_EQ(p.mask_size, e.mask_size) << p.key;
  EXPECT_EQ(p.mask.size(), static_cast<std::size_t>(e.mask_size * e.mask_size)) << p.key;
  EXPECT_TRUE(p.seen) << p.key;
}

TEST_F(PuddlePlacement, EveryWindowTileGetsThePuddleItsHashDescribes) {
  place();
  const auto expected = expected_window(kMap, 100, 100, 200, 200);
  // Pins the number for this map and window, so an error that empties both sides cannot pass as
  // agreement.
  ASSERT_EQ(expected.size(), 31u);
  ASSERT_EQ(layer().puddles.size(), expected.size());
  for (const auto& [key, e] : expected) {
    const auto found = layer().puddles.find(key);
    ASSERT_NE(found, layer().puddles.end()) << key;
    EXPECT_EQ(found->second.key, key);
    expect_matches(found->second, e);
  }
  EXPECT_EQ(layer().centre_x, 100);
  EXPECT_EQ(layer().centre_y, 100);

  // Pinned: the puddle of tile (79, 99) on this map.
  const PuddlePatch& p = layer().puddles.at(79099);
  // The key 79099 is 1000 * 79 + 99. The tile's corner is (2528, 3168), and the hash moves the
  // puddle by at most 8 pixels each way. Fixed numbers fail even when the layer and the fixture's
  // formula are changed alike.
  EXPECT_NEAR(p.x, 2524.2468f, 1e-3f);
  EXPECT_NEAR(p.y, 3163.7583f, 1e-3f);
  EXPECT_NEAR(p.radius, 16.79378f, 1e-4f);
  EXPECT_NEAR(p.threshold, 0.64874f, 1e-5f);
  EXPECT_NEAR(p.a2, 0.34810f, 1e-5f);
  EXPECT_NEAR(p.a3, 0.10988f, 1e-5f);
  EXPECT_NEAR(p.a5, 0.06116f, 1e-5f);
  EXPECT_NEAR(p.phi, 2.57612f, 1e-5f);
  EXPECT_NEAR(p.phase, 5.24616f, 1e-5f);
  // 3.8 * 16.79378 / 3 is 21.27, which rounds to 21.
  EXPECT_EQ(p.mask_size, 21);
  EXPECT_EQ(layer().puddles.at(75111).mask_size, 8) << "small puddles keep the smallest mask";
}

TEST_F(PuddlePlacement, TheSameMapAndTileGiveTheSamePuddleEveryTime) {
  place();
  // A copy, because the reset below empties the layer's own map.
  std::map<std::uint32_t, PuddlePatch> first(layer().puddles.begin(), layer().puddles.end());
  qm::shared::reset_process_statics();
  ASSERT_TRUE(layer().puddles.empty());
  place();
  ASSERT_EQ(layer().puddles.size(), first.size());
  for (const auto& [key, p] : first) {
    const PuddlePatch& again = layer().puddles.at(key);
    // Exact equality is meant: the same inputs run through the same arithmetic, so not even the
    // last bit may differ.
    EXPECT_EQ(again.x, p.x);
    EXPECT_EQ(again.y, p.y);
    EXPECT_EQ(again.radius, p.radius);
    EXPECT_EQ(again.threshold, p.threshold);
    EXPECT_EQ(again.mask, p.mask) << key;
  }
  // Another map name gives other puddles on the same tiles.
  game.map_key = "zazuvi";
  qm::shared::reset_process_statics();
  place();
  std::set<std::uint32_t> first_keys;
  for (const auto& entry : first) first_keys.insert(entry.first);
  EXPECT_NE(keys(), first_keys);
}

TEST_F(PuddlePlacement, ABlockedOrTeleportTileNextToItKeepsThePuddleAway) {
  const std::uint32_t key = 79099;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (const bool teleport : {false, true}) {
        qm::shared::reset_process_statics();
        // A fresh map for each case, or the tile changed in the previous round would still be
        // blocked or a teleport.
        game.map_data = std::make_unique<CMapData>(&game);
        set_map_size(200, 200);
        MapTile* tile = game.map_data->tile_at(79 + dx, 99 + dy);
        ASSERT_NE(tile, nullptr);
        if (teleport) {
          tile->teleport = 1;
        } else {
          tile->walkable = 0;
        }
        place();
        EXPECT_EQ(layer().puddles.count(key), 0u)
            << "offset " << dx << ", " << dy << (teleport ? " teleport" : " blocked");
        // One less than the 31 of open ground. The changed tile must not reach any puddle but this
        // one, so the check also fails if the layer looks farther than one tile around.
        EXPECT_EQ(layer().puddles.size(), 30u) << "only that puddle is affected";
      }
    }
  }
}

TEST_F(PuddlePlacement, OnlyTheWindowKeepsPuddlesAndMovingDropsThoseLeftBehind) {
  place();
  // Tile (109, 92) lies in both windows: columns 74 to 126 around x 100, and 104 to 156 around x
  // 130. Column 79 lies only in the first.
  const PuddlePatch& staying = layer().puddles.at(109092);
  // The address of the mask's cells serves as the puddle's identity, since a puddle made again
  // would have equal values and could not be told apart by them.
  const float* staying_mask = staying.mask.data();

  player.x = 130;
  place();
  const auto expected = expected_window(kMap, 130, 100, 200, 200);
  std::set<std::uint32_t> want;
  for (const auto& entry : expected) want.insert(entry.first);
  EXPECT_EQ(keys(), want);
  for (const std::uint32_t key : keys()) {
    // The key splits back without loss because y stays below 1000: 109092 gives 109 and 92.
    const int x = static_cast<int>(key / 1000);
    const int y = static_cast<int>(key % 1000);
    EXPECT_LE(std::abs(x - 130), 26) << key;
    EXPECT_LE(std::abs(y - 100), 20) << key;
  }
  EXPECT_EQ(layer().puddles.count(79099), 0u);
  // A puddle that stays is kept as it was, not made again.
  ASSERT_EQ(layer().puddles.count(109092), 1u);
  EXPECT_EQ(layer().puddles.at(109092).mask.data(), staying_mask);
}

TEST_F(PuddlePlacement, ThePlayersNewTileTriggersPlacementOnlyWhileWet) {
  rain(0);
  // These dry frames also use up the frame without a time step, so the level rises from the first
  // rainy frame on.
  run_for(100);
  EXPECT_TRUE(layer().puddles.empty()) << "dry ground places nothing";
  EXPECT_EQ(layer().centre_x, kPuddleNoCentre);
  rain(3);
  run_for(100);
  EXPECT_EQ(layer().centre_x, 100);
  EXPECT_EQ(layer().puddles.size(), 31u);
  // A step of one tile within the window is enough to place again; the centre follows the player
  // exactly.
  player.y = 101;
  run_for(50);
  EXPECT_EQ(layer().centre_y, 101);
}

class PuddlePlacement3d : public PuddlePlacement {
 protected:
  // Turns on the 3D view over level terrain at 0, on which each test then puts one disturbance.
  void SetUp() override {
    PuddlePlacement::SetUp();
    map3d::state().name = (true) ? "test3d" : "";
    map3d::switch_state().on = true;
    qm::test::level_terrain(map3d::state(), 0.0f);
    map3d::set_view_active(true);
  }
  // The rim point at angle 0 of the puddle of tile (79, 99).
  static constexpr float kRimX = 2524.2468f + 1.3f * 16.79378f;
  // At angle 0 only x differs from the middle: 1.3 radii out is 2524.2468 + 21.83, about 2546.08,
  // and y stays the puddle's own.
  static constexpr float kRimY = 3163.7583f;
};

TEST_F(PuddlePlacement3d, ARaisedFloorUnderAnySampleKeepsThePuddleAway) {
  // A floor just under the rim point at angle 0 of the puddle of (79, 99).
  qm::test::floor_rect(map3d::state(), kRimX - 0.4f, kRimY - 0.4f, kRimX + 0.4f, kRimY + 0.4f, 0.0f);
  // The floor is only 0.8 pixels wide, so it is found only if the layer samples the ground at
  // exactly this rim point. The other 30 puddles do not touch it.
  place();
  EXPECT_TRUE(layer().placed_3d);
  EXPECT_EQ(layer().puddles.count(79099), 0u);
  EXPECT_EQ(layer().puddles.size(), 30u);
}

TEST_F(PuddlePlacement3d, GroundThatRisesMoreThanThreeKeepsThePuddleAway) {
  struct Case {
    float rise;
    bool puddle;
  };
  // A difference of exactly 3 is still accepted. The limit holds in both directions, so a dip of
  // 3.05 refuses the puddle as a rise does.
  for (const Case& c : {Case{3.0f, true}, Case{3.05f, false}, Case{-3.05f, false}}) {
    // The reset also clears the 3D scene and its switches, so each round sets them up again before
    // placing.
    qm::shared::reset_process_statics();
    map3d::state().name = (true) ? "test3d" : "";
    map3d::switch_state().on = true;
    map3d::set_view_active(true);
    // Level ground at 40, and one step under the rim point alone.
    qm::test::level_terrain(map3d::state(), 40.0f);
    // The height is passed negated: for a rise of 3 the argument is -43, which puts the step 3
    // above the ground at 40.
    qm::test::stairs_rect(map3d::state(), kRimX - 0.4f, kRimY - 0.4f, kRimX + 0.4f, kRimY + 0.4f, 1,
                          -(40.0f + c.rise));
    place();
    EXPECT_EQ(layer().puddles.count(79099), c.puddle ? 1u : 0u) << "rise " << c.rise;
  }
}

TEST(PuddleMask, SizeFollowsTheRadiusWithinEightToThirtyTwo) {
  struct Case {
    float radius;
    int size;
  };
  // The size is 3.8 * radius / 3, rounded and then clamped. Radius 6.3 gives 7.98 and so 8 without
  // the clamp, 10 gives 12.67 and so 13, and 40 gives 50.67, which is cut to 32.
  for (const Case& c : {Case{2.0f, 8}, Case{6.3f, 8}, Case{10.0f, 13}, Case{20.0f, 25},
                        Case{25.3f, 32}, Case{40.0f, 32}}) {
    const PuddlePatch p = round_patch(1, 0.0f, 0.0f, c.radius, 0.0f);
    EXPECT_EQ(p.mask_size, c.size) << c.radius;
    EXPECT_EQ(p.mask.size(), static_cast<std::size_t>(c.size * c.size));
  }
}

TEST(PuddleMask, CellsMeasureTheDistanceAgainstTheLobedOutline) {
  // Round: the value is 1.9 times the distance from the middle.
  const PuddlePatch round = round_patch(1, 0.0f, 0.0f, 10.0f, 0.0f);
  ASSERT_EQ(round.mask_size, 13);
  // Masks are stored row by row, so i is the row (y) and j the column (x).
  auto at = [](const PuddlePatch& p, int i, int j) {
    return p.mask[static_cast<std::size_t>(i * p.mask_size + j)];
  };
  EXPECT_FLOAT_EQ(at(round, 6, 6), 0.0f);
  // The middle of the first of 13 cells, on a scale from -1 to 1: about -0.923. The corner value
  // is then about 2.48 and the one at the edge about 1.75, both outside the outline at 1.
  const float corner = (0.5f / 13.0f - 0.5f) * 2.0f;
  EXPECT_NEAR(at(round, 0, 0), 1.9f * std::sqrt(2.0f) * std::fabs(corner), 1e-5f);
  EXPECT_NEAR(at(round, 6, 12), 1.9f * std::fabs(corner), 1e-5f);
  EXPECT_GT(at(round, 6, 12), 1.0f) << "the edge lies outside the outline";
  EXPECT_LT(at(round, 6, 8), 1.0f);

  // Lobed: each cell against its own outline, clamped to 0.35..1.45.
  PuddlePatch lobed;
  lobed.radius = 16.0f;
  lobed.a2 = 0.36f;
  lobed.a3 = 0.2f;
  lobed.a5 = 0.1f;
  lobed.phi = 0.7f;
  lobed.phase = 2.0f;
  build_puddle_mask(lobed);
  const int c = lobed.mask_size;
  // 3.8 * 16 / 3 is 20.27, rounded to 20. An even size has no cell exactly in the middle, unlike
  // the round mask above.
  ASSERT_EQ(c, 20);
  for (const auto& [i, j] : {std::pair{0, 0}, {3, 17}, {10, 10}, {19, 4}, {9, 15}}) {
    const float nx = ((j + 0.5f) / c - 0.5f) * 2.0f;
    const float ny = ((i + 0.5f) / c - 0.5f) * 2.0f;
    const float theta = std::atan2(ny, nx);
    // The three lobes add up to 0.66 at most, so the outline could range from 0.34 to 1.66 and
    // both ends of the clamp can come into play.
    const float h =
        std::clamp(1.0f + 0.36f * std::cos(2.0f * (theta - 0.7f)) +
                       0.2f * std::sin(3.0f * theta + 2.0f) + 0.1f * std::sin(5.0f * theta + 4.6f),
                   0.35f, 1.45f);
    EXPECT_NEAR(at(lobed, i, j), 1.9f * std::sqrt(nx * nx + ny * ny) / h, 1e-4f) << i << ", " << j;
  }
}

// Puts handmade puddles and a level straight into the layer and calls the collecting step alone,
// so placement and time have no part in the result.
class PuddleVisible : public qm::test::PuddleTest {
 protected:
  void add(const PuddlePatch& p) { layer().puddles[p.key] = p; }
  // Draw items carry no key, so each is matched by its position. This needs an exact copy of x and
  // y in the item and no two puddles at the same place. The result keeps the order of the draw
  // list.
  std::vector<std::uint32_t> drawn_keys() {
    std::vector<std::uint32_t> out;
    for (const PuddleDrawItem& item : layer().draw_list) {
      for (const auto& entry : layer().puddles) {
        if (entry.second.x == item.x && entry.second.y == item.y) out.push_back(entry.first);
      }
    }
    return out;
  }
  // Points at the four bytes of one atlas pixel: red, green, blue, alpha.
  const std::uint8_t* pixel(int x, int y) {
    return &layer().atlas_pixels[static_cast<std::size_t>((y * kPuddleAtlasSize + x) * 4)];
  }
};

TEST_F(PuddleVisible, APuddleShowsOnceTheLevelPassesItsThreshold) {
  struct Case {
    float threshold;
    float level;
    bool shown;
  };
  // A puddle must have a visibility above 0.02, and exactly 0.02 is still hidden. It starts to
  // show before the level reaches its own threshold: at about 0.226 for 0.3.
  const Case cases[] = {
      // Just under 0.65: visibility 0.02 at about 0.466.
      {0.6499f, 0.46f, false}, {0.6499f, 0.465f, false}, {0.6499f, 0.467f, true},
      {0.6499f, 1.0f, true},   {0.0f, 0.02f, false},     {0.0f, 0.021f, true},
      {0.3f, 0.225f, false},   {0.3f, 0.227f, true},
  };
  game.camera.x = 0;
  game.camera.y = 0;
  for (const Case& c : cases) {
    layer().puddles.clear();
    add(round_patch(1, 400.0f, 300.0f, 10.0f, c.threshold));
    layer().level = c.level;
    collect_visible_puddles(game, false);
    EXPECT_EQ(layer().draw_list.size(), c.shown ? 1u : 0u)
        << "threshold " << c.threshold << " level " << c.level;
  }
}

TEST_F(PuddleVisible, PuddlesOffTheScreenBeyondTheirMarginAreLeftOut) {
  // Radius 10: the margin is 2 * 19 + 8 = 46 pixels.
  struct Case {
    float x;
    float y;
    bool shown;
  };
  // With the camera at x 1000 the view spans 1000 to 1800, so middles from 954 to 1846 are listed,
  // both ends included. Vertically the same 46 applies, although the drawn quad is flatter.
  const Case cases[] = {
      {1000.0f - 45.5f, 2300.0f, true},  {1000.0f - 46.5f, 2300.0f, false},
      {1000.0f + 846.0f, 2300.0f, true}, {1000.0f + 846.5f, 2300.0f, false},
      {1400.0f, 2000.0f - 46.0f, true},  {1400.0f, 2000.0f - 46.5f, false},
      {1400.0f, 2000.0f + 646.0f, true}, {1400.0f, 2000.0f + 646.5f, false},
  };
  game.camera.x = 1000;
  game.camera.y = 2000;
  layer().level = 1.0f;
  for (const Case& c : cases) {
    layer().puddles.clear();
    add(round_patch(1, c.x, c.y, 10.0f, 0.0f));
    collect_visible_puddles(game, false);
    EXPECT_EQ(layer().draw_list.size(), c.shown ? 1u : 0u) << c.x << ", " << c.y;
  }
}

TEST_F(PuddleVisible, OfTwentyVisiblePuddlesTheSixteenClosestToThePlayerAreDrawn) {
  game.camera.x = 0;
  game.camera.y = 0;
  player.x = 25;  // (800, 320) in world pixels
  player.y = 10;
  // Farther from the player the higher the key, listed out of order.
  for (std::uint32_t k :
       {7u, 19u, 0u, 3u, 12u, 16u, 1u, 18u, 5u, 9u, 2u, 14u, 17u, 4u, 8u, 10u, 6u, 15u, 11u, 13u}) {
    // Key 0 lies 10 pixels left of the player and key 19 lies 580 left, all of them on the screen,
    // so only the limit of sixteen can drop any.
    add(round_patch(k, 790.0f - 30.0f * static_cast<float>(k), 330.0f, 8.0f, 0.0f));
  }
  layer().level = 1.0f;
  collect_visible_puddles(game, false);
  ASSERT_EQ(layer().draw_list.size(), 16u);
  std::vector<std::uint32_t> want;
  for (std::uint32_t k = 0; k < 16; ++k) want.push_back(k);
  // The order matters too: the list runs from the nearest outwards, and an item's place in it
  // chooses its atlas cell.
  EXPECT_EQ(drawn_keys(), want);
  const PuddleDrawItem& first = layer().draw_list[0];
  EXPECT_FLOAT_EQ(first.half_size, 1.9f * 8.0f);
  // 3.8 * 8 / 3 is 10.13, rounded to 10.
  EXPECT_EQ(first.mask_size, 10);

  // Without a player the distance is measured from the world's corner.
  game.player = nullptr;
  collect_visible_puddles(game, false);
  ASSERT_EQ(layer().draw_list.size(), 16u);
  // From (0, 0) the order turns round: key 19 at x 220 is now the closest and key 0 at x 790 the
  // farthest.
  EXPECT_EQ(drawn_keys().front(), 19u);
}

TEST_F(PuddleVisible, EachDrawnPuddleIsPaintedIntoItsOwnCell) {
  game.camera.x = 0;
  game.camera.y = 0;
  player.x = 0;
  player.y = 0;
  // Six round puddles of radius 10 (13 x 13 masks), the nearest first.
  for (std::uint32_t k = 0; k < 6; ++k) {
    // The player stands at the world's corner, so distance grows with the key and puddle k lands
    // in cell k.
    add(round_patch(k, 100.0f + 60.0f * static_cast<float>(k), 100.0f, 10.0f, 0.0f));
  }
  // A fill other than 0 shows that clear pixels were really written and not just left as they
  // were.
  layer().atlas_pixels.fill(7);
  layer().level = 1.0f;
  collect_visible_puddles(game, false);
  ASSERT_EQ(layer().draw_list.size(), 6u);
  EXPECT_TRUE(layer().atlas_pending);
  const std::uint8_t water[4] = {52, 82, 124, 64};
  // Cell 5 lies in column 1 of row 1.
  for (const auto& [ox, oy] : {std::pair{0, 0}, {32, 32}}) {
    // Column 6 of row 6 is the middle of the 13 x 13 mask, and two rows below it the mask is
    // 0.585, well inside the outline at 1.
    EXPECT_TRUE(std::equal(water, water + 4, pixel(ox + 6, oy + 6))) << ox;
    EXPECT_TRUE(std::equal(water, water + 4, pixel(ox + 6, oy + 8))) << ox;
    // Outside the outline, and past the mask in the same cell: clear.
    for (const auto& [x, y] : {std::pair{0, 0}, {12, 6}, {6, 12}, {20, 20}, {31, 31}}) {
      const std::uint8_t* p = pixel(ox + x, oy + y);
      EXPECT_EQ(p[0] + p[1] + p[2] + p[3], 0) << ox << ": " << x << ", " << y;
    }
  }
  // Cells without a puddle are cleared too.
  const std::uint8_t* unused = pixel(96 + 6, 96 + 6);
  EXPECT_EQ(unused[0] + unused[1] + unused[2] + unused[3], 0);
}

TEST_F(PuddleVisible, APuddleGrowsFromAQuarterOfItsOutlineAsItShows) {
  const PuddlePatch p = round_patch(1, 0.0f, 0.0f, 10.0f, 0.0f);
  // Mask 1.9 d: the middle cell is 0, the one beside it 0.292, three away 0.877.
  struct Case {
    float visibility;
    int column;
    bool painted;
  };
  // The painted limit fits 0.25 + 0.75 * visibility: 0.25 at 0 leaves out 0.292, 0.325 at 0.1
  // takes it in, and 0.925 at 0.9 covers 0.877 while 0.625 at 0.5 does not. Column 10 has 1.169
  // and stays clear even when fully shown.
  const Case cases[] = {
      {0.0f, 6, true}, {0.0f, 7, false}, {0.1f, 7, true},
      {0.9f, 9, true}, {0.5f, 9, false}, {1.0f, 10, false},
  };
  for (const Case& c : cases) {
    layer().atlas_pixels.fill(0);
    paint_puddle(p, c.visibility, 3);  // column 3 of row 0
    // Cell 3 starts at x 96. Only the alpha byte is read, 64 where water is painted.
    EXPECT_EQ(pixel(96 + c.column, 6)[3], c.painted ? 64 : 0)
        << "visibility " << c.visibility << " column " << c.column;
  }
  // A cell number outside the atlas paints nothing.
  layer().atlas_pixels.fill(0);
  // The sixteen cells are numbered 0 to 15, so 16 and -1 lie just past each end.
  paint_puddle(p, 1.0f, 16);
  paint_puddle(p, 1.0f, -1);
  for (const std::uint8_t byte : layer().atlas_pixels) ASSERT_EQ(byte, 0);
}

TEST_F(PuddleVisible, In3dThePuddleIsProjectedAndHiddenTooNearTheEye) {
  map3d::state().name = (true) ? "test3d" : "";
  map3d::switch_state().on = true;
  WorldTurnView& view = world_turn_view();
  view.on = true;
  view.origin_x = 1000.0f;
  view.origin_y = 1000.0f;
  // Over the origin, in world pixels as the 3D camera writes it, looking
  // straight down.
  view.eye_x = 1000.0f;
  view.eye_y = 1000.0f;
  view.eye_height = 400.0f;
  // A narrow ridge 390 high along x 1290..1310, flat ground elsewhere.
  qm::test::level_terrain(map3d::state(), 0.0f);
  qm::test::stairs_rect(map3d::state(), 1290.5f, 0.0f, 1309.5f, 5000.0f, 1, -390.0f);
  map3d::set_view_active(true);
  // If the 3D path used the flat camera by mistake, it would find every puddle off the screen.
  game.camera.x = -50000;  // not used in 3D
  layer().level = 1.0f;
  add(round_patch(1, 1100.0f, 1050.0f, 10.0f, 0.0f));  // on screen
  add(round_patch(2, 1300.0f, 1000.0f, 10.0f, 0.0f));  // ground 10 below the eye
  add(round_patch(3, 3000.0f, 1000.0f, 10.0f, 0.0f));  // far to the side
  collect_visible_puddles(game, true);
  // Puddle 2 sits on the ridge, only 10 below an eye at 400. Puddle 3 is 2000 pixels to the side
  // and projects off the screen.
  EXPECT_EQ(drawn_keys(), std::vector<std::uint32_t>{1});
  // The same puddles seen flat from the far camera are all off screen.
  collect_visible_puddles(game, false);
  EXPECT_TRUE(layer().draw_list.empty());
}

TEST_F(PuddleVisible, TheListIsRebuiltAtMostEveryFiftyMilliseconds) {
  rain(3);
  centre_camera();
  layer().level = 1.0f;
  // This one call updates the level, places the puddles around the player and builds the first
  // draw list.
  draw_puddle_layer(&game);
  ASSERT_FALSE(layer().draw_list.empty());
  EXPECT_EQ(layer().last_rebuild_ms, static_cast<std::uint32_t>(now));
  const float nearest_x = layer().draw_list.front().x;

  // A puddle right under the player would come first at the next rebuild.
  add(round_patch(5, 3200.0f, 3200.0f, 10.0f, 0.0f));
  now += 49;
  draw_puddle_layer(&game);
  EXPECT_EQ(layer().draw_list.front().x, nearest_x);
  // Exactly 50 ms after the last rebuild is already enough. The added puddle lies on the player's
  // point, 100 * 32, at distance 0, and so comes first.
  now += 1;
  draw_puddle_layer(&game);
  EXPECT_EQ(layer().draw_list.front().x, 3200.0f);
}

TEST_F(PuddleVisible, NothingIsListedWhileTheGroundIsDry) {
  rain(3);
  centre_camera();
  layer().level = 1.0f;
  draw_puddle_layer(&game);
  ASSERT_FALSE(layer().draw_list.empty());
  rain(0);
  // The next frame dries 100 / 40000 = 0.0025, more than what is left, so the level reaches 0
  // within that frame. The old list must then be emptied and not drawn again.
  layer().level = 0.001f;
  now += 100;
  draw_puddle_layer(&game);
  EXPECT_EQ(layer().level, 0.0f);
  EXPECT_TRUE(layer().draw_list.empty());
}

TEST(PuddleGeometry, FlatQuadsAreSquashedAndTakeTheirAtlasCell) {
  // Six items, so that the last takes atlas cell 5, the second column of the second row. The ones
  // between stay zero and only fill the count.
  std::vector<PuddleDrawItem> items(6);
  items[0] = {500.0f, 400.0f, 20.0f, 21};
  items[5] = {1000.0f, 700.0f, 10.0f, 13};
  sf::VertexArray quads;
  build_puddle_quads(items, 300.0f, 200.0f, quads);
  EXPECT_EQ(quads.getPrimitiveType(), sf::Triangles);
  ASSERT_EQ(quads.getVertexCount(), 36u);
  struct Corner {
    float x, y, u, v;
  };
  // Each quad is two triangles that share the diagonal from top left to bottom right. Texture
  // coordinates are in texels here, not in fractions of the atlas as in the 3D grids.
  auto expect_quad = [&quads](std::size_t first, const Corner(&want)[6]) {
    for (std::size_t i = 0; i < 6; ++i) {
      const sf::Vertex& got = quads[first + i];
      EXPECT_FLOAT_EQ(got.position.x, want[i].x) << first + i;
      EXPECT_FLOAT_EQ(got.position.y, want[i].y) << first + i;
      EXPECT_FLOAT_EQ(got.texCoords.x, want[i].u) << first + i;
      EXPECT_FLOAT_EQ(got.texCoords.y, want[i].v) << first + i;
      EXPECT_EQ(got.color, sf::Color::White);
    }
  };
  // Item 0: 180..220 by 189..211 on screen, cell (0, 0), 21 texels.
  expect_quad(0, {{180, 189, 0, 0},
                  {220, 189, 21, 0},
                  {220, 211, 21, 21},
                  {180, 189, 0, 0},
                  {220, 211, 21, 21},
                  {180, 211, 0, 21}});
  // Item 5: cell (32, 32), 13 texels.
  expect_quad(30, {{690, 494.5f, 32, 32},
                   {710, 494.5f, 45, 32},
                   {710, 505.5f, 45, 45},
                   {690, 494.5f, 32, 32},
                   {710, 505.5f, 45, 45},
                   {690, 505.5f, 32, 45}});
}

TEST(PuddleGeometry, GridsAreDrapedOverTheGround) {
  qm::test::FreshStatics fresh;
  // Ground rising 0.01 a pixel along x and 0.1 along y: a height grid of
  // 2-metre cells, which its bilinear read follows exactly.
  map3d::scene_t& scene = map3d::state();
  scene.name = "slope3d";
  scene.scale = qm::test::kExactScale;
  map3d::height_grid_t& grid = scene.height_grid;
  grid.origin_x = -1.0f;
  grid.origin_y = -1.0f;
  grid.cell_size = 2.0f;
  grid.width = 130;
  grid.height = 90;
  for (std::uint32_t j = 0; j < grid.height; ++j) {
    // Samples are stored row by row and rise by 2 along x and 20 along y. The largest is 2 * 129 +
    // 20 * 89 = 2038, which fits 16 bits.
    for (std::uint32_t i = 0; i < grid.width; ++i) grid.samples.push_back(static_cast<std::uint16_t>(2 * i + 20 * j));
  }
  map3d::set_view_active(true);
  std::vector<PuddleDrawItem> items(2);
  items[0] = {300.0f, 600.0f, 30.0f, 24};
  items[1] = {900.0f, 60.0f, 15.0f, 12};
  map3d::world_batch batch;
  build_puddle_grids(items, nullptr, batch);
  EXPECT_EQ(batch.kind, 7);
  const std::vector<map3d::world_vertex>& grids = batch.vertices;
  ASSERT_EQ(grids.size(), 108u);  // 9 cells, 2 triangles each, per puddle
  auto expect_vertex = [](const map3d::world_vertex& v, float x, float y, float u, float t) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    // The grid floats 1 above the ground: at (270, 570) the ground is 2.7 + 57 = 59.7 and the
    // vertex lies at 60.7.
    EXPECT_NEAR(v.z, 0.01f * x + 0.1f * y + 1.0f, 1e-3f);
    EXPECT_NEAR(v.u, u, 1e-6f);
    EXPECT_NEAR(v.v, t, 1e-6f);
    EXPECT_EQ(v.r + v.g + v.b + v.a, 4 * 255);
  };
  // First cell of item 0: (row 0, col 0), (0, 1), (1, 1); (0, 0), (1, 1), (1, 0).
  expect_vertex(grids[0], 270.0f, 570.0f, 0.0f, 0.0f);
  // Half size 30 gives cells of 60 / 3 = 20 pixels, and a mask of 24 gives 8 texels a cell. Unlike
  // the flat quad, the grid keeps its full depth along y.
  expect_vertex(grids[1], 290.0f, 570.0f, 8.0f / 128.0f, 0.0f);
  expect_vertex(grids[2], 290.0f, 590.0f, 8.0f / 128.0f, 8.0f / 128.0f);
  expect_vertex(grids[3], 270.0f, 570.0f, 0.0f, 0.0f);
  expect_vertex(grids[4], 290.0f, 590.0f, 8.0f / 128.0f, 8.0f / 128.0f);
  expect_vertex(grids[5], 270.0f, 590.0f, 0.0f, 8.0f / 128.0f);
  // Last vertex of item 0 and of item 1 (cell 1 starts at texel 32).
  expect_vertex(grids[53], 310.0f, 630.0f, 16.0f / 128.0f, 24.0f / 128.0f);
  expect_vertex(grids[54], 885.0f, 45.0f, 32.0f / 128.0f, 0.0f);
  // Item 1 has cells of 10 pixels and 4 texels, so one step from its corner lands at (895, 55) and
  // at texel 32 + 4 = 36 across.
  expect_vertex(grids[56], 895.0f, 55.0f, 36.0f / 128.0f, 4.0f / 128.0f);
  expect_vertex(grids[107], 905.0f, 75.0f, 40.0f / 128.0f, 12.0f / 128.0f);
  // Every build is new content to the 3D renderer: the next id of the one
  // counter, never 0 (which would mean "changes every frame").
  const std::uint64_t first_id = batch.content_id;
  EXPECT_NE(first_id, 0u);
  build_puddle_grids(items, nullptr, batch);
  EXPECT_GT(batch.content_id, first_id);
  // The second build replaces the vertices of the batch it is given; appending would make 216.
  EXPECT_EQ(batch.vertices.size(), 108u);
}

class PuddleBadInput : public qm::test::PuddleTest {};

// The outermost tiles never hold a puddle, because its eight neighbours must exist too. A map of 2
// x 2 therefore has none, and one of 3 x 3 can have one only at (1, 1).
TEST_F(PuddleBadInput, AnyMapSizeKeepsTheWindowInsideTheGrid) {
  struct Case {
    int width, height, player_x, player_y;
  };
  const Case cases[] = {
      {-5, -5, 100, 100},
      {0, 0, 0, 0},
      {2, 2, 1, 1},
      {3, 3, 1, 1},
      {752, 752, 750, 750},
      {32767, 32767, 751, 751},
      {-32768, 200, 100, 100},
      {800, 800, 749, 5},
  };
  for (const Case& c : cases) {
    qm::shared::reset_process_statics();
    set_map_size(c.width, c.height);
    place_puddles(game, c.player_x, c.player_y);
    // Sizes below 0 count as 0 and sizes over 752 as 752, so keys stay within three digits for
    // each coordinate.
    const int w = std::clamp(c.width, 0, 752);
    const int h = std::clamp(c.height, 0, 752);
    const auto expected = expected_window(kMap, c.player_x, c.player_y, w, h);
    EXPECT_EQ(layer().puddles.size(), expected.size()) << c.width << " x " << c.height;
    for (const auto& entry : layer().puddles) {
      const int x = static_cast<int>(entry.first / 1000);
      const int y = static_cast<int>(entry.first % 1000);
      // Checks the layer's keys against the clamped map itself, without relying on the fixture's
      // window.
      EXPECT_TRUE(x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2) << entry.first;
    }
  }
}

TEST_F(PuddleBadInput, APlayerOffTheMapFindsNoPuddles) {
  set_map_size(752, 752);
  // The last pairs are the ends of the int range, where adding or subtracting the window's reach
  // of 26 or 20 tiles would overflow if done before the range is limited.
  for (const auto& [x, y] : {std::pair{-500, -500},
                             {30000, 30000},
                             {-32768, 100},
                             {100, 32767},
                             {0x7FFFFFFF, 0x7FFFFFFF},
                             {-0x7FFFFFFF - 1, 0}}) {
    qm::shared::reset_process_statics();
    place_puddles(game, x, y);
    EXPECT_TRUE(layer().puddles.empty()) << x << ", " << y;
  }
  // Through the frame, from the player's record.
  qm::shared::reset_process_statics();
  rain(3);
  player.x = -32768;
  player.y = 32767;
  // With rain falling the level is above 0, so the frames really try to place and the empty result
  // comes from the player's position.
  run_for(500);
  EXPECT_TRUE(layer().puddles.empty());
}

TEST_F(PuddleBadInput, WithoutMapDataThePuddlesThereStay) {
  place_puddles(game, 100, 100);
  ASSERT_EQ(layer().puddles.size(), 31u);
  game.map_data.reset();
  // Without tiles to test, the old puddles are neither dropped nor added to, yet the centre still
  // moves to the new tile.
  place_puddles(game, 130, 100);
  EXPECT_EQ(layer().puddles.size(), 31u);
  EXPECT_EQ(layer().centre_x, 130);
}

TEST_F(PuddleBadInput, WithoutAPlayerOrAGameNothingIsPlacedOrDrawn) {
  qm::test::RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
  game.renderer = &renderer;
  game.player = nullptr;
  rain(3);
  // The level rises even without a player, to about 0.076 after 19 counted steps, so dry ground is
  // not what keeps the lists empty.
  for (int i = 0; i < 20; ++i) {
    now += 100;
    draw_puddle_layer(&game);
  }
  EXPECT_GT(layer().level, 0.0f);
  EXPECT_TRUE(layer().puddles.empty());
  EXPECT_TRUE(layer().draw_list.empty());
  draw_puddle_layer(nullptr);

  // With a player but a renderer that has no target: listed, nothing made.
  game.player = &player;
  centre_camera();
  layer().level = 1.0f;
  now += 100;
  draw_puddle_layer(&game);
  EXPECT_FALSE(layer().draw_list.empty());
  // Listing needs no graphics, so it goes ahead. The texture is not made, and the pending flag
  // stays set because the painted pixels have not been uploaded.
  EXPECT_FALSE(layer().atlas_ok);
  EXPECT_TRUE(layer().atlas_pending);
  // The renderer is a local of this test and ends before TearDown runs, so the game must let go of
  // it here.
  game.renderer = nullptr;
}

}  // namespace
