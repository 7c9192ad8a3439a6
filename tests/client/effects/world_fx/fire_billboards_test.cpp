// Fire billboards of the 3D world: the camera-facing quad and the particle
// batches without a smoke texture.
#include "client/effects/world_fx/fire_billboards.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/effects/world_fx/world_fx_map3d.h"
#include "tests/client/effects/world_fx/world_fx_test_support.h"

namespace {

namespace effects = qm::shared::effects;

// The camera is a fixture member that the global 3D service table reads through a callback, so a
// test sets its fields first and then builds quads. The callback captures the fixture, so the
// table must get its own services back before the fixture goes away.
class FireBillboards : public ::testing::Test {
 protected:
  void SetUp() override {
    effects::world_fx_3d().camera = [this] { return camera; };
  }
  void TearDown() override { effects::world_fx_3d() = effects::map3d_world_fx(); }

  effects::WorldFxCamera camera;
};

TEST_F(FireBillboards, AngleZeroStandsUprightWithItsFirstCornerTopLeft) {
  camera.x = 10.0f;
  camera.y = -200.0f;
  camera.z = 30.0f;
  camera.right_x = 0.6f;
  camera.right_y = 0.8f;
  const effects::WorldPoint3 point{10.0f, 0.0f, 30.0f};  // 200 in front of the eye
  std::vector<effects::WorldVertex> out;
  const effects::TexRect rect{0.25f, 0.5f, 0.125f, 0.0625f};
  const effects::Color4 colour{1, 2, 3, 4};
  // The rect is a corner plus a size: u runs from 0.25 to 0.25 + 0.125 = 0.375 and v from 0.5 to
  // 0.5625.
  effects::append_billboard(out, point, 2.0f, 5.0f, 0.0f, rect, colour);
  ASSERT_EQ(out.size(), 6u);
  // Pulled 6 toward the eye: y from 0 to -6.
  const struct {
    float across, up, u, v;
  } corners[] = {{-2, 5, 0.25f, 0.5f},
                 {2, 5, 0.375f, 0.5f},
                 {2, -5, 0.375f, 0.5625f},
                 {-2, -5, 0.25f, 0.5625f}};
  // Two triangles share the diagonal from corner 0 to corner 2, which makes six vertices for four
  // corners. The first vertex lands at x = 10 - 2 * 0.6 = 8.8, y = -6 - 2 * 0.8 = -7.6 and z = 30
  // + 5 = 35.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const auto& c = corners[order[i]];
    SCOPED_TRACE(i);
    EXPECT_NEAR(out[i].x, 10.0f + c.across * 0.6f, 1e-4f);
    EXPECT_NEAR(out[i].y, -6.0f + c.across * 0.8f, 1e-4f);
    EXPECT_NEAR(out[i].z, 30.0f + c.up, 1e-4f);
    EXPECT_FLOAT_EQ(out[i].u, c.u);
    EXPECT_FLOAT_EQ(out[i].v, c.v);
    EXPECT_EQ(out[i].r, 1);
    EXPECT_EQ(out[i].a, 4);
  }
}

TEST_F(FireBillboards, ATurnedQuadTiltsWithinThePlaneFacingTheCamera) {
  camera.y = -100.0f;
  std::vector<effects::WorldVertex> out;
  const float quarter = std::acos(0.0f);
  effects::append_billboard(out, {0.0f, 0.0f, 0.0f}, 2.0f, 5.0f, quarter, {}, {});
  ASSERT_EQ(out.size(), 6u);
  // (-a, +b) turned a quarter: across -b, up -a.
  EXPECT_NEAR(out[0].x, -5.0f, 1e-4f);
  EXPECT_NEAR(out[0].z, -2.0f, 1e-4f);
  EXPECT_NEAR(out[0].y, -6.0f, 1e-4f);
}

TEST_F(FireBillboards, APointAtTheCameraStaysWhereItIsAndFinite) {
  camera.x = 50.0f;
  camera.y = 60.0f;
  camera.z = 70.0f;
  std::vector<effects::WorldVertex> out;
  // The eye and the point coincide, so there is no direction to pull along and a plain
  // normalisation would divide by zero. The quad is expected unpulled: its first corner is just 1
  // left and 1 up.
  effects::append_billboard(out, {50.0f, 60.0f, 70.0f}, 1.0f, 1.0f, 0.0f, {}, {});
  ASSERT_EQ(out.size(), 6u);
  for (const effects::WorldVertex& v : out) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
  EXPECT_FLOAT_EQ(out[0].x, 49.0f);
  EXPECT_FLOAT_EQ(out[0].y, 60.0f);
  EXPECT_FLOAT_EQ(out[0].z, 71.0f);
}

TEST_F(FireBillboards, SmokeNeedsItsTextureWhileFlamesAndSparksAlwaysDraw) {
  camera.y = -500.0f;
  const std::vector<effects::FireParticle> particles = qm::test::small_fire();
  const effects::FireAtlas atlas = qm::test::cell_atlas();

  effects::WorldBatch a;
  effects::WorldBatch b;
  effects::append_fire_particles_3d(atlas, particles, a, b);
  // Two quads of six vertices, the flame's and the spark's. The smoke adds none to either batch.
  EXPECT_EQ(a.vertices.size(), 12u);
  EXPECT_TRUE(b.vertices.empty());
  // Half way through its life the flame has moved 64 cells on: 63 + 64.
  EXPECT_FLOAT_EQ(a.vertices[0].u, 63.0f / 64.0f);
  // The expected byte goes through make_color too, so the test does not depend on how a float
  // channel is rounded.
  EXPECT_EQ(a.vertices[0].g, effects::make_color(0, 0.6f * 255.0f, 0, 0).g);
  // Vertex 6 opens the second quad, the spark's.
  EXPECT_FLOAT_EQ(a.vertices[6].u, 0.5f);
  EXPECT_EQ(a.vertices[6].a, effects::make_color(0, 0, 0, 0.6f * 0.9f).a);
}

}  // namespace
