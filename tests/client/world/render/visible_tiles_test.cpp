// The order the world pass visits tiles in: the flat rectangle row by row and
// the tilted view's ground, far to near, over a stand-in ground cast.
#include "client/world/render/visible_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "client/effects/lighting/view_ground.h"
#include "client/render/view_projection.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

class VisibleTiles : public ::testing::Test {
 protected:
  void SetUp() override { render::view_projection_state() = render::ViewProjectionState{}; }
  void TearDown() override { render::view_projection_state() = render::ViewProjectionState{}; }

  // The world pass's call on the 800 x 600 screen.
  const std::vector<VisitEntry>& screen_list(int view_x = 0, int view_y = 0) {
    return build_visible_tile_list(-11, 799 / 32 + 12, -11, 599 / 32 + 14, view_x, view_y);
  }

  void tilt_view(render::Vec3 forward, render::Vec3 eye) {
    auto& s = render::view_projection_state();
    s.view_active = true;
    s.drawing_in_view = true;
    s.suspension_count = 0;
    s.forward = forward;
    s.eye_x = eye.x;
    s.eye_y = eye.y;
    s.eye_z = eye.z;
  }

  // The ground cast answers with this quadrilateral and notes what it was asked.
  void cast_to(std::array<float, 4> xs, std::array<float, 4> ys, bool ok = true) {
    set_project_view3d_source([=, this](float x0, float y0, float x1, float y1, float* ox,
                                        float* oy, float limit) {
      asked = {x0, y0, x1, y1, limit};
      for (int k = 0; k < 4; ++k) {
        ox[k] = xs[k];
        oy[k] = ys[k];
      }
      return ok;
    });
  }

  static float depth_of(const VisitEntry& e, int view_x, int view_y) {
    const auto& s = render::view_projection_state();
    const float px = e.dx * 32.0f - view_x;
    const float py = e.dy * 32.0f - view_y;
    return (px + s.world_origin_x - s.eye_x) * s.forward.x +
           (py + s.world_origin_y - s.eye_y) * s.forward.y - s.eye_z * s.forward.z;
  }

  qm::test::FreshStatics fresh;
  std::array<float, 5> asked{};
};

TEST_F(VisibleTiles, FlatScreenIsRowMajorFromTopLeft) {
  const auto& list = screen_list();
  ASSERT_EQ(list.size(), 48u * 44u);
  EXPECT_EQ(list.front(), (VisitEntry{-11, -11}));
  EXPECT_EQ(list.back(), (VisitEntry{36, 32}));
  for (std::size_t k = 0; k < list.size(); ++k) {
    const VisitEntry want{static_cast<std::int16_t>(-11 + static_cast<int>(k % 48)),
                          static_cast<std::int16_t>(-11 + static_cast<int>(k / 48))};
    ASSERT_EQ(list[k], want) << k;
  }
}

TEST_F(VisibleTiles, FlatRanges) {
  const struct {
    int c0, c1, r0, r1;
    std::size_t size;
  } cases[] = {
      {3, 2, 0, 5, 0},    // last column below the first
      {0, 5, 4, 3, 0},    // last row below the first
      {2, 2, 7, 7, 1},    // one tile
      {-1, 1, -1, 0, 6},  // negative offsets
  };
  for (const auto& c : cases) {
    const auto& list = build_visible_tile_list(c.c0, c.c1, c.r0, c.r1, 5, 9);
    EXPECT_EQ(list.size(), c.size) << c.c0 << ".." << c.c1 << " x " << c.r0 << ".." << c.r1;
  }
}

TEST_F(VisibleTiles, ListIsReplacedAndKeepsItsStorage) {
  const auto& first = screen_list();
  const VisitEntry* storage = first.data();
  const auto& second = build_visible_tile_list(0, 1, 0, 0, 0, 0);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.size(), 2u);
  EXPECT_EQ(second.data(), storage) << "a smaller list reuses the storage";
}

TEST_F(VisibleTiles, TiltedViewNeedsBothFlagsAndNoSuspension) {
  cast_to({0, 64, 64, 0}, {0, 0, 64, 64});
  const struct {
    bool active, in_view;
    int suspended;
    bool projected;
  } cases[] = {
      {true, true, 0, true},
      {false, true, 0, false},
      {true, false, 0, false},
      {true, true, 1, false},
  };
  for (const auto& c : cases) {
    auto& s = render::view_projection_state();
    s.view_active = c.active;
    s.drawing_in_view = c.in_view;
    s.suspension_count = c.suspended;
    const auto& list = screen_list();
    EXPECT_EQ(list.size() != 48u * 44u, c.projected)
        << c.active << c.in_view << c.suspended;
  }
}

TEST_F(VisibleTiles, TiltedViewCastsTheWidenedScreenWithTheLimit) {
  tilt_view({0, 0, -1}, {0, 0, 500});
  cast_to({0, 64, 64, 0}, {0, 0, 64, 64});
  screen_list();
  EXPECT_EQ(asked, (std::array<float, 5>{-160, -48, 960, 960, 3000}));
}

// Looking straight down every tile has the same depth: the flat order of the
// tiles inside the cast rectangle, edges included.
TEST_F(VisibleTiles, StraightDownKeepsTheFlatOrder) {
  tilt_view({0, 0, -1}, {400, 300, 900});
  cast_to({-160, 960, 960, -160}, {-48, -48, 960, 960});
  const int vx = 7;
  const int vy = 20;
  const auto& list = screen_list(vx, vy);
  std::vector<VisitEntry> want;
  for (int i = -1; i <= 31; ++i) {
    for (int j = -4; j <= 30; ++j) {
      const int px = j * 32 - vx;
      const int py = i * 32 - vy;
      if (px >= -160 && px <= 960 && py >= -48 && py <= 960) {
        want.push_back({static_cast<std::int16_t>(j), static_cast<std::int16_t>(i)});
      }
    }
  }
  EXPECT_EQ(list, want);
}

// The forward axis points to the right and away: farther tiles (larger x)
// come first, and tiles of one column keep their row order.
TEST_F(VisibleTiles, TiltedViewSortsFarToNearStably) {
  tilt_view({0.6f, 0.0f, -0.8f}, {-400, 300, 700});
  auto& s = render::view_projection_state();
  s.world_origin_x = 1000;
  s.world_origin_y = 2000;
  cast_to({0, 640, 800, -160}, {0, 0, 480, 480});
  const auto& list = screen_list(3, 11);
  ASSERT_FALSE(list.empty());
  for (std::size_t k = 1; k < list.size(); ++k) {
    const float a = depth_of(list[k - 1], 3, 11);
    const float b = depth_of(list[k], 3, 11);
    ASSERT_GE(a, b) << k;
    if (a == b) {
      ASSERT_TRUE(list[k - 1].dy < list[k].dy ||
                  (list[k - 1].dy == list[k].dy && list[k - 1].dx < list[k].dx))
          << "equal depth keeps row order at " << k;
    }
  }
  int rightmost = list.front().dx;
  for (const VisitEntry& e : list) rightmost = std::max<int>(rightmost, e.dx);
  EXPECT_EQ(list.front().dx, rightmost) << "the farthest column first";
  EXPECT_EQ(list.back().dx, -4) << "the nearest column last";
}

// The far corners lie at the limit: the list stays bounded by them.
TEST_F(VisibleTiles, HorizonOnScreenStaysFinite) {
  tilt_view({0.0f, -0.7f, -0.7f}, {400, 900, 400});
  cast_to({-2600, 3400, 1200, -400}, {-2700, -2700, 960, 960});
  const auto& list = screen_list();
  EXPECT_FALSE(list.empty());
  EXPECT_LT(list.size(), 200u * 130u);
  for (const VisitEntry& e : list) {
    ASSERT_GE(e.dy, -2700 / 32 - 1);
    ASSERT_LE(e.dy, 960 / 32 + 1);
  }
  EXPECT_EQ(list.front().dy, -84) << "the horizon row comes first";
}

// A cast that fails, or answers with no finite ground, keeps the flat order.
TEST_F(VisibleTiles, BrokenCastFallsBackToFlat) {
  tilt_view({0, 0, -1}, {0, 0, 500});
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::array<float, 4> xs, ys;
    bool ok;
    const char* what;
  } cases[] = {
      {{0, 64, 64, 0}, {0, 0, 64, 64}, false, "cast failed"},
      {{0, inf, 64, 0}, {0, 0, 64, 64}, true, "infinite corner"},
      {{0, 64, 64, 0}, {nan, 0, 64, 64}, true, "NaN corner"},
      {{0, 1e9f, 64, 0}, {0, 0, 64, 64}, true, "corner far past the limit"},
  };
  for (const auto& c : cases) {
    cast_to(c.xs, c.ys, c.ok);
    const auto& list = screen_list();
    EXPECT_EQ(list.size(), 48u * 44u) << c.what;
  }
}

}  // namespace
