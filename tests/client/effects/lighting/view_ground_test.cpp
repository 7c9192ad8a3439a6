// The screen's corners cast onto the ground of the tilted view: hits, rays
// cut at the distance, the camera offsets, and the seam tests stand in.
#include <gtest/gtest.h>

#include <cmath>

#include "client/effects/lighting/view_ground.h"
#include "client/render/view_projection.h"
#include "tests/support/fresh_statics.h"

namespace {

using qm::shared::render::ViewProjectionState;
using qm::shared::render::Vec3;

// Casts the four screen corners onto the ground with project_view3d() and compares the points with
// geometry worked out by hand. A test fills the process-wide view projection state through view(),
// using a level or a tilted camera, then reads the corners in the order top left, top right,
// bottom right, bottom left. The fixture copies that shared state before the test and puts it back
// afterwards, so a camera set here does not leak into the next test.
class ViewGround : public ::testing::Test {
 protected:
  ViewGround() : saved_(qm::shared::render::view_projection_state()) {}
  ~ViewGround() override { qm::shared::render::view_projection_state() = saved_; }

  ViewProjectionState& view() { return qm::shared::render::view_projection_state(); }

  qm::test::FreshStatics statics_;

 private:
  ViewProjectionState saved_;
};

// Eye at height 100 looking level along +y: the upper half of the screen
// looks above the horizon.
void level_camera(ViewProjectionState& s) {
  // ground_z and the focus point are not set here. The expected values of the tests that leave
  // them alone hold for a ground at 0 and a focus at the origin.
  s.eye_x = 0.0f;
  s.eye_y = 0.0f;
  s.eye_z = 100.0f;
  s.right = Vec3{1.0f, 0.0f, 0.0f};
  s.up = Vec3{0.0f, 0.0f, 1.0f};
  s.forward = Vec3{0.0f, 1.0f, 0.0f};
  // The corners lie 400 across and 300 down or up from the centre, so with this focal length the
  // lower rays run (±400, 724, −300) along x, y and z.
  s.focal_length = 724.0f;
  s.screen_centre_x = 400.0f;
  s.screen_centre_y = 300.0f;
  // A squash of 1 leaves the screen rows where they are, so the pivot does not matter for this
  // camera.
  s.squash_factor = 1.0f;
  s.squash_pivot_y = 300.0f;
  s.world_origin_x = 0.0f;
  s.world_origin_y = 0.0f;
}

// Looking down at 45 degrees, squashed vertically about a pivot.
void tilted_camera(ViewProjectionState& s) {
  // The sine and cosine of 45 degrees. It keeps up and forward at unit length and at right angles:
  // h × h − h × h = 0.
  const float h = std::sqrt(0.5f);
  s.eye_x = 1000.0f;
  s.eye_y = 2000.0f;
  s.eye_z = 800.0f;
  s.right = Vec3{1.0f, 0.0f, 0.0f};
  s.up = Vec3{0.0f, h, h};
  s.forward = Vec3{0.0f, h, -h};
  s.focal_length = 724.0f;
  s.screen_centre_x = 400.0f;
  s.screen_centre_y = 300.0f;
  s.squash_factor = 0.8f;
  s.squash_pivot_y = 350.0f;
  s.world_origin_x = 1100.0f;
  s.world_origin_y = 2500.0f;
  // Where the view's axis meets the ground.
  s.focus_point_x = 1000.0f;
  // From height 800 at 45 degrees the axis runs 800 forward before it reaches z = 0: 2000 + 800 =
  // 2800.
  s.focus_point_y = 2800.0f;
}

TEST_F(ViewGround, CornersThatHitTheGroundProjectBackOntoThemselves) {
  tilted_camera(view());
  float gx[4] = {};
  float gy[4] = {};
  // The distance has to exceed the reach of all four corners: a point that was cut short would not
  // project back onto its corner.
  ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, gx, gy, 4000.0f));
  const float sx[4] = {0.0f, 800.0f, 800.0f, 0.0f};
  const float sy[4] = {0.0f, 0.0f, 600.0f, 600.0f};
  for (int i = 0; i < 4; ++i) {
    qm::shared::render::ScreenPoint p;
    // project_view3d() answers relative to the world origin while project_to_screen() takes world
    // positions, so the origin is added back first.
    ASSERT_TRUE(qm::shared::render::project_to_screen(view(), gx[i] + view().world_origin_x,
                                                      gy[i] + view().world_origin_y, 0.0f, p))
        << "corner " << i;
    EXPECT_NEAR(p.x, sx[i], 0.05f) << "corner " << i;
    EXPECT_NEAR(p.y, sy[i], 0.05f) << "corner " << i;
  }
  // Nearer rows of the screen land nearer the eye.
  EXPECT_LT(gy[3], gy[0]);
  EXPECT_LT(gx[0], gx[1]);
}

TEST_F(ViewGround, RaysThatMissOrReachTooFarAreCutAtTheDistance) {
  level_camera(view());
  // The ground length of a corner's ray, about 827.1. An upper corner cut at 4000 lands at x = 400
  // × 4000 / 827.1 = 1934 and y = 724 × 4000 / 827.1 = 3501.
  const float side = std::sqrt(400.0f * 400.0f + 724.0f * 724.0f);
  struct Case {
    const char* what;
    float distance;
    float x[4];
    float y[4];
  };
  // A lower ray drops 300 over its length, so from height 100 it lands after a third, at (133.3,
  // 241.3). That is 275.7 from the eye: within 4000, but beyond the 200 of the second case.
  const Case cases[] = {
      {"the upper corners look above the horizon; the lower ones hit at a third of the way",
       4000.0f,
       {-400.0f * 4000.0f / side, 400.0f * 4000.0f / side, 400.0f / 3.0f, -400.0f / 3.0f},
       {724.0f * 4000.0f / side, 724.0f * 4000.0f / side, 724.0f / 3.0f, 724.0f / 3.0f}},
      {"a short distance cuts the lower corners as well", 200.0f,
       {-400.0f * 200.0f / side, 400.0f * 200.0f / side, 400.0f * 200.0f / side,
        -400.0f * 200.0f / side},
       {724.0f * 200.0f / side, 724.0f * 200.0f / side, 724.0f * 200.0f / side,
        724.0f * 200.0f / side}},
  };
  for (const Case& c : cases) {
    float gx[4] = {};
    float gy[4] = {};
    ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, gx, gy, c.distance)) << c.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(gx[i], c.x[i], 0.05f) << c.what << ", corner " << i;
      EXPECT_NEAR(gy[i], c.y[i], 0.05f) << c.what << ", corner " << i;
    }
  }
}

TEST_F(ViewGround, RaysMeetTheCamerasGroundAndAreHeldFromItsFocus) {
  // The lower hit at (80, 144.8) stands sqrt(80² + 355.2²) = 364 from the focus, so 4000 keeps it
  // and 300 does not. A cut point is the focus plus the ray's own ground direction times the
  // distance, not a step towards the hit: y = 500 + 724 × 300 / 827.1 = 762.6, ahead of the focus
  // although the hit lay short of it.
  const float side = std::sqrt(400.0f * 400.0f + 724.0f * 724.0f);
  struct Case {
    const char* what;
    float distance;
    float x[4];
    float y[4];
  };
  // The ground at 40 under an eye at 100: the lower corners' rays drop 60
  // over a fifth of their length. The focus stands 500 ahead of the eye.
  const Case cases[] = {
      {"the lower corners land on the raised ground", 4000.0f,
       {-400.0f * 4000.0f / side, 400.0f * 4000.0f / side, 80.0f, -80.0f},
       {500.0f + 724.0f * 4000.0f / side, 500.0f + 724.0f * 4000.0f / side, 144.8f, 144.8f}},
      {"a short distance holds them around the focus, not the eye", 300.0f,
       {-400.0f * 300.0f / side, 400.0f * 300.0f / side, 400.0f * 300.0f / side,
        -400.0f * 300.0f / side},
       {500.0f + 724.0f * 300.0f / side, 500.0f + 724.0f * 300.0f / side,
        500.0f + 724.0f * 300.0f / side, 500.0f + 724.0f * 300.0f / side}},
  };
  for (const Case& c : cases) {
    level_camera(view());
    view().ground_z = 40.0f;
    view().focus_point_x = 0.0f;
    view().focus_point_y = 500.0f;
    float gx[4] = {};
    float gy[4] = {};
    ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, gx, gy, c.distance)) << c.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(gx[i], c.x[i], 0.05f) << c.what << ", corner " << i;
      EXPECT_NEAR(gy[i], c.y[i], 0.05f) << c.what << ", corner " << i;
    }
  }
}

TEST_F(ViewGround, PositionsAreRelativeToTheCamerasOffsets) {
  level_camera(view());
  float before_x[4] = {};
  float before_y[4] = {};
  ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, before_x, before_y, 4000.0f));
  // The first call ran with the origin at 0, 0 and so gave world positions. Moving the origin must
  // shift them by exactly that much: x − 320 and y − (−64).
  view().world_origin_x = 320.0f;
  view().world_origin_y = -64.0f;
  float gx[4] = {};
  float gy[4] = {};
  ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, gx, gy, 4000.0f));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(gx[i], before_x[i] - 320.0f, 0.01f);
    EXPECT_NEAR(gy[i], before_y[i] + 64.0f, 0.01f);
  }
}

TEST_F(ViewGround, ABrokenCameraAnswersFalseWithFiniteCorners) {
  const struct {
    const char* what;
    void (*spoil)(ViewProjectionState&);
  } cases[] = {
      {"the eye's height", [](ViewProjectionState& s) { s.eye_z = std::nanf(""); }},
      {"the eye's place", [](ViewProjectionState& s) { s.eye_x = std::nanf(""); }},
      {"the forward vector", [](ViewProjectionState& s) { s.forward.z = INFINITY; }},
      {"the focal length", [](ViewProjectionState& s) { s.focal_length = std::nanf(""); }},
  };
  for (const auto& c : cases) {
    // Set afresh for each case, so that the field spoiled by the case before is good again and one
    // bad field alone causes the refusal.
    level_camera(view());
    c.spoil(view());
    float gx[4] = {};
    float gy[4] = {};
    EXPECT_FALSE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, gx, gy, 4000.0f)) << c.what;
    // A refused call may write the corners or leave the zeros, but no NaN or infinity may come
    // out.
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(std::isfinite(gx[i]) && std::isfinite(gy[i])) << c.what << ", corner " << i;
    }
  }
}

TEST_F(ViewGround, TheSeamStandsInUntilCleared) {
  level_camera(view());
  set_project_view3d_source([](float, float, float, float, float* x, float* y, float) {
    for (int i = 0; i < 4; ++i) {
      x[i] = 7.0f;
      y[i] = 9.0f;
    }
    return true;
  });
  float gx[4] = {};
  float gy[4] = {};
  ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, gx, gy, 4000.0f));
  EXPECT_EQ(gx[2], 7.0f);
  set_project_view3d_source(nullptr);
  ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, gx, gy, 4000.0f));
  EXPECT_NEAR(gx[2], 400.0f / 3.0f, 0.05f);
}

}  // namespace
