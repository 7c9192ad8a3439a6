// The bounding-sphere test against the published camera: the near distance,
// each edge of the view, the stretched rows and the depth handed back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "tests/support/fresh_statics.h"

namespace {

constexpr float kViewW = 800.0f;
constexpr float kViewH = 600.0f;

struct point {
  float x, y, z;
};

class Map3dSphereVisible : public ::testing::Test {
 protected:
  void SetUp() override {
    map3d::setup_camera(1000.0f, 800.0f, 1400.0f, 1100.0f, 30.0f, kViewW, kViewH, map3d::kDefaultScale, 48.0f, 1.0f,
                        0.0f);
  }
  // The map point `depth` ahead of the eye, `side` along the right vector
  // and `lift` along the up vector.
  static point ahead(float depth, float side = 0.0f, float lift = 0.0f) {
    const map3d::camera_t& c = map3d::camera();
    point p{};
    p.x = c.eye[0] + depth * c.forward[0] + side * c.right[0] + lift * c.up[0];
    p.y = c.eye[1] + depth * c.forward[1] + side * c.right[1] + lift * c.up[1];
    p.z = c.eye[2] + depth * c.forward[2] + side * c.right[2] + lift * c.up[2];
    return p;
  }
  static bool visible(const point& p, float radius, float* depth = nullptr) {
    return map3d::sphere_visible(p.x, p.y, p.z, radius, kViewW, kViewH, depth);
  }
  qm::test::FreshStatics fresh_;
};

TEST_F(Map3dSphereVisible, NearTheEyeOnlyASphereReachingTheNearDistanceCounts) {
  const point p = ahead(10.0f);
  EXPECT_TRUE(visible(p, 6.0f));
  EXPECT_FALSE(visible(p, 5.0f));
  // Behind the eye too, whatever the screen would say.
  EXPECT_FALSE(visible(ahead(-30.0f), 40.0f));
  EXPECT_TRUE(visible(ahead(-30.0f), 46.0f));
}

TEST_F(Map3dSphereVisible, TheDepthAlongTheViewIsWrittenVisibleOrNot) {
  float depth = -1.0f;
  EXPECT_TRUE(visible(ahead(500.0f, 30.0f, -20.0f), 5.0f, &depth));
  EXPECT_NEAR(depth, 500.0f, 0.05f);
  depth = -1.0f;
  EXPECT_FALSE(visible(ahead(8.0f), 1.0f, &depth));
  EXPECT_NEAR(depth, 8.0f, 0.01f);
  depth = -1.0f;
  EXPECT_FALSE(visible(ahead(500.0f, 100000.0f), 5.0f, &depth));
  EXPECT_NEAR(depth, 500.0f, 0.5f);
}

// A sphere just off an edge of the view is culled; moved in until its screen
// circle touches that edge, it is kept.
TEST_F(Map3dSphereVisible, ASphereOffAnEdgeIsCulledAndOneTouchingItIsKept) {
  const map3d::camera_t& c = map3d::camera();
  const float depth = 800.0f;
  const float radius = 20.0f;
  const float k = c.focal / depth;
  const float r = radius * 1.15f * k * std::fmax(c.stretch, 1.0f);
  ASSERT_GT(r, 4.0f);
  // Screen offsets from the view's centre column and the horizon row.
  struct edge_case {
    const char* name;
    float column;  // target column of the centre
    float row;     // target row of the centre
  };
  const edge_case cases[] = {
      {"left", -r - 2.0f, 300.0f},          {"right", kViewW + r + 2.0f, 300.0f},
      {"top", 400.0f, -r - 2.0f},           {"bottom", 400.0f, kViewH + r + 2.0f},
  };
  for (const edge_case& e : cases) {
    for (const float inward : {0.0f, r + 1.0f}) {
      float column = e.column;
      float row = e.row;
      if (column < 0.0f) column += inward;
      if (column > kViewW) column -= inward;
      if (row < 0.0f) row += inward;
      if (row > kViewH) row -= inward;
      const float side = (column - c.half_width) / k;
      const float lift = -(row - c.horizon) / (k * c.stretch);
      const bool want = inward > 0.0f;
      EXPECT_EQ(visible(ahead(depth, side, lift), radius), want) << e.name << " inward " << inward;
    }
  }
}

}  // namespace
