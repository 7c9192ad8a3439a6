// The 3D view's projection matrix against the camera's own point
// projection: same screen position and depth for points all over the view,
// at pitches with and without vertical stretch, and the squeeze about the
// focus line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "tests/support/fresh_statics.h"

namespace {

constexpr float kViewW = 800.0f;
constexpr float kViewH = 600.0f;

struct screen {
  float x, y, ndc_z;
};

// The matrix applied to a map point, divided, mapped to view rows from the top.
screen through_matrix(const std::array<float, 16>& m, float x, float y, float z) {
  std::array<float, 4> clip{};
  for (int i = 0; i < 4; ++i) {
    clip[static_cast<std::size_t>(i)] = m[static_cast<std::size_t>(i)] * x + m[static_cast<std::size_t>(4 + i)] * y +
                                        m[static_cast<std::size_t>(8 + i)] * z + m[static_cast<std::size_t>(12 + i)];
  }
  return {(clip[0] / clip[3] + 1.0f) * 0.5f * kViewW, (1.0f - clip[1] / clip[3]) * 0.5f * kViewH, clip[2] / clip[3]};
}

class Map3dProjectionMatrix : public ::testing::Test {
 protected:
  qm::test::FreshStatics fresh_;
};

TEST_F(Map3dProjectionMatrix, PutsPointsWhereTheCameraProjectsThem) {
  struct view_case {
    float yaw;
    float pitch;
  };
  // 48 degrees has a stretch above 1, 70 one below; 20 a plain tilt.
  const view_case views[] = {{0.0f, 48.0f}, {30.0f, 48.0f}, {215.0f, 70.0f}, {90.0f, 20.0f}};
  for (const view_case& v : views) {
    map3d::setup_camera(1000.0f, 800.0f, 400.0f, 300.0f, v.yaw, kViewW, kViewH, map3d::kDefaultScale, v.pitch, 1.0f,
                        0.0f);
    std::array<float, 16> m{};
    map3d::projection_matrix(kViewW, kViewH, m);
    for (float dx = -300.0f; dx <= 300.0f; dx += 150.0f) {
      for (float dy = -200.0f; dy <= 200.0f; dy += 100.0f) {
        for (float z : {0.0f, 40.0f}) {
          const float x = 1400.0f + dx;
          const float y = 1100.0f + dy;
          float sx = 0.0f;
          float sy = 0.0f;
          float depth = 0.0f;
          ASSERT_TRUE(map3d::project_point(x, y, z, sx, sy, depth));
          const screen s = through_matrix(m, x, y, z);
          EXPECT_NEAR(s.x, sx, 0.05f) << "yaw " << v.yaw << " pitch " << v.pitch << " at " << x << ", " << y;
          EXPECT_NEAR(s.y, sy, 0.05f) << "yaw " << v.yaw << " pitch " << v.pitch << " at " << x << ", " << y;
          // Near 16 and far 40000 map pixels.
          EXPECT_NEAR(s.ndc_z, 1.0008004f - 32.012806f / depth, 1e-4f) << "depth " << depth;
        }
      }
    }
  }
}

TEST_F(Map3dProjectionMatrix, StretchSqueezesRowsTowardTheFocusLine) {
  map3d::setup_camera(1000.0f, 800.0f, 400.0f, 300.0f, 0.0f, kViewW, kViewH, map3d::kDefaultScale, 70.0f, 1.0f,
                      0.0f);
  const map3d::camera_t& c = map3d::camera();
  ASSERT_NE(c.stretch, 1.0f);
  std::array<float, 16> m{};
  map3d::projection_matrix(kViewW, kViewH, m);
  // The focus point (view centre plus focus, on the ground) sits on the focus line.
  const screen focus = through_matrix(m, 1400.0f, 1100.0f, 0.0f);
  EXPECT_NEAR(focus.y, c.focus_line, 0.05f);
  // A point straight up from it: its unstretched offset from the focus row,
  // scaled by the stretch.
  const float z = 30.0f;
  const std::array<float, 3> p{1400.0f - c.eye[0], 1100.0f - c.eye[1], z - c.eye[2]};
  const float depth = p[0] * c.forward[0] + p[1] * c.forward[1] + p[2] * c.forward[2];
  const float up = p[0] * c.up[0] + p[1] * c.up[1] + p[2] * c.up[2];
  const float flat_row = c.horizon - up * c.focal / depth;
  const screen lifted = through_matrix(m, 1400.0f, 1100.0f, z);
  EXPECT_NEAR(lifted.y - c.focus_line, (flat_row - c.focus_line) * c.stretch, 0.05f);
}

TEST_F(Map3dProjectionMatrix, HorizontalCentreIsTheMiddleOfTheView) {
  map3d::setup_camera(0.0f, 0.0f, 400.0f, 300.0f, 0.0f, kViewW, kViewH, map3d::kDefaultScale, 48.0f, 1.0f, 0.0f);
  std::array<float, 16> m{};
  map3d::projection_matrix(kViewW, kViewH, m);
  const map3d::camera_t& c = map3d::camera();
  const float far = 2000.0f;
  const screen s = through_matrix(m, c.eye[0] + far * c.forward[0], c.eye[1] + far * c.forward[1],
                                  c.eye[2] + far * c.forward[2]);
  EXPECT_NEAR(s.x, kViewW * 0.5f, 0.05f);
}

}  // namespace
