// The area the 3D view may show, as the camera update of the game's frame
// leaves it: the window of 25 x 19 tiles around the player turned with the
// camera, the ground quad at the far zooms, and lines shortened to it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/map3d/map3d.h"
#include "client/map3d/view/camera.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"

namespace {

// Used for both coordinates of the player's tile. A tile is 32 map pixels wide, so this one lies
// at 3200. The clipping tests write 100 out as a literal and depend on this value.
constexpr int kPlayerTile = 100;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ViewArea : public ::testing::Test {
 protected:
  void frame(int zoom_percent, float yaw) { player_.frame(zoom_percent, yaw); }

  static bool hides(int dx, int dy) { return map3d::hides_tile(kPlayerTile + dx, kPlayerTile + dy); }

  // Members are built top to bottom and destroyed in reverse: player_ takes game_, so it must stay
  // below it, and statics_ outlives the rest.
  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  qm::test::PlayerOnTile player_{game_, kPlayerTile};
};

TEST_F(ViewArea, NothingIsHiddenBeforeTheViewIsDrawn) {
  EXPECT_FALSE(hides(40, 0));
  EXPECT_TRUE(map3d::in_view_area(0.0f, 0.0f));
  int tx = kPlayerTile + 40;
  int ty = kPlayerTile;
  // False means no clipping took place and the target is untouched. Once an area exists the answer
  // is true even for a target that needs no change.
  EXPECT_FALSE(map3d::clip_line(kPlayerTile, kPlayerTile, tx, ty));
  EXPECT_EQ(tx, kPlayerTile + 40);

  const qm::test::ViewDrawn drawn;
  EXPECT_FALSE(hides(40, 0)) << "drawn, but no frame wrote the area yet";
  frame(100, 0.0f);
  EXPECT_TRUE(hides(40, 0));
}

TEST_F(ViewArea, ADecalBeyondTheAreaIsLeftOutAndAFrameHoldsAtMostItsCap) {
  const qm::test::ViewDrawn drawn;
  frame(100, 0.0f);
  map3d::decal_list().clear();
  const auto decal_at = [](int dx, float half) {
    map3d::decal_t d;
    d.x = 32.0f * static_cast<float>(kPlayerTile + dx);
    d.y = 32.0f * kPlayerTile;
    d.axis_u = {half, 0.0f};
    d.axis_v = {0.0f, half};
    return d;
  };
  map3d::push_decal(decal_at(40, 16.0f));
  EXPECT_TRUE(map3d::decal_list().empty()) << "forty tiles aside, beyond the view";
  // The centre at tile 113 is x 3616, past the window, but the half axis of 32 pixels brings the
  // near corners back to 3584, tile 112, the last one shown. A test of the centre alone would drop
  // this decal.
  map3d::push_decal(decal_at(13, 32.0f));
  EXPECT_EQ(map3d::decal_list().size(), 1u) << "its centre beyond the edge, a corner within";
  for (int i = 0; i < 100000; ++i) map3d::push_decal(decal_at(0, 16.0f));
  EXPECT_EQ(map3d::decal_list().size(), map3d::kMaxDecalsAFrame);
  map3d::decal_list().clear();
}

TEST_F(ViewArea, TheWindowReachesTwelveTilesAsideAndNineAheadTurnedWithTheCamera) {
  const qm::test::ViewDrawn drawn;
  const struct {
    float yaw;
    int dx, dy;
    bool hidden;
  } cases[] = {
      {0.0f, 12, 0, false},   {0.0f, 13, 0, true},   {0.0f, -12, 0, false}, {0.0f, 0, 9, false},
      {0.0f, 0, 10, true},    {0.0f, 0, -10, true},  {0.0f, -12, -9, false}, {90.0f, 0, 12, false},
      {90.0f, 0, 13, true},   {90.0f, 12, 0, true},  {90.0f, 9, 0, false},  {45.0f, 13, 0, true},
      {45.0f, 12, 0, false},  {45.0f, 8, -8, false},
  };
  // Offsets are in map axes, so the window has to turn under them. At 45 degrees (12, 0) measures
  // 8.49 along both window axes, inside the nine ahead, while (13, 0) measures 9.19 and falls out;
  // (8, -8) lies wholly along the sideways axis at 11.3, inside twelve.
  for (const auto& c : cases) {
    frame(100, c.yaw);
    EXPECT_EQ(hides(c.dx, c.dy), c.hidden) << "yaw " << c.yaw << " (" << c.dx << ", " << c.dy << ")";
    EXPECT_EQ(map3d::hides_point(32.0f * (kPlayerTile + c.dx), 32.0f * (kPlayerTile + c.dy)), c.hidden);
  }
  frame(130, 0.0f);
  EXPECT_TRUE(hides(13, 0)) << "130 % is still near";
}

TEST_F(ViewArea, FromZoom131TheGroundQuadDecidesAndNoTileIsHidden) {
  const qm::test::ViewDrawn drawn;
  frame(131, 0.0f);
  ASSERT_TRUE(map3d::view_area().view_area_valid);
  const auto& q = map3d::view_area().view_quad;
  const float cx = (q[0][0] + q[1][0] + q[2][0] + q[3][0]) / 4.0f;
  const float cy = (q[0][1] + q[1][1] + q[2][1] + q[3][1]) / 4.0f;
  EXPECT_TRUE(map3d::in_view_area(cx, cy));
  EXPECT_TRUE(map3d::in_view_area(q[2][0], q[2][1])) << "its corners belong to it";
  EXPECT_FALSE(map3d::in_view_area(cx + 20000.0f, cy));
  EXPECT_FALSE(map3d::in_view_area(cx, cy + 20000.0f));
  EXPECT_FALSE(hides(13, 0));
  EXPECT_FALSE(hides(500, 500));
  // The same point was just refused by in_view_area, yet it is not hidden: at the far zooms the
  // two queries answer differently, so one cannot stand in for the other.
  EXPECT_FALSE(map3d::hides_point(cx + 20000.0f, cy));
}

TEST_F(ViewArea, LinesToTargetsOutsideFollowTheBisectionAndStepBackToATileInside) {
  const qm::test::ViewDrawn drawn;
  const struct {
    const char* what;
    float yaw;
    int start_x, start_y, target_x, target_y;
    int end_x, end_y;
  } cases[] = {
      {"east", 0.0f, 100, 100, 130, 100, 112, 100},
      {"south", 0.0f, 100, 100, 100, 130, 100, 109},
      {"north", 0.0f, 100, 100, 100, 70, 100, 91},
      {"diagonal", 0.0f, 100, 100, 130, 130, 109, 109},
      {"east, turned a quarter", 90.0f, 100, 100, 130, 100, 109, 100},
      // The fraction's tile (113, 100) lies outside the turned window: back
      // by 0.02 to (112, 100).
      {"east, turned an eighth", 45.0f, 100, 100, 140, 100, 112, 100},
      {"from outside the area", 0.0f, 100, 115, 100, 140, 100, 115},
      {"far off: clamped after", 0.0f, 100, 100, 100000, 100, 112, 100},
  };
  // The diagonal stops at (109, 109) because nine tiles is the tighter limit, and a quarter turn
  // puts that limit on the east line. A start at (100, 115) is already outside and heads away, so
  // the line collapses to its start.
  for (const auto& c : cases) {
    frame(100, c.yaw);
    int tx = c.target_x;
    int ty = c.target_y;
    EXPECT_TRUE(map3d::clip_line(c.start_x, c.start_y, tx, ty)) << c.what;
    EXPECT_EQ(tx, c.end_x) << c.what;
    EXPECT_EQ(ty, c.end_y) << c.what;
  }
}

TEST_F(ViewArea, LinesToTargetsInsideAreOnlyClampedToTwentyTiles) {
  const qm::test::ViewDrawn drawn;
  frame(100, 0.0f);
  int tx = 105;
  int ty = 103;
  EXPECT_TRUE(map3d::clip_line(100, 100, tx, ty));
  EXPECT_EQ(tx, 105);
  EXPECT_EQ(ty, 103);
  // The player's tile is inside; a line to it from 40 tiles away is only
  // held at 20.
  tx = 100;
  ty = 100;
  // Each axis is held on its own: 60 + 20 gives 80 and 140 - 20 gives 120, so a diagonal line may
  // still be longer than twenty tiles.
  EXPECT_TRUE(map3d::clip_line(60, 140, tx, ty));
  EXPECT_EQ(tx, 80);
  EXPECT_EQ(ty, 120);
  frame(150, 0.0f);
  tx = 100;
  ty = 100;
  EXPECT_TRUE(map3d::clip_line(60, 100, tx, ty));
  EXPECT_EQ(tx, 80);
  EXPECT_EQ(ty, 100);
}

TEST_F(ViewArea, BadPointsAndTilesAreOutside) {
  const qm::test::ViewDrawn drawn;
  for (const int zoom : {100, 150}) {
    frame(zoom, 0.0f);
    // Ordered comparisons with NaN are false, so a check phrased as "beyond an edge" would let it
    // in; it has to be phrased as "within".
    EXPECT_FALSE(map3d::in_view_area(kNaN, kNaN)) << zoom;
    EXPECT_FALSE(map3d::in_view_area(kNaN, 3200.0f)) << zoom;
    EXPECT_FALSE(map3d::in_view_area(1.0e30f, -1.0e30f)) << zoom;
    EXPECT_FALSE(map3d::in_view_area(std::numeric_limits<float>::infinity(), 3200.0f)) << zoom;
  }
  frame(100, 0.0f);
  EXPECT_TRUE(map3d::hides_point(kNaN, kNaN));
  // The smallest int minus the player's tile does not fit an int, so this pair also covers
  // distances that plain int arithmetic cannot hold.
  EXPECT_TRUE(map3d::hides_tile(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
  int tx = std::numeric_limits<int>::max();
  int ty = std::numeric_limits<int>::min();
  EXPECT_TRUE(map3d::clip_line(100, 100, tx, ty));
  EXPECT_LE(std::abs(tx - 100), 20);
  EXPECT_LE(std::abs(ty - 100), 20);
  tx = 0;
  ty = 0;
  // From a start far outside every probe is outside: the start itself.
  EXPECT_TRUE(map3d::clip_line(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), tx, ty));
  // True together with an end far out of view: the return value does not promise that the end can
  // be seen.
  EXPECT_EQ(tx, std::numeric_limits<int>::max());
  EXPECT_EQ(ty, std::numeric_limits<int>::min());
}

}  // namespace
