// The ground rift in the 3D view on a fake 3D world: when the cached mesh is
// rebuilt or resubmitted, what its batches hold, the wall points and the
// billboards, and that the frame driver takes this path while the 3D view
// is on.
#include "client/effects/sprite_fx/viderid_rift_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/sprite_fx/viderid_rift_draw.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/projection_hooks.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fx = qm::client::viderid_fx;
namespace effects = qm::shared::effects;

// The 3D rift is drawn against replaced world hooks that copy every submitted batch, so cached
// mesh, particles and submissions can be compared without a scene. Tests go in through draw, which
// runs a whole frame, or through build_rift_mesh, which only fills the cache in the global rift
// state. A changed content id shows that a batch was rebuilt, an equal one that it was sent again
// as it was. The last test goes through the frame driver with a fake clock to see which view it
// picks.
constexpr std::uint8_t kHole = 5, kMasked = 6, kAdditive = 4, kAlpha = 7;

class Rift3dTest : public ::testing::Test {
 protected:
  // The ground slopes along both axes and is shifted by 2 in y, so a height taken at the wrong
  // point or before the shift shows up in z. The hooks capture this fixture and must not outlive
  // it.
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    effects::WorldFx3d& w = effects::world_fx_3d();
    w.ground_height = [](float x, float y) { return 0.01f * x - 0.02f * y + 5.0f; };
    w.ground_value = [](float, float) { return 2.0f; };
    w.camera = [this] { return camera; };
    w.submit_batch = [this](const effects::WorldBatch& b) { submitted.push_back(b); };
    // The right vector has length 1 and lies on neither axis, so swapped or dropped components
    // change the result.
    camera.right_x = 0.6f;
    camera.right_y = 0.8f;

    atlas.tried = true;
    // A pointer that is not null and differs from any real texture is enough here, as the tests
    // only compare it.
    atlas.texture = reinterpret_cast<const sf::Texture*>(&atlas);  // never read by the builders
    atlas.texture_width = 256.0f;
    atlas.texture_height = 256.0f;
    // The ember rectangle holds 8 by 8 cells of 16 units; the other three are single pictures.
    atlas.embers = {0.0f, 0.0f, 128.0f, 128.0f};
    atlas.sparks = {128.0f, 0.0f, 64.0f, 64.0f};
    atlas.shafts = {128.0f, 128.0f, 64.0f, 64.0f};
    atlas.dust = {0.0f, 128.0f, 64.0f, 64.0f};

    fx::RiftState& s = fx::rift_state();
    s.active = true;
    s.kind = fx::kRiftOpen;
    s.origin_x = 320.0f;
    s.origin_y = 640.0f;
    s.profile = fx::build_profile(10, 20);
  }
  // All of this is process-wide state. The hooks point into the fixture and the last test's clock
  // into a local variable, so leaving either in place would leave dangling references for the next
  // test.
  void TearDown() override {
    fx::stop_rift();
    effects::world_fx_3d() = effects::map3d_world_fx();
    map3d::set_view_active(false);
    map3d::state().name.clear();
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::data::reset_packaged_layout_cache();
  }

  // The fields not named here keep their defaults, so a test depends on the crack and the glow
  // alone.
  static fx::RiftEnvelope opening(float crack, float glow) {
    fx::RiftEnvelope e;
    e.crack = crack;
    e.glow = glow;
    return e;
  }
  // Runs one frame and returns the ids of what it submitted, in order. Without an atlas argument
  // the empty one is passed explicitly, which keeps the process-wide atlas lookup out of the test.
  std::vector<std::uint64_t> draw(const fx::RiftEnvelope& e, std::uint32_t now, const fx::RiftAtlas* with = nullptr) {
    submitted.clear();
    fx::draw_rift_3d(e, now, with != nullptr ? *with : no_atlas);
    std::vector<std::uint64_t> ids;
    for (const effects::WorldBatch& b : submitted) ids.push_back(b.content_id);
    return ids;
  }
  // Reads the cache, not the submissions: particle batches are submitted but are not kept there.
  static std::vector<std::uint8_t> cached_kinds() {
    std::vector<std::uint8_t> out;
    for (const effects::WorldBatch& b : fx::rift_state().mesh_batches) out.push_back(b.kind);
    return out;
  }
  // The same particle goes into all four lists. Its position is relative to the rift's origin, and
  // z is added to the ground height there, so -30 lies below the ground.
  static void add_particles() {
    fx::RiftState& s = fx::rift_state();
    fx::RiftParticle p;
    p.x = 10.0f;
    p.y = 4.0f;
    p.z = -30.0f;
    p.age = 0.2f;
    p.life = 1.0f;
    p.size = 40.0f;
    p.cell = 9;
    s.embers.push_back(p);
    s.sparks.push_back(p);
    s.dust.push_back(p);
    s.debris.push_back(p);
  }

  // No storm rock file where the data is looked for.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  effects::WorldFxCamera camera;
  fx::RiftAtlas atlas;
  fx::RiftAtlas no_atlas;
  std::vector<effects::WorldBatch> submitted;
};

TEST_F(Rift3dTest, AClosedRiftSubmitsOnlyItsParticlesAndKeepsTheCache) {
  add_particles();
  const std::vector<std::uint64_t> open = draw(opening(0.6f, 0.5f), 1000, &atlas);
  // A copy, so that the cache can be compared with its earlier state after more frames.
  const std::vector<effects::WorldBatch> cached = fx::rift_state().mesh_batches;
  ASSERT_EQ(cached.size(), 4u);
  ASSERT_EQ(open.size(), 4u + 3u);  // the mesh, then embers with sparks, dust, debris

  // An opening of 0.004 already counts as closed, not just exactly 0.
  for (const float crack : {0.004f, 0.0f}) {
    draw(opening(crack, 0.5f), 2000, &atlas);
    ASSERT_EQ(submitted.size(), 3u) << crack;
    EXPECT_EQ(submitted[0].kind, kAdditive);
    EXPECT_EQ(submitted[0].vertices.size(), 12u) << "one ember and one spark";
    EXPECT_EQ(submitted[1].kind, kAlpha);
    EXPECT_EQ(submitted[1].texture, atlas.texture) << "dust";
    EXPECT_EQ(submitted[2].kind, kAlpha);
    EXPECT_EQ(submitted[2].texture, nullptr) << "debris";
    for (const effects::WorldBatch& b : submitted) EXPECT_EQ(b.content_id, 0u) << "particles change every frame";
    ASSERT_EQ(fx::rift_state().mesh_batches.size(), cached.size());
    for (std::size_t i = 0; i < cached.size(); ++i) {
      EXPECT_EQ(fx::rift_state().mesh_batches[i].content_id, cached[i].content_id);
    }
    // A thousand milliseconds have passed, well beyond the rebuild interval, yet the closed frames
    // neither rebuild nor drop the mesh.
    EXPECT_FLOAT_EQ(fx::rift_state().mesh_built_crack, 0.6f);
  }

  // Without the atlas only the mesh goes.
  EXPECT_EQ(draw(opening(0.6f, 0.5f), 2001).size(), 4u - 1u) << "no ground patches either";
  EXPECT_TRUE(draw(opening(0.0f, 0.5f), 2002).empty());
}

TEST_F(Rift3dTest, TheMeshIsRebuiltOnlyAfterItsIntervalOrABiggerOpeningChange) {
  struct Case {
    std::uint32_t later;
    float crack;
    bool rebuilt;
  } cases[] = {
      {0, 0.5f, false},  {32, 0.5f, false},  {33, 0.5f, true},   {5, 0.509f, false},
      {5, 0.491f, false}, {5, 0.512f, true}, {5, 0.488f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.later << " ms, crack " << c.crack);
    // Empties the cache, so the first draw of each case is a real build at time 1000 with crack
    // 0.5.
    fx::stop_rift();
    const std::vector<std::uint64_t> first = draw(opening(0.5f, 0.4f), 1000);
    ASSERT_EQ(first.size(), 3u);
    const std::vector<std::uint64_t> next = draw(opening(c.crack, 0.4f), 1000 + c.later);
    ASSERT_EQ(next.size(), first.size()) << "resubmitted every frame";
    for (std::size_t i = 0; i < first.size(); ++i) {
      if (c.rebuilt) {
        EXPECT_NE(next[i], first[i]);
      } else {
        EXPECT_EQ(next[i], first[i]);
      }
    }
    // The stored time and opening belong to the last build, not the last draw. Updating them on
    // each frame would keep pushing the next rebuild away.
    EXPECT_EQ(fx::rift_state().mesh_built_ms, c.rebuilt ? 1000 + c.later : 1000u);
    EXPECT_FLOAT_EQ(fx::rift_state().mesh_built_crack, c.rebuilt ? c.crack : 0.5f);
  }
}

TEST_F(Rift3dTest, KeptBatchesAreTheFourKindsInOrder) {
  fx::build_rift_mesh(0.7f, 0.5f, 1000, atlas);
  const std::vector<effects::WorldBatch>& b = fx::rift_state().mesh_batches;
  ASSERT_EQ(cached_kinds(), (std::vector<std::uint8_t>{kHole, kMasked, kAdditive, kAdditive}));
  EXPECT_EQ(b[0].texture, nullptr);
  EXPECT_EQ(b[1].texture, nullptr) << "no rock image: the walls go untextured";
  // 64 columns * 15 quads * 6 vertices, where the 15 are 7 levels on each of two walls plus the
  // floor.
  EXPECT_EQ(b[1].vertices.size(), 5760u);
  EXPECT_EQ(b[2].texture, nullptr);
  EXPECT_EQ(b[2].vertices.size(), 5760u) << "the wall glow and the near rim";
  EXPECT_EQ(b[3].texture, atlas.texture);
  EXPECT_EQ(b[3].vertices.size(), 18u) << "three ground patches";
  for (const effects::WorldBatch& batch : b) EXPECT_NE(batch.content_id, 0u);
  EXPECT_EQ(fx::rock_texture(), nullptr);

  // A patch: frame 5 of the atlas, lifted 0.6 onto the shifted ground.
  const effects::WorldVertex& corner = b[3].vertices[0];
  EXPECT_FLOAT_EQ(corner.u, 0.5f);
  EXPECT_FLOAT_EQ(corner.v, 0.5f);
  // Half of the crack plus half: 0.85 at 0.7. The patch's corner is then 150 * 0.85 = 127.5 to the
  // left of sample 19 and 62 * 0.85 = 52.7 above its centre line.
  const float A = 0.5f * 0.7f + 0.5f;
  EXPECT_FLOAT_EQ(corner.x, 320.0f + fx::rift_sample_x(19) - 150.0f * A);
  const float y = 640.0f + fx::rift_state().profile.centre[19] - 62.0f * A + 2.0f;
  EXPECT_NEAR(corner.y, y, 1e-3f);
  EXPECT_NEAR(corner.z, 0.01f * corner.x - 0.02f * y + 5.6f, 1e-3f);
  // 0.22 * 0.5 * 255 is 28.05.
  EXPECT_EQ(corner.a, 28);  // 0.22 of the glow
}

TEST_F(Rift3dTest, WithoutGlowOnlyTheHoleAndTheDarkWallsAreBuilt) {
  fx::build_rift_mesh(0.7f, 0.0f, 1000, atlas);
  // With no glow the two additive batches are left out entirely, not submitted with zero alpha,
  // even though an atlas was given.
  ASSERT_EQ(cached_kinds(), (std::vector<std::uint8_t>{kHole, kMasked}));
  const std::vector<effects::WorldVertex>& walls = fx::rift_state().mesh_batches[1].vertices;
  ASSERT_EQ(walls.size(), 5760u);
  const effects::Color4 brown = effects::make_color(0.1f * 255.0f, 0.07f * 255.0f, 0.08f * 255.0f, 1.0f);
  // The last 384 vertices are the floor strip, 64 quads of 6. Its texture coordinates come from
  // the world x and y, 40 units to one repeat, while the lip row starts at v = 0.
  for (std::size_t i = walls.size() - 384; i < walls.size(); ++i) {
    const effects::WorldVertex& v = walls[i];
    ASSERT_EQ((effects::Color4{v.r, v.g, v.b, v.a}), brown) << i;
    EXPECT_FLOAT_EQ(v.u, v.x / 40.0f);
    EXPECT_FLOAT_EQ(v.v, v.y / 40.0f);
  }
  // The lip row is the rock alone, a little darker.
  const effects::WorldVertex& lip = walls[0];
  // Before conversion this is about 131.7: the three factors scale the full 255.
  EXPECT_EQ(lip.r, effects::make_color(0.98f * 0.62f * 0.85f * 255.0f, 0, 0, 1).r);
  EXPECT_FLOAT_EQ(lip.v, 0.0f);
}

TEST_F(Rift3dTest, TheHoleFollowsTheLipsHalfAUnitUp) {
  fx::build_rift_mesh(0.8f, 0.3f, 1000);
  // Computed from the same state and crack as the mesh, so its lip points are the ones the hole
  // must use.
  const fx::RiftGround g = fx::rift_ground(fx::rift_state(), 0.8f);
  const std::vector<effects::WorldVertex>& hole = fx::rift_state().mesh_batches.at(0).vertices;
  // One quad of 6 vertices for each of the 64 columns between the 65 lip points.
  ASSERT_EQ(hole.size(), 384u);
  for (const effects::WorldVertex& v : hole) ASSERT_EQ((effects::Color4{v.r, v.g, v.b, v.a}), (effects::Color4{}));
  const struct {
    std::size_t vertex;
    const effects::WorldPoint3& point;
  } corners[] = {{0, g.up[0]}, {1, g.up[1]}, {2, g.low[1]}, {5, g.low[0]}, {383, g.low[63]}};
  // Each quad runs upper lip, next upper, next lower, then back to its first lower point as vertex
  // 5. The last quad starts at 63 * 6 = 378, so vertex 383 is low[63].
  for (const auto& c : corners) {
    EXPECT_FLOAT_EQ(hole[c.vertex].x, c.point.x) << c.vertex;
    EXPECT_FLOAT_EQ(hole[c.vertex].y, c.point.y) << c.vertex;
    EXPECT_FLOAT_EQ(hole[c.vertex].z, c.point.z + 0.5f) << c.vertex;
  }
  // The lips lie on the shifted ground.
  const float up_y = 640.0f + fx::rift_upper_lip(fx::rift_state().profile, 0.8f, 32) + 2.0f;
  EXPECT_FLOAT_EQ(g.up[32].y, up_y);
  EXPECT_NEAR(g.up[32].z, 0.01f * g.up[32].x - 0.02f * up_y + 5.0f, 1e-3f);
}

TEST_F(Rift3dTest, WallPointsRunFromTheLipDownToTheFullDepth) {
  const float crack = 0.9f;
  const fx::RiftGround g = fx::rift_ground(fx::rift_state(), crack);
  // The depth keeps a base share of 0.35 and grows with the opening: at 0.9 it is 0.935 * 260 =
  // 243.1.
  EXPECT_FLOAT_EQ(g.max_depth, (crack * 0.65f + 0.35f) * 260.0f);
  // Both ends of the rift, its middle at 32 and one sample in between.
  for (const int sample : {0, 17, 32, 64}) {
    for (const int wall : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "sample " << sample << " wall " << wall);
      const auto k = static_cast<std::size_t>(sample);
      const effects::WorldPoint3& lip = wall == 0 ? g.up[k] : g.low[k];
      const effects::WorldPoint3 top = fx::wall_point(g, sample, 0, wall);
      EXPECT_FLOAT_EQ(top.x, lip.x);
      EXPECT_FLOAT_EQ(top.y, lip.y);
      EXPECT_FLOAT_EQ(top.z, lip.z);
      const effects::WorldPoint3 bottom = fx::wall_point(g, sample, 7, wall);
      EXPECT_NEAR(bottom.z, lip.z - g.depth[k] * g.max_depth, 1e-3f);
      // Leaning in towards the middle by 0.1 to 0.2 of the way.
      const float span = g.mid[k].y - lip.y;
      // Where the lip nearly touches the middle line, dividing by the span would blow rounding
      // errors up, so the lean is checked only beyond one unit.
      if (std::fabs(span) > 1.0f) {
        const float share = (bottom.y - lip.y) / span;
        EXPECT_GE(share, 0.1f - 1e-4f);
        EXPECT_LE(share, 0.2f + 1e-4f);
      }
      for (int level = 1; level <= 7; ++level) {
        // Strictly lower at each level, at the two end samples as well, so the depth there may not
        // be zero.
        EXPECT_LT(fx::wall_point(g, sample, level, wall).z, fx::wall_point(g, sample, level - 1, wall).z);
      }
    }
  }
}

TEST_F(Rift3dTest, BillboardsStandUprightAlongTheCameraRightVector) {
  const effects::WorldPoint3 centre{100.0f, 200.0f, 30.0f};
  const effects::TexRect uv{0.25f, 0.5f, 0.125f, 0.25f};
  const effects::Color4 colour{10, 20, 30, 40};
  const struct {
    float angle;
    // Half sizes 3 and 5 put the first corner at (-3, 5), top left. A quarter turn maps (s, t) to
    // (-t, s), which gives (-5, -3).
    float s0, t0;  // the first corner's offsets along the right vector and up
  } cases[] = {{0.0f, -3.0f, 5.0f}, {std::numbers::pi_v<float> / 2.0f, -5.0f, -3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    std::vector<effects::WorldVertex> list;
    fx::push_billboard(list, camera, centre, 3.0f, 5.0f, c.angle, uv, colour);
    ASSERT_EQ(list.size(), 6u);
    for (const effects::WorldVertex& v : list) {
      // In the plane of the right vector and the vertical through the centre.
      EXPECT_NEAR((v.x - centre.x) * camera.right_y - (v.y - centre.y) * camera.right_x, 0.0f, 1e-4f);
      EXPECT_EQ((effects::Color4{v.r, v.g, v.b, v.a}), colour);
    }
    EXPECT_NEAR(list[0].x, centre.x + c.s0 * camera.right_x, 1e-4f);
    EXPECT_NEAR(list[0].y, centre.y + c.s0 * camera.right_y, 1e-4f);
    EXPECT_NEAR(list[0].z, centre.z + c.t0, 1e-4f);
    // Triangles (0, 1, 2) and (0, 2, 3) with the texture's corners.
    EXPECT_FLOAT_EQ(list[0].u, 0.25f);
    EXPECT_FLOAT_EQ(list[0].v, 0.5f);
    // The rectangle is a corner plus a size: the right edge is 0.25 + 0.125 and the bottom edge
    // 0.5 + 0.25.
    EXPECT_FLOAT_EQ(list[1].u, 0.375f);
    EXPECT_FLOAT_EQ(list[2].v, 0.75f);
    EXPECT_FLOAT_EQ(list[3].x, list[0].x);
    EXPECT_FLOAT_EQ(list[4].x, list[2].x);
    EXPECT_FLOAT_EQ(list[5].u, 0.25f);
    EXPECT_FLOAT_EQ(list[5].v, 0.75f);
  }
}

TEST_F(Rift3dTest, ParticlesStandOnTheGroundAtTheRiftOrigin) {
  add_particles();
  // With the crack closed only the particle batches are submitted: index 0 holds ember and spark,
  // 1 the dust, 2 the debris.
  draw(opening(0.0f, 0.0f), 1000, &atlas);
  ASSERT_EQ(submitted.size(), 3u);
  // The ground under the origin: shifted by 2, then its height.
  const float z0 = 0.01f * 320.0f - 0.02f * 642.0f + 5.0f;
  // The debris quad is centred on the particle.
  const std::vector<effects::WorldVertex>& debris = submitted[2].vertices;
  ASSERT_EQ(debris.size(), 6u);
  EXPECT_NEAR((debris[0].x + debris[2].x) / 2.0f, 330.0f, 1e-3f);
  // 640 for the origin, 2 for the ground's shift and 4 for the particle's own offset.
  EXPECT_NEAR((debris[0].y + debris[2].y) / 2.0f, 646.0f, 1e-3f);
  EXPECT_NEAR((debris[0].z + debris[2].z) / 2.0f, z0 - 30.0f, 1e-3f);
  EXPECT_EQ(debris[0].r, 52);
  // The dust puff is raised by half its size.
  const std::vector<effects::WorldVertex>& dust = submitted[1].vertices;
  // The puff grows with its age: at 0.2 of its life it has 0.78 of its size, a half extent of
  // 15.6. Its centre is then lifted by half of that, 7.8.
  const float half = (0.9f * 0.2f + 0.6f) * 40.0f * 0.5f;
  EXPECT_NEAR((dust[0].z + dust[2].z) / 2.0f, z0 - 30.0f + 0.5f * half, 1e-3f);
  EXPECT_FLOAT_EQ(dust[0].u, 0.0f);
  EXPECT_FLOAT_EQ(dust[0].v, 0.5f);
  // The ember's cell moves on with its age: 9 + floor(0.2 * 102.4) = 29.
  const effects::WorldVertex& ember = submitted[0].vertices[0];
  // Cell 29 in rows of eight is column 5, row 3, at 16 units a cell.
  EXPECT_FLOAT_EQ(ember.u, 5.0f * 16.0f / 256.0f);
  EXPECT_FLOAT_EQ(ember.v, 3.0f * 16.0f / 256.0f);
  // The spark takes the middle fifth of frame 3.
  const effects::WorldVertex& spark = submitted[0].vertices[6];
  EXPECT_FLOAT_EQ(spark.u, (128.0f + 0.4f * 64.0f) / 256.0f);
  // 0.8 * 0.9 * 255 = 183.6, rounded up.
  EXPECT_EQ(spark.a, 184);  // 0.8 of life left at 0.9
}

TEST_F(Rift3dTest, StoppingTheRiftClearsTheCache) {
  draw(opening(0.5f, 0.5f), 1000);
  ASSERT_FALSE(fx::rift_state().mesh_batches.empty());
  fx::stop_rift();
  EXPECT_TRUE(fx::rift_state().mesh_batches.empty());
  // clear() alone would keep the memory, so the vector itself has to be replaced or swapped out.
  EXPECT_EQ(fx::rift_state().mesh_batches.capacity(), 0u) << "released";
  // -1 is far from every opening of 0 or more, so the stored value can't pass for a current one.
  EXPECT_FLOAT_EQ(fx::rift_state().mesh_built_crack, -1.0f);
}

TEST_F(Rift3dTest, TheFrameDriverDrawsInThe3dViewOnlyWhileItIsOn) {
  std::int64_t now = 500000;
  // The clock reads the local variable by reference: the test moves time by changing now, and
  // TearDown removes the source afterwards.
  qm::shared::set_time_ms_source([&now] { return now; });
  qm::test::TestGame game;
  game.map_key = "dungeon";
  fx::on_rift_notify(game, 2, 10, 20, 5);
  // Two seconds on, the rift is open wide enough to have a mesh, which the 3D frame below relies
  // on.
  now += 2000;

  fx::render_rift(game);
  EXPECT_TRUE(submitted.empty()) << "the flat view";
  EXPECT_TRUE(fx::rift_state().mesh_batches.empty());

  // The flat frame above left the cache empty, so the mesh found after this switch was built by
  // the 3D path.
  map3d::state().name = "dungeon3d";
  map3d::set_view_active(true);
  now += 16;
  fx::render_rift(game);
  ASSERT_FALSE(submitted.empty());
  EXPECT_EQ(submitted[0].kind, kHole);
  // The driver's 64-bit time is cut to 32 bits for the mesh, so the expected value is cut in the
  // same way.
  EXPECT_EQ(fx::rift_state().mesh_built_ms, static_cast<std::uint32_t>(now));
}

}  // namespace
