// A ground decal's geometry without a driver: the shared triangle list and
// texture coordinates of the 9 x 9 grid, the grid laid along its axes over
// the relief and shifted by the platform height, and the lift toward the eye.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>
#include <utility>

#include "client/map3d/map3d.h"
#include "client/map3d/render/decal_grid.h"

namespace {

using map3d::decal_positions;
using point = std::array<float, 3>;

float flat(float, float) { return 0.0f; }
float slope(float x, float y) { return 0.1f * x - 0.05f * y; }

point vertex(const decal_positions& p, int i, int j) {
  const auto k = static_cast<std::size_t>(9 * j + i) * 3;
  return {p[k], p[k + 1], p[k + 2]};
}

void expect_point(const point& got, const point& want, const char* what) {
  EXPECT_NEAR(got[0], want[0], 1e-3f) << what;
  EXPECT_NEAR(got[1], want[1], 1e-3f) << what;
  EXPECT_NEAR(got[2], want[2], 1e-3f) << what;
}

TEST(Map3dDecalGrid, TwoTrianglesPerCellIn384SixteenBitIndices) {
  const auto& indices = map3d::decal_indices();
  ASSERT_EQ(indices.size(), 384u);
  const std::array<std::uint16_t, 6> first{0, 1, 10, 0, 10, 9};
  const std::array<std::uint16_t, 6> last{70, 71, 80, 70, 80, 79};
  EXPECT_TRUE(std::equal(first.begin(), first.end(), indices.begin()));
  EXPECT_TRUE(std::equal(last.begin(), last.end(), indices.end() - 6));
  // Each cell's corner k = 9j + i appears once as a first corner, cells in
  // order with i fastest.
  for (int cell = 0; cell < 64; ++cell) {
    const int k = 9 * (cell / 8) + cell % 8;
    const std::size_t at = static_cast<std::size_t>(cell) * 6;
    ASSERT_EQ(indices[at], k);
    ASSERT_EQ(indices[at + 1], k + 1);
    ASSERT_EQ(indices[at + 2], k + 10);
    ASSERT_EQ(indices[at + 3], k);
    ASSERT_EQ(indices[at + 4], k + 10);
    ASSERT_EQ(indices[at + 5], k + 9);
  }
  // The 128 triangles share no edge twice in the same direction: the grid
  // has no folded or doubled triangle.
  std::set<std::pair<int, int>> edges;
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      ASSERT_TRUE(edges.insert({indices[t + e], indices[t + (e + 1) % 3]}).second) << t;
    }
  }
}

TEST(Map3dDecalGrid, TextureCoordinatesAreTheGridPairsIFastest) {
  const auto& uv = map3d::decal_texcoords();
  ASSERT_EQ(uv.size(), 162u);
  for (int j = 0; j < 9; ++j) {
    for (int i = 0; i < 9; ++i) {
      const auto k = static_cast<std::size_t>(9 * j + i) * 2;
      ASSERT_FLOAT_EQ(uv[k], static_cast<float>(i) / 8.0f);
      ASSERT_FLOAT_EQ(uv[k + 1], static_cast<float>(j) / 8.0f);
    }
  }
}

TEST(Map3dDecalGrid, TheGridSpansTheAxesOverTheGroundShiftedByThePlatformHeight) {
  struct grid_case {
    const char* what;
    std::array<float, 2> u;
    std::array<float, 2> v;
    float para;
    map3d::ground_fn ground;
  };
  const grid_case cases[] = {
      {"square on flat ground", {10.0f, 0.0f}, {0.0f, 5.0f}, 0.0f, &flat},
      {"turned square", {3.0f, 4.0f}, {-4.0f, 3.0f}, 0.0f, &flat},
      {"on a platform", {10.0f, 0.0f}, {0.0f, 5.0f}, 7.0f, &flat},
      {"over a slope", {8.0f, 2.0f}, {-1.0f, 6.0f}, 3.0f, &slope},
  };
  for (const grid_case& c : cases) {
    map3d::decal_t decal;
    decal.x = 100.0f;
    decal.y = 200.0f;
    decal.axis_u = c.u;
    decal.axis_v = c.v;
    decal_positions out{};
    map3d::decal_grid(decal, c.para, {0.0f, 0.0f, 1000.0f}, c.ground, out);
    for (int j = 0; j < 9; ++j) {
      for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) / 4.0f - 1.0f;
        const float b = static_cast<float>(j) / 4.0f - 1.0f;
        const float x = 100.0f + a * c.u[0] + b * c.v[0];
        const float y = 200.0f + c.para + a * c.u[1] + b * c.v[1];
        // The ground is sampled where the point lies, one map pixel over it.
        expect_point(vertex(out, i, j), {x, y, c.ground(x, y) + 1.0f}, c.what);
      }
    }
  }
}

TEST(Map3dDecalGrid, LiftMovesTowardTheEyeAndHalfwayWhenTheEyeIsClose) {
  const point ground{0.0f, 0.0f, 1.0f};
  const point eye{0.0f, 0.0f, 16.0f};  // 15 px above the ground point
  struct lift_case {
    float lift;
    float z;
  };
  const lift_case cases[] = {
      {0.0f, 1.0f},   // no lift
      {-3.0f, 1.0f},  // none either
      {2.0f, 3.0f},   // far eye: exactly the lift nearer
      {7.0f, 8.0f},   // still farther than twice the lift
      {7.5f, 8.5f},   // exactly twice the lift: halfway
      {10.0f, 8.5f},  // the eye within twice the lift: halfway
      {100.0f, 8.5f},
  };
  for (const lift_case& c : cases) {
    const point p = map3d::lift_toward(ground, eye, c.lift);
    EXPECT_NEAR(p[0], 0.0f, 1e-5f) << c.lift;
    EXPECT_NEAR(p[1], 0.0f, 1e-5f) << c.lift;
    EXPECT_NEAR(p[2], c.z, 1e-4f) << c.lift;
  }
  // Along a slanted line too: the lift is measured along the line of sight.
  const point far = map3d::lift_toward({30.0f, 40.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 5.0f);
  expect_point(far, {27.0f, 36.0f, 0.0f}, "slanted");
}

TEST(Map3dDecalGrid, ADecalWithLift10SeenFrom15PixelsLiesHalfwayBetweenEyeAndGround) {
  map3d::decal_t decal;
  decal.x = 40.0f;
  decal.y = 60.0f;
  decal.axis_u = {4.0f, 0.0f};
  decal.axis_v = {0.0f, 4.0f};
  decal.lift = 10.0f;
  // The eye 15 px above the centre's grid point (the ground is 0, the grid 1 over it).
  const point eye{40.0f, 60.0f, 16.0f};
  decal_positions out{};
  map3d::decal_grid(decal, 0.0f, eye, &flat, out);
  expect_point(vertex(out, 4, 4), {40.0f, 60.0f, 8.5f}, "centre");
  // A corner is farther than 20 px? No: sqrt(32 + 225) < 20, so halfway too.
  expect_point(vertex(out, 0, 0), {38.0f, 58.0f, 8.5f}, "corner");
}

}  // namespace
