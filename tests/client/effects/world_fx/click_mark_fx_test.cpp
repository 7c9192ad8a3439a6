// The click mark's timing, its pieces and where they lie, without drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/click_mark_fx.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"

namespace {

// The mark's state and geometry are tested on a 300 by 200 map with one blocked tile at (40, 50).
// Time comes from the member now, so a mark ages only when a test adds to it.
class ClickMark : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 300;
    game.map_data->map_size_y = 200;
    game.map_data->tile_at(40, 50)->walkable = 0;
  }
  void TearDown() override {
    game.map_data.reset();
    // The source captures this fixture and must be dropped before it is destroyed.
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
  // The four textures counted as loaded without any file: the mark's timing
  // runs while nothing reaches the screen.
  static void pretend_textures_loaded() {
    // The call comes first so that its own load attempt is over before the flags are overwritten.
    // With attempted set, later calls keep the pretended result.
    ClickMarkTextures& set = ClickMarkFx::textures();
    set.attempted = true;
    set.all_loaded = true;
  }

  std::int64_t now = 5000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// Exact comparison is enough because the pieces are expected to carry the colour constants
// unchanged.
bool same(const ClickMarkColour& a, const ClickMarkColour& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(ClickMark, BlockedOrOffTheMapShowsTheRedMark) {
  struct Case {
    const char* what;
    int x;
    int y;
    bool blocked;
  };
  // Valid tiles run from 0 to size - 1, so 300 and 200 are the first ones outside. A tile off the
  // map still gets an active mark and keeps its own coordinates, without being clamped.
  const Case cases[] = {
      {"walkable ground", 41, 50, false}, {"a blocked tile", 40, 50, true},
      {"left of the map", -1, 50, true},  {"above the map", 41, -3, true},
      {"past its width", 300, 50, true},  {"past its height", 41, 200, true},
      {"far past the grid", 100000, -100000, true},
  };
  for (const Case& c : cases) {
    ClickMarkFx::set(game, c.x, c.y);
    EXPECT_TRUE(ClickMarkFx::state().active) << c.what;
    EXPECT_EQ(ClickMarkFx::state().blocked, c.blocked) << c.what;
    EXPECT_EQ(ClickMarkFx::state().tile_x, c.x) << c.what;
  }
  // With no map to ask, even a tile that was walkable before counts as blocked.
  game.map_data.reset();
  ClickMarkFx::set(game, 41, 50);
  EXPECT_TRUE(ClickMarkFx::state().blocked) << "no map loaded";
}

TEST_F(ClickMark, MapsWiderThanTheGridAreWalkedOnlyWithinIt) {
  // The map claims 1000 tiles but the tile grid ends at 752: 751 is the last usable index, and 752
  // is blocked although it lies within the claimed size.
  game.map_data->map_size_x = 1000;
  game.map_data->map_size_y = 1000;
  ClickMarkFx::set(game, 751, 751);
  EXPECT_FALSE(ClickMarkFx::state().blocked);
  ClickMarkFx::set(game, 752, 10);
  EXPECT_TRUE(ClickMarkFx::state().blocked);
}

TEST_F(ClickMark, EndsAtTheFirstDrawAfterItsTimeAndASecondClickRestartsIt) {
  pretend_textures_loaded();
  // The first read sets the clock's zero at the moment of the first click, so the second click,
  // 500 ms later, starts at 0.5 s.
  ClickMarkFx::now_s();
  ClickMarkFx::set(game, 41, 50);
  now += 500;
  ClickMarkFx::set(game, 45, 52);
  EXPECT_NEAR(ClickMarkFx::state().start_s, 0.5f, 1e-4f);
  EXPECT_EQ(ClickMarkFx::state().tile_x, 45);
  // 1.34 s after the first click but only 0.84 s after the second, so the mark survives only if
  // the second click restarted its 0.85 s.
  now += 840;
  ClickMarkFx::draw(game, 30, 40, 0, 0);
  EXPECT_TRUE(ClickMarkFx::state().active) << "0.84 s after the second click";
  now += 20;
  EXPECT_TRUE(ClickMarkFx::state().active) << "only a draw ends it";
  ClickMarkFx::draw(game, 30, 40, 0, 0);
  EXPECT_FALSE(ClickMarkFx::state().active) << "0.86 s after the second click";
}

TEST_F(ClickMark, NothingRunsWithoutItsTextures) {
  ClickMarkTextures& set = ClickMarkFx::textures();
  set.attempted = true;
  set.all_loaded = false;
  ClickMarkFx::set(game, 41, 50);
  // Far past the 0.85 s, so a draw that got as far as the time check would end the mark.
  now += 5000;
  ClickMarkFx::draw(game, 30, 40, 0, 0);
  EXPECT_TRUE(ClickMarkFx::state().active) << "not drawn, so never ended either";
}

TEST_F(ClickMark, WalkableBurstIsGoldWithoutACross) {
  // The first argument is the share of the mark's life that has passed. Item 0 is the coloured
  // glow, 1 the white flash, 2 the ring, and the streaks start at 3; a blocked tile adds the cross
  // at 13.
  const ClickMarkPieces burst = ClickMarkFx::pieces(0.2f, false, 100.0f, 80.0f);
  ASSERT_EQ(burst.count, 13u);
  for (std::size_t i = 0; i < burst.count; ++i) {
    const ClickMarkPiece& piece = burst.items[i];
    EXPECT_NE(piece.texture, ClickMarkTexture::kCross);
    if (i == 1) {
      EXPECT_TRUE(same(piece.colour, kClickFlash)) << "the white flash";
    } else {
      EXPECT_TRUE(same(piece.colour, kClickGold)) << i;
    }
  }
  EXPECT_EQ(burst.items[0].blend, ClickMarkBlend::kScreen);
  EXPECT_EQ(burst.items[2].texture, ClickMarkTexture::kRing);
}

TEST_F(ClickMark, BlockedBurstIsRedAndItsCrossFadesFromPointFiftyFive) {
  struct Case {
    float p;
    float cross;
  };
  // The cross is half visible at 0.04, full from 0.3 to 0.55, then fades in a straight line to the
  // end: at 0.775 half of the remaining 0.45 is gone, which leaves 0.5.
  const Case cases[] = {{0.0f, 0.0f}, {0.04f, 0.5f}, {0.3f, 1.0f},
                        {0.55f, 1.0f}, {0.775f, 0.5f}, {1.0f, 0.0f}};
  for (const Case& c : cases) {
    const ClickMarkPieces burst = ClickMarkFx::pieces(c.p, true, 100.0f, 80.0f);
    ASSERT_EQ(burst.count, 14u);
    const ClickMarkPiece& cross = burst.items[13];
    EXPECT_EQ(cross.texture, ClickMarkTexture::kCross);
    EXPECT_TRUE(same(cross.colour, kClickRed));
    EXPECT_TRUE(same(burst.items[0].colour, kClickRed));
    EXPECT_TRUE(same(burst.items[5].colour, kClickRed));
    EXPECT_NEAR(cross.intensity, c.cross, 1e-4f) << "p " << c.p;
    EXPECT_NEAR(cross.centre.y, 80.0f, 1e-4f) << "it shakes sideways only";
    // The shake is at most 1.5 pixels and dies down as p nears 1. At p 0.3 it is 1.5 * sin(18) *
    // 0.7, about -0.79, which puts the cross at x 99.21.
    EXPECT_NEAR(cross.centre.x, 100.0f + 1.5f * std::sin(60.0f * c.p) * (1.0f - c.p), 1e-3f);
  }
}

TEST_F(ClickMark, RingAndStreaksHaveFadedAtTheEnd) {
  const ClickMarkPieces burst = ClickMarkFx::pieces(1.0f, false, 0.0f, 0.0f);
  EXPECT_NEAR(burst.items[0].intensity, 0.0f, 1e-6f) << "the coloured glow";
  // Starts at 2 because the white flash at 1 is not covered by this check.
  for (std::size_t i = 2; i < burst.count; ++i) {
    EXPECT_NEAR(burst.items[i].intensity, 0.0f, 1e-6f) << i;
  }
  EXPECT_FLOAT_EQ(ClickMarkFx::strength(0.0f), 0.0f);
}

TEST_F(ClickMark, StreaksFlyOutAlongTheSlantedGround) {
  const ClickMarkPieces start = ClickMarkFx::pieces(0.0f, false, 0.0f, 0.0f);
  const ClickMarkPieces late = ClickMarkFx::pieces(0.55f, false, 0.0f, 0.0f);
  // The first streak at angle 0.3: from 0 px out to 19.5 px, y at 0.56 of it.
  EXPECT_NEAR(start.items[3].centre.x, 0.0f, 1e-4f);
  // At angle 0.3 this is about 18.63 pixels across and, after the flattening by 0.56, 3.23 down.
  EXPECT_NEAR(late.items[3].centre.x, 19.5f * std::cos(0.3f), 1e-3f);
  EXPECT_NEAR(late.items[3].centre.y, 0.56f * 19.5f * std::sin(0.3f), 1e-3f);
  EXPECT_NEAR(late.items[3].intensity, 0.0f, 1e-5f) << "gone once fully out";
  EXPECT_NEAR(start.items[3].intensity, 1.0f, 1e-5f);
}

TEST_F(ClickMark, InTheThreeDimensionalViewPiecesAreFlattenedDecals) {
  const ClickMarkView view{10, 20, 5, 7};
  // Strength starts at 0 and gives one half at 2.5, a round factor for the colour checks below.
  const float k = ClickMarkFx::strength(2.5f);
  EXPECT_FLOAT_EQ(k, 0.5f);
  const map3d::decal_t decal = ClickMarkFx::decal_of(
      view, nullptr, kClickGold, {3.0f, 4.0f},
      {2.0f, 10.0f}, {-5.0f, 1.0f}, k, ClickMarkBlend::kScreen);
  // The view's tile times 32 plus its pixel offset plus the piece's centre: 320 + 5 + 3 = 328, and
  // 640 + 7 + 4 = 651 for y.
  EXPECT_FLOAT_EQ(decal.x, 10 * 32 + 5 + 3.0f);
  EXPECT_FLOAT_EQ(decal.y, 20 * 32 + 7 + 4.0f);
  EXPECT_FLOAT_EQ(decal.axis_u[0], 2.0f);
  // Only the y parts of the axes are flattened by 0.56, so 10 becomes 5.6 while the x parts stay
  // as given.
  EXPECT_FLOAT_EQ(decal.axis_u[1], 5.6f);
  EXPECT_FLOAT_EQ(decal.axis_v[0], -5.0f);
  EXPECT_FLOAT_EQ(decal.axis_v[1], 0.56f);
  EXPECT_FLOAT_EQ(decal.color[0], 0.5f);
  // Each colour channel is brought to the range 0 to 1 and multiplied by the strength, here about
  // 0.40 for green.
  EXPECT_FLOAT_EQ(decal.color[1], 205.0f / 255.0f * 0.5f);
  EXPECT_FLOAT_EQ(decal.color[2], 95.0f / 255.0f * 0.5f);
  // The screen blend makes a soft decal and the glow blend does not.
  EXPECT_TRUE(decal.soft);
  const map3d::decal_t glow = ClickMarkFx::decal_of(view, nullptr,
                                                    kClickRed, {}, {1, 0}, {0, 1}, k,
                                                    ClickMarkBlend::kGlow);
  EXPECT_FALSE(glow.soft);
}

}  // namespace
