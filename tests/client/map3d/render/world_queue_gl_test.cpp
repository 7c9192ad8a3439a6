// The world queue's kinds on a real GL target (Xvfb): what each leaves in
// colour and depth beside stand-in 3D geometry, drawn with identity
// matrices so a vertex's x, y, z are the target's own coordinates.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/map3d/render/world_queue.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::world_batch;
using map3d::world_vertex;

// Small on purpose of the samples taken: kWidth / 4 is column 16 and 3 * kWidth / 4 is column 48,
// so each reads well inside one half, away from the seam at column 32 where quads meeting at x = 0
// join.
constexpr unsigned kWidth = 64;
constexpr unsigned kHeight = 48;

using rgba = std::array<int, 4>;

// Two triangles over x0..x1 (normalised device units) at depth z.
std::vector<world_vertex> quad(float x0, float x1, float z, rgba colour) {
  std::vector<world_vertex> out;
  // Both triangles wind counterclockwise and span the full height. With identity matrices and the
  // default depth range, z lands in the depth buffer as (z + 1) / 2, so -0.6 is stored as 0.2 and
  // 0.2 as 0.6.
  const float corners[6][2] = {{x0, -1}, {x1, -1}, {x1, 1}, {x0, -1}, {x1, 1}, {x0, 1}};
  for (const auto& c : corners) {
    world_vertex v;
    v.x = c[0];
    v.y = c[1];
    v.z = z;
    v.r = static_cast<std::uint8_t>(colour[0]);
    v.g = static_cast<std::uint8_t>(colour[1]);
    v.b = static_cast<std::uint8_t>(colour[2]);
    v.a = static_cast<std::uint8_t>(colour[3]);
    out.push_back(v);
  }
  return out;
}

// The id becomes the batch's content_id; only the still-batch test passes one other than 0,
// repeating it each frame.
void submit(std::uint8_t kind, std::vector<world_vertex> vertices, std::uint64_t id = 0) {
  world_batch batch;
  batch.kind = kind;
  batch.vertices = std::move(vertices);
  batch.content_id = id;
  map3d::submit_batch(batch);
}

class Map3dWorldQueueGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // 24 depth bits, no stencil, no antialiasing, a 2.1 context. The depth bits are needed by
    // depth_at, and the target must be active before the GL calls below.
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 2, 1)));
    ASSERT_TRUE(target_.setActive(true));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    clear({0, 0, 255, 255});
  }
  void TearDown() override { glDisableClientState(GL_VERTEX_ARRAY); }

  static void clear(rgba c) {
    // glClear obeys the write masks, so both are opened first; with either closed, old colour or
    // depth would survive into the next case.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // A piece of the 3D scene: opaque, depth-tested, over the whole target.
  static void scene_geometry(float z, rgba c) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    glColor4ub(static_cast<GLubyte>(c[0]), static_cast<GLubyte>(c[1]), static_cast<GLubyte>(c[2]),
               static_cast<GLubyte>(c[3]));
    // The first element names its type so the loop can deduce the list's element type; the bare
    // pairs after it convert to that.
    for (const auto& p : {std::array<float, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}) {
      glVertex3f(p[0], p[1], z);
    }
    glEnd();
  }

  static rgba colour_at(unsigned x, unsigned y) {
    std::array<GLubyte, 4> p{};
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return {p[0], p[1], p[2], p[3]};
  }

  static float depth_at(unsigned x, unsigned y) {
    // -1 lies outside the 0 to 1 depth range, so a read that writes nothing cannot match an
    // expected depth.
    float d = -1.0f;
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }

  // Compares alpha as well as colour, each channel on its own, leaving room for rounding in
  // blending and storage.
  static bool near(const rgba& a, const rgba& b, int tolerance = 3) {
    for (int i = 0; i < 4; ++i) {
      if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
};

TEST_F(Map3dWorldQueueGl, KindZeroLiesAtTheFarPlaneUnderTheSceneAndKindOneHidesIt) {
  struct hide_case {
    std::uint8_t kind;
    bool hides;
  };
  const rgba red{255, 0, 0, 255};
  const rgba green{0, 255, 0, 255};
  for (const hide_case c : {hide_case{0, false}, hide_case{1, true}}) {
    clear({0, 0, 255, 255});
    // The batch lies nearer the eye than the scene either way.
    submit(c.kind, quad(-1, 1, -0.6f, red));
    // The true call runs the first phase and leaves the batch queued; the false call below runs
    // the second and must leave the queue empty for the next kind.
    map3d::draw_world_queue(true);
    EXPECT_TRUE(near(colour_at(kWidth / 2, kHeight / 2), red)) << int(c.kind);
    EXPECT_NEAR(depth_at(kWidth / 2, kHeight / 2), c.hides ? 0.2f : 1.0f, 0.01f) << int(c.kind);
    // Depth 0.5 under GL_LESS: it passes against the 1.0 left by kind 0 and fails against the 0.2
    // left by kind 1.
    scene_geometry(0.0f, green);
    EXPECT_TRUE(near(colour_at(kWidth / 2, kHeight / 2), c.hides ? red : green)) << int(c.kind);
    map3d::draw_world_queue(false);
    EXPECT_TRUE(map3d::world_queue().empty());
  }
}

TEST_F(Map3dWorldQueueGl, OnAnAbyssMapKindSixShowsOnlyWhereKindFiveLeftLowAlpha) {
  const rgba blue{0, 0, 255, 255};
  // Kind 5 marks the left half transparent and the right half opaque.
  submit(5, quad(-1, 0, 0.0f, {0, 0, 0, 0}));
  submit(5, quad(0, 1, 0.0f, {0, 0, 0, 255}));
  submit(6, quad(-1, 1, 0.2f, {255, 0, 0, 255}));
  map3d::draw_world_queue(true);
  map3d::draw_world_queue(false);
  EXPECT_TRUE(near(colour_at(kWidth / 4, kHeight / 2), {255, 0, 0, 255})) << "low alpha: kind 6 shows";
  EXPECT_TRUE(near(colour_at(3 * kWidth / 4, kHeight / 2), blue)) << "high alpha: the old colour stays";
  // Kind 6 pressed its depth where it showed; the mask opened the depth to
  // the far plane elsewhere.
  EXPECT_NEAR(depth_at(kWidth / 4, kHeight / 2), 0.6f, 0.01f);
  // The same 0.6 is expected here although kind 6's colour does not show: it comes from its z,
  // (0.2 + 1) / 2, while kind 5's z of 0 would give 0.5.
  EXPECT_NEAR(depth_at(3 * kWidth / 4, kHeight / 2), 0.6f, 0.01f);

  // Without any kind-5 vertices kind 6 is not drawn at all.
  clear(blue);
  submit(6, quad(-1, 1, 0.2f, {255, 0, 0, 255}));
  map3d::draw_world_queue(false);
  EXPECT_TRUE(near(colour_at(kWidth / 2, kHeight / 2), blue));
}

TEST_F(Map3dWorldQueueGl, KindFourAddsAndKindSevenBlendsOverTheScene) {
  clear({100, 0, 0, 255});
  submit(4, quad(-1, 0, 0.0f, {0, 100, 0, 255}));
  submit(7, quad(0, 1, 0.0f, {0, 0, 200, 128}));
  map3d::draw_world_queue(true);
  EXPECT_TRUE(near(colour_at(kWidth / 4, kHeight / 2), {100, 0, 0, 255})) << "blended kinds wait for their phase";
  map3d::draw_world_queue(false);
  EXPECT_TRUE(near(colour_at(kWidth / 4, kHeight / 2), {100, 100, 0, 255}));
  // Alpha 128 mixes about half and half: blue 200 * 128 / 255 is about 100, red 100 * 127 / 255
  // about 50. The target's alpha is expected to stay 255.
  EXPECT_TRUE(near(colour_at(3 * kWidth / 4, kHeight / 2), {50, 0, 100, 255}, 4));
  // Decals behind the scene stay hidden, and neither writes depth.
  EXPECT_FLOAT_EQ(depth_at(kWidth / 4, kHeight / 2), 1.0f);
  clear({100, 0, 0, 255});
  // Stored at depth 0.25, in front of the decal's 0.5, so the depth test must reject the decal.
  scene_geometry(-0.5f, {10, 10, 10, 255});
  submit(4, quad(-1, 1, 0.0f, {0, 100, 0, 255}));
  map3d::draw_world_queue(false);
  EXPECT_TRUE(near(colour_at(kWidth / 2, kHeight / 2), {10, 10, 10, 255}));
}

TEST_F(Map3dWorldQueueGl, StillBatchesDrawTheSameFromTheirBufferAndStateGoesBack) {
  const rgba red{255, 0, 0, 255};
  for (int frame = 0; frame < 3; ++frame) {
    clear({0, 0, 255, 255});
    submit(1, quad(-1, 0, 0.0f, red), 42);
    map3d::draw_world_queue(true);
    ASSERT_EQ(map3d::world_queue().size(), 1u);
    // Read between the phases, while the batch is still queued. The first frame draws without the
    // buffer; later frames with the same id use it unless buffers are off.
    EXPECT_EQ(map3d::world_queue()[0].use_buffer, frame > 0 && !map3d::world_buffers_off()) << frame;
    EXPECT_TRUE(near(colour_at(kWidth / 4, kHeight / 2), red)) << frame;
    EXPECT_TRUE(near(colour_at(3 * kWidth / 4, kHeight / 2), {0, 0, 255, 255})) << frame;
    map3d::draw_world_queue(false);
  }
  // After three submissions of the same id, one copy and one upload are expected, not three.
  EXPECT_EQ(map3d::world_queue_counters().copied_batches, 1u);
  EXPECT_EQ(map3d::world_queue_counters().uploads, 1u);
  // The state checks start from values that would fail, so a query that writes nothing is noticed.
  GLint bound = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LESS);
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace
