// The walk route on the guide map: the pin's outline, where the dashes and
// the pin go, and the dashes cut to the map view.
#include "client/ui/hud/guide_map_route.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/effects/world_fx/walk_path.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

// Fixture with one active route on map 3, twenty tiles straight to the right. The route is static
// state shared by the whole program, so the fixture sets it anew for each test.
class GuideMapRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.map_index = 3;
    WalkPathState& s = WalkPath::state();
    s.active = true;
    s.route_map = 3;
    s.route = {{10, 10}, {30, 10}};
    // Takes no arguments and works from the shared state, so the route has to be in place first.
    WalkPath::build_footprints();
  }
  // One tile per pixel, the view's corner at (100, 50).
  static bool map_tiles(float tx, float ty, float& sx, float& sy) {
    sx = 100.0f + tx;
    sy = 50.0f + ty;
    return true;
  }

  // Declared ahead of game, so the statics and the settings folder are ready before the game is
  // built and outlast it on the way down.
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(GuideMapRouteTest, ThePinOutlineHasTwentyEightPointsAroundItsTip) {
  // The 28 points run from the tip (0) up the left side (1 to 7), over the half circle (8 to 20)
  // and down the right side (21 to 27). The half circle has radius 3.5 around (0, -7), which puts
  // its top at -10.5.
  const auto& shape = GuideMapRoute::pin_shape();
  ASSERT_EQ(shape.size(), 28u);
  EXPECT_FLOAT_EQ(shape[0].x, 0.0f);
  EXPECT_FLOAT_EQ(shape[0].y, 0.0f);
  EXPECT_NEAR(shape[8].x, -3.5f, 1e-5);  // the half circle starts at angle pi
  EXPECT_NEAR(shape[8].y, -7.0f, 1e-5);
  EXPECT_NEAR(shape[14].y, -10.5f, 1e-5);  // its top
  EXPECT_NEAR(shape[20].x, 3.5f, 1e-5);
  // The right side mirrors the left.
  for (int i = 1; i <= 7; ++i) {
    // Index i pairs with 28 - i: point 1 with 27, point 7 with 21. The tip has no partner.
    EXPECT_FLOAT_EQ(shape[static_cast<std::size_t>(28 - i)].x, -shape[static_cast<std::size_t>(i)].x);
    EXPECT_FLOAT_EQ(shape[static_cast<std::size_t>(28 - i)].y, shape[static_cast<std::size_t>(i)].y);
  }
}

TEST_F(GuideMapRouteTest, TheRouteRunsFromThePlayersProgressToAPinAtTheGoal) {
  WalkPath::state().progress = 64.0f;  // two tiles walked
  const auto plan = GuideMapRoute::plan(game, map_tiles, 1.0f, sf::FloatRect(100, 50, 128, 128));
  ASSERT_TRUE(plan.drawn);
  ASSERT_GE(plan.points.size(), 2u);
  // Progress is in world pixels, 32 to a tile: 64 is two tiles, so the path starts at tile 12 and
  // not 10, at x = 100 + 12 = 112.
  EXPECT_FLOAT_EQ(plan.points.front().x, 112.0f);
  EXPECT_FLOAT_EQ(plan.points.back().x, 130.0f);
  EXPECT_FLOAT_EQ(plan.outline_extra, 1.6f);
  EXPECT_TRUE(plan.pin);
  EXPECT_FLOAT_EQ(plan.pin_at.x, 130.0f);
  EXPECT_FLOAT_EQ(plan.pin_at.y, 60.0f);
  EXPECT_FLOAT_EQ(plan.pin_thickness, 1.0f);
}

TEST_F(GuideMapRouteTest, AtZoomTwoTheOutlineIsThinnerAndThePinKeepsItsLeast) {
  const auto plan = GuideMapRoute::plan(game, map_tiles, 2.0f, sf::FloatRect(100, 50, 128, 128));
  EXPECT_FLOAT_EQ(plan.outline_extra, 0.8f);
  // The outline halves with the doubled zoom, from 1.6 to 0.8. Halving the pin's line would give
  // 0.5, so the lower limit of 0.84 takes over.
  EXPECT_FLOAT_EQ(plan.pin_thickness, 0.84f);
}

TEST_F(GuideMapRouteTest, AGoalOutsideTheViewDrawsDashesToTheEdgeAndNoPin) {
  const sf::FloatRect clip(100, 50, 20, 128);  // ends at x = 120, the goal at 130
  const auto plan = GuideMapRoute::plan(game, map_tiles, 1.0f, clip);
  ASSERT_TRUE(plan.drawn);
  EXPECT_FALSE(plan.pin);
  std::vector<sf::Vertex> outline;
  std::vector<sf::Vertex> dashes;
  // Outline and dashes go into separate lists, so they can be drawn one after the other. At time 0
  // the dashes have not marched yet.
  GuideMapRoute::route_dashes(plan.points, 1.5f, plan.outline_extra, 0.0f, clip, outline, dashes);
  ASSERT_FALSE(dashes.empty());
  float right = 0.0f;
  for (const sf::Vertex& v : dashes) {
    EXPECT_LE(v.position.x, 120.0f + 0.75f + 1e-3f);  // a cap's radius past the cut at most
    right = std::max(right, v.position.x);
    EXPECT_EQ(v.color, GuideMapRoute::kDash);
  }
  // The upper limit alone would also pass if dashes crossing the edge were dropped whole; this
  // shows that they are cut there instead.
  EXPECT_GT(right, 118.0f) << "the dashes reach the edge";
  for (const sf::Vertex& v : outline) EXPECT_EQ(v.color, GuideMapRoute::kDashOutline);
}

TEST_F(GuideMapRouteTest, TheDashesMarchForwardWithTime) {
  const std::vector<sf::Vector2f> line{{0, 0}, {100, 0}};
  // Reaches past both ends of the line, so no cut at the edge can disturb the comparison of the
  // two times.
  const sf::FloatRect clip(-10, -10, 200, 20);
  std::vector<sf::Vertex> o0, d0, o1, d1;
  GuideMapRoute::route_dashes(line, 1.5f, 1.6f, 0.0f, clip, o0, d0);
  GuideMapRoute::route_dashes(line, 1.5f, 1.6f, 0.1f, clip, o1, d1);
  ASSERT_FALSE(d0.empty());
  ASSERT_FALSE(d1.empty());
  // 9 w px a second: the first full dash's start moves 1.35 px in 0.1 s.
  EXPECT_NEAR(d1[0].position.x - d0[0].position.x, 1.35f, 1e-3);
}

TEST_F(GuideMapRouteTest, NothingShowsWithoutAnActiveRouteOfThisMap) {
  game.map_index = 4;
  EXPECT_FALSE(GuideMapRoute::plan(game, map_tiles, 1.0f, sf::FloatRect(0, 0, 999, 999)).drawn);
  // Back on the route's map, so that finish() is the one reason left for drawing nothing. The huge
  // clip rules out the view as a cause.
  game.map_index = 3;
  WalkPath::finish();
  EXPECT_FALSE(GuideMapRoute::plan(game, map_tiles, 1.0f, sf::FloatRect(0, 0, 999, 999)).drawn);
}

TEST_F(GuideMapRouteTest, ARoundSegmentIsARectangleAndTwoOctagons) {
  std::vector<sf::Vertex> list;
  GuideMapRoute::append_round_segment(list, {0, 0}, {10, 0}, 2.0f, sf::Color::Red);
  // Two triangles for the rectangle and eight for each octagonal cap: 6 + 48 = 54 vertices.
  EXPECT_EQ(list.size(), 6u + 2u * 8u * 3u);
  list.clear();
  // With both ends on one point there is no direction to lay a rectangle along, so just the two
  // caps remain, 48 vertices that form a dot.
  GuideMapRoute::append_round_segment(list, {5, 5}, {5, 5}, 2.0f, sf::Color::Red);
  EXPECT_EQ(list.size(), 2u * 8u * 3u);
}

}  // namespace
