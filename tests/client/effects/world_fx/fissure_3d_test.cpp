// Fissures in the 3D world: when the cached mesh is rebuilt, what each of its
// batches holds, the height cache and the lava floor vertex.
#include "client/effects/world_fx/fissure_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/client/effects/world_fx/fissure_3d_fixture.h"

namespace {

namespace effects = qm::shared::effects;
using qm::test::expect_same_batches;
using qm::test::Fissure3d;
using qm::test::lens;
using qm::test::open_state;

// Checks when the cached fissure mesh is submitted again, repainted or built anew, and what its
// batches hold. Tests that go through draw get back the submitted content ids, so equal ids mean
// the cached mesh was reused; tests that call build_fissure_mesh_3d skip the timing and choose
// opening, glow and growth themselves. The central rule is that a repaint must equal a fresh build
// with the same inputs, which expect_same_batches compares. The ground function, its call counter
// and the two mask flags belong to the fixture, so a test sets them before it builds.
TEST_F(Fissure3d, AnAlmostClosedFissureSubmitsNothingNotEvenItsCachedMesh) {
  effects::FissureRecord f = lens(37, false);
  ASSERT_FALSE(draw(f, 1000, open_state()).empty());
  const std::size_t cached = f.mesh_batches.size();
  struct {
    float open, alpha;
  } cases[] = {{0.01f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 0.003f}};
  // At 2000 a rebuild is long overdue, so an empty result comes from the opening or alpha and not
  // from the interval. An opening of 0.01 already counts as closed, and an alpha of 0.003 is less
  // than one step of 255.
  for (const auto& c : cases) {
    effects::FissureState s = open_state();
    s.open = c.open;
    s.alpha = c.alpha;
    EXPECT_TRUE(draw(f, 2000, s).empty()) << c.open << " " << c.alpha;
    EXPECT_EQ(f.mesh_batches.size(), cached) << "the cache is kept";
  }
}

TEST_F(Fissure3d, AStillFissureRebuildsOnlyAfterItsInterval) {
  const struct {
    int points;
    bool simplified;
    std::uint32_t kept, rebuilt;
  } cases[] = {{37, false, 32, 33}, {19, true, 49, 50}};
  // The full fissure keeps its mesh through 32 ms and rebuilds at 33; the simplified one keeps it
  // through 49 ms and rebuilds at 50.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    effects::FissureRecord f = lens(c.points, c.simplified);
    const effects::FissureState s = open_state();
    const std::vector<std::uint64_t> first = draw(f, 1000, s);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(draw(f, 1001, s), first);
    EXPECT_EQ(draw(f, 1000 + c.kept, s), first) << "resubmitted with the same ids";
    const std::vector<std::uint64_t> second = draw(f, 1000 + c.rebuilt, s);
    ASSERT_EQ(second.size(), first.size());
    // The state is the same in both draws, yet no batch may keep its old id, because the clock
    // alone has made the mesh due.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(second[i], first[i]);
    EXPECT_EQ(f.mesh_ms, 1000 + c.rebuilt);
  }
}

TEST_F(Fissure3d, ChangesRebuildAtOnce) {
  // Glow switching on rebuilds either kind of fissure at once; a full one
  // also follows its opening.
  for (const bool simplified : {false, true}) {
    effects::FissureRecord f = lens(simplified ? 19 : 37, simplified);
    const std::vector<std::uint64_t> dark = draw(f, 1000, open_state(0.0f));
    EXPECT_FALSE(f.mesh_lit);
    // One millisecond after the dark build the interval cannot be the cause, so the new ids come
    // from the glow switching on.
    const std::vector<std::uint64_t> lit = draw(f, 1001, open_state(1.0f));
    EXPECT_TRUE(f.mesh_lit);
    EXPECT_NE(lit.front(), dark.front());
    EXPECT_GT(lit.size(), dark.size()) << "the glow batch joins";
    EXPECT_EQ(draw(f, 1002, open_state(1.0f)), lit);

    effects::FissureState wider = open_state();
    wider.open = 0.9f;
    const std::vector<std::uint64_t> moved = draw(f, 1003, wider);
    // The simplified fissure keeps its mesh, and so its old opening, until its interval is over;
    // the full one must take 0.9 within 2 ms.
    if (simplified) {
      EXPECT_EQ(moved, lit);
    } else {
      EXPECT_NE(moved.front(), lit.front());
      EXPECT_FLOAT_EQ(f.mesh_open, 0.9f);
    }
  }
}

TEST_F(Fissure3d, BatchesInOrderPlainOrMasked) {
  const struct {
    bool abyss, mesh;
    std::vector<std::uint8_t> kinds;
  } cases[] = {{false, false, {0, 1, 2, 3, 4}},
               {true, false, {5, 6, 2, 3, 4}},
               {false, true, {5, 6, 2, 3, 4}}};
  for (const auto& c : cases) {
    // The trace number tells the cases apart: 0 for plain ground, 15 for abyss and 105 for mesh
    // ground.
    SCOPED_TRACE(c.kinds[0] + c.abyss * 10 + c.mesh * 100);
    abyss = c.abyss;
    mesh_ground = c.mesh;
    effects::FissureRecord f = lens(37, false);
    ground_calls = 0;
    // The builder is called directly, so the batch list is checked without the draw's own tests of
    // opening, alpha and interval.
    effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(kinds(f), c.kinds);
    for (const effects::WorldBatch& b : f.mesh_batches) {
      EXPECT_EQ(b.texture, nullptr) << "no wall texture, no atlas";
      EXPECT_NE(b.content_id, 0u);
    }
    const effects::WorldBatch& opening = f.mesh_batches[0];
    ASSERT_EQ(opening.vertices.size(), 36u * 6u);
    for (const effects::WorldVertex& v : opening.vertices) {
      // Over masked ground the opening lies half a unit above the surface and is fully
      // transparent; over plain ground it lies on the surface and is opaque.
      const float lift = c.abyss || c.mesh ? 0.5f : 0.0f;
      EXPECT_NEAR(v.z, ground(v.x, v.y) + lift, 1e-3f);
      EXPECT_EQ(v.a, c.abyss || c.mesh ? 0 : 255);
    }
  }
}

TEST_F(Fissure3d, PlainWallsKeepTheirLightAndLavaColours) {
  effects::FissureRecord f = lens(37, false);
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
  ASSERT_GE(f.mesh_batches.size(), 2u);
  const effects::WorldBatch& walls = f.mesh_batches[1];
  EXPECT_EQ(walls.texture, nullptr);
  // Two walls of 36 x 6 quads, the floor's 36 quads, 2 stones of 4 faces.
  EXPECT_EQ(walls.vertices.size(), (2u * 36u * 6u + 36u) * 6u + 2u * 4u * 3u);
  bool varied = false;
  for (const effects::WorldVertex& v : walls.vertices) {
    // One vertex that differs from the first in red or green is enough; walls painted in a single
    // flat colour would leave this false.
    varied = varied || v.r != walls.vertices[0].r || v.g != walls.vertices[0].g;
  }
  EXPECT_TRUE(varied);
  // The deepest wall vertex sits the fissure's depth below the ground.
  float lowest = 0.0f;
  for (const effects::WorldVertex& v : walls.vertices) {
    // The ground at one point serves as the reference for all vertices, so the tolerance of one
    // unit must also cover any difference in ground height between that point and the lowest
    // vertex.
    lowest = std::min(lowest, v.z - ground(500.0f, 300.0f));
  }
  EXPECT_NEAR(lowest, -60.0f, 1.0f);
}

TEST_F(Fissure3d, AnUnchangedRebuildReplaysTheGroundHeights) {
  effects::FissureRecord f = lens(37, false);
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
  const int first_calls = ground_calls;
  EXPECT_GT(first_calls, 0);
  // One height is stored for each ground call, which is what lets a later build replay them
  // without asking again.
  EXPECT_EQ(f.height_cache.size(), static_cast<std::size_t>(first_calls));
  const std::vector<effects::WorldVertex> before = f.mesh_batches[0].vertices;

  // Even with the ground moved, the same shape uses the heights it had.
  ground = [](float, float) { return 100.0f; };
  ground_calls = 0;
  // The clock and the glow are the only inputs that differ from the first build, and neither
  // decides where a vertex stands, so the stored heights still apply.
  effects::build_fissure_mesh_3d(f, open_state(), 1040, 1.0f, 0.8f, 1.0f);
  EXPECT_EQ(ground_calls, 0);
  ASSERT_EQ(f.mesh_batches[0].vertices.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_FLOAT_EQ(f.mesh_batches[0].vertices[i].z, before[i].z);
  }

  // A different opening asks again, and the cache starts over.
  effects::build_fissure_mesh_3d(f, open_state(), 1080, 0.9f, 0.8f, 1.0f);
  // The full number of calls shows that no old height was mixed into the new shape; if the cache
  // had been added to instead, stale heights could meet new positions.
  EXPECT_EQ(ground_calls, first_calls);
  // The replaced ground is flat at 100 and plain ground adds no lift, so the opening lies at
  // exactly 100.
  EXPECT_FLOAT_EQ(f.mesh_batches[0].vertices[0].z, 100.0f);
}

TEST_F(Fissure3d, TheCracksReachAsFarAsTheGrowth) {
  // Unlit: opening, walls, shade and soil. At growth 0 a crack is one point
  // and draws nothing; at 0.5 its first 5 points, 4 segments of two quads.
  effects::FissureRecord f = lens(37, false);
  // Zero glow leaves out batch kind 4, so the soil batch is the last one and its size can be
  // compared directly.
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 0.0f, 0.0f);
  ASSERT_EQ(kinds(f), (std::vector<std::uint8_t>{0, 1, 2, 3}));
  const std::size_t bare = f.mesh_batches[3].vertices.size();
  // The clock has not moved since the previous build, so the longer cracks must come from the
  // changed growth.
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 0.0f, 0.5f);
  ASSERT_EQ(kinds(f), (std::vector<std::uint8_t>{0, 1, 2, 3}));
  // Four segments of 12 vertices are 48 for one crack, and the two cracks together add 96.
  EXPECT_EQ(f.mesh_batches[3].vertices.size(), bare + 2u * 4u * 12u);
}

TEST_F(Fissure3d, StorageOfTheLastBuildIsReused) {
  effects::FissureRecord f = lens(37, false);
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
  // The address is kept only for comparison. It stays the same as long as neither the batch nor
  // its vertex buffer is replaced by a new allocation.
  const effects::WorldVertex* walls = f.mesh_batches[1].vertices.data();
  effects::build_fissure_mesh_3d(f, open_state(), 1040, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(f.mesh_batches[1].vertices.data(), walls);
}

TEST_F(Fissure3d, ARepaintDrawsWhatABuildAfreshDraws) {
  // Only the glow and the clock move: the repainted mesh is the one a
  // fissure built for the first time with them gets, vertex for vertex.
  const struct {
    int points;
    bool simplified, abyss;
    float glow;
  } cases[] = {{37, false, false, 0.6f}, {19, true, false, 0.3f}, {37, false, true, 1.2f},
               {19, true, true, 0.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points + c.abyss * 100);
    // The mask flag is set before either record is built, because it is an input of the shape and
    // both builds must see the same value.
    abyss = c.abyss;
    effects::FissureRecord f = lens(c.points, c.simplified);
    effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
    // This second build finds the shape made at 1000 and takes the repaint path, while the fresh
    // record below has nothing to reuse.
    effects::build_fissure_mesh_3d(f, open_state(), 1040, 1.0f, c.glow, 1.0f);
    effects::FissureRecord fresh = lens(c.points, c.simplified);
    effects::build_fissure_mesh_3d(fresh, open_state(), 1040, 1.0f, c.glow, 1.0f);
    expect_same_batches(f, fresh);
  }
}

// Each case changes one input between two builds and reads from a planted value whether the
// vertices were rewritten. A third build with half the glow must then leave the value alone, which
// shows that the new inputs were remembered.
TEST_F(Fissure3d, TheShapeIsBuiltAgainOnceWhenItsInputsChangeAndNeverOtherwise) {
  // A mark left in the opening, which a repaint keeps and a build redoes.
  const auto mark = [](effects::FissureRecord& f) { f.mesh_batches.at(0).vertices.at(0).u = 123.0f; };
  const auto marked = [](const effects::FissureRecord& f) {
    return f.mesh_batches.at(0).vertices.at(0).u == 123.0f;
  };
  struct Inputs {
    float open = 1.0f, glow = 1.0f, growth = 1.0f, alpha = 1.0f, dx = 0.0f;
    bool abyss = false;
  };
  // Starts from the defaults and applies a single change, so whatever the second build does can be
  // put down to that one input.
  const auto with = [](auto change) {
    Inputs in;
    change(in);
    return in;
  };
  // A weaker glow is only a repaint, but a glow of 0 needs a build, because the glow batch leaves
  // the mesh altogether.
  const struct {
    const char* what;
    Inputs second;
    bool built;
  } cases[] = {
      {"the glow", with([](Inputs& i) { i.glow = 0.5f; }), false},
      {"the opening", with([](Inputs& i) { i.open = 0.9f; }), true},
      {"the growth", with([](Inputs& i) { i.growth = 0.5f; }), true},
      {"the fade", with([](Inputs& i) { i.alpha = 0.7f; }), true},
      {"the glow going out", with([](Inputs& i) { i.glow = 0.0f; }), true},
      {"the position", with([](Inputs& i) { i.dx = 1.0f; }), true},
      {"the ground", with([](Inputs& i) { i.abyss = true; }), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first build must see plain ground, so the flag is cleared here and takes the case's
    // value only after the mark is set.
    abyss = false;
    effects::FissureRecord f = lens(37, false);
    effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
    mark(f);
    abyss = c.second.abyss;
    f.x += c.second.dx;
    effects::FissureState s = open_state();
    s.alpha = c.second.alpha;
    effects::build_fissure_mesh_3d(f, s, 1040, c.second.open, c.second.glow, c.second.growth);
    EXPECT_EQ(marked(f), !c.built);
    // A build has wiped the first mark, so it is planted again before the third call.
    mark(f);
    // Half the glow keeps a lit fissure lit, and half of 0 is still 0, so no case crosses between
    // lit and unlit here.
    effects::build_fissure_mesh_3d(f, s, 1080, c.second.open, 0.5f * c.second.glow, c.second.growth);
    EXPECT_TRUE(marked(f)) << "built once, then repainted";
  }

  // A fissure told to build afresh does.
  effects::FissureRecord f = lens(37, false);
  ASSERT_FALSE(draw(f, 1000, open_state()).empty());
  mark(f);
  ASSERT_FALSE(draw(f, 1040, open_state()).empty());
  EXPECT_TRUE(marked(f)) << "the interval's rebuild repaints";
  // No real opening is negative, so this value cannot match the current one and forces a build 1
  // ms after the last, far inside the interval.
  f.mesh_open = -1.0f;
  ASSERT_FALSE(draw(f, 1041, open_state()).empty());
  EXPECT_FALSE(marked(f));
}

// Frame by frame over whole lives, a timed fissure and a ring one: every
// mesh the draw left, kept parts and all, is the one a fissure building for
// the first time with the same inputs gets, bit for bit. Halfway the ground
// turns masked, an input of the kept parts.
TEST_F(Fissure3d, AKeptMeshIsTheFreshOneOverAWholeLife) {
  const struct {
    const char* what;
    int points;
    bool simplified;
  } cases[] = {{"timed", 37, false}, {"ring", 19, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    abyss = false;
    const std::uint32_t born = 5000;
    // The timed fissure ends by its duration of 2200 ms, the ring one by its ring times. The loop
    // runs 2400 ms, so both are followed beyond the last of these.
    effects::FissureRecord f = lens(c.points, c.simplified);
    f.created = born;
    if (c.simplified) {
      f.appear = born + 1;
      f.ring_start = born + 700;
      f.ring_end = born + 1600;
    } else {
      f.duration = 2200;
    }
    // Copied before the first draw, so each fresh record made from it has the same shape data but
    // no mesh or kept parts.
    const effects::FissureRecord model = f;
    std::uint32_t last_build = 0;
    int builds = 0;
    for (std::uint32_t now = born; now < born + 2400; now += 16) {
      SCOPED_TRACE(now);
      // At 16 ms a frame the first masked frame is 1104 ms after the start, while both fissures
      // are still alive.
      abyss = now >= born + 1100;
      const effects::FissureState s = effects::fissure_state_at(f, now);
      draw(f, now, s);
      // A negative mesh_open means there is no valid mesh, and an unchanged mesh_ms means the draw
      // reused the one already compared.
      if (f.mesh_open < 0.0f || f.mesh_ms == last_build) continue;
      last_build = f.mesh_ms;
      ++builds;
      const float t = static_cast<float>(now);
      // This has to repeat the flicker the draw works out for itself, or the colours would differ.
      // The bracket swings between 0.7 and 1 and is scaled by the burn.
      const float glow = (std::sin(t / 55.0f + f.x) * 0.15f * std::sin(t / 23.0f) + 0.85f) * s.burn;
      effects::FissureRecord fresh = model;
      // Opening and growth are read back from the record and not from the state, because the
      // simplified fissure does not follow its opening at once.
      effects::build_fissure_mesh_3d(fresh, s, now, f.mesh_open, glow, f.mesh_growth);
      expect_same_batches(f, fresh);
      // Stops at the first differing mesh, since the following frames would most likely repeat the
      // same failure many times over.
      if (HasFailure()) return;
    }
    // A 50 ms interval falls due on every fourth 16 ms frame, which gives about 37 builds in 2400
    // ms if the fissure shows throughout.
    EXPECT_GT(builds, 30) << "opening, open and closing were all drawn";
  }
}

TEST_F(Fissure3d, RepaintsKeepTheStorageOfTheBuild) {
  effects::FissureRecord f = lens(37, false);
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
  const std::vector<effects::WorldBatch> first = f.mesh_batches;
  const effects::FissureMeshShape shape = f.mesh_shape;
  const std::size_t heights = f.height_cache.size();
  // Two walls of 36 x 6 quads, six vertices each: the shade has no more.
  const std::size_t shade_limit = 2u * 36u * 6u * 6u;
  for (int k = 1; k <= 200; ++k) {
    // The glow climbs from 0.056 to 1.25 without reaching 0, so the glow batch stays and no call
    // has a reason to build a new shape.
    const float glow = 0.05f + 0.006f * static_cast<float>(k);
    effects::build_fissure_mesh_3d(f, open_state(), 1000 + 40u * static_cast<std::uint32_t>(k), 1.0f, glow,
                                   1.0f);
  }
  ASSERT_EQ(f.mesh_batches.size(), first.size());
  for (std::size_t b = 0; b < first.size(); ++b) {
    // The number of shade quads may change with the glow, so this batch is held to its upper limit
    // of 2592 vertices and not to its first size.
    if (f.mesh_batches[b].kind == 2) {
      EXPECT_LE(f.mesh_batches[b].vertices.size(), shade_limit);
      continue;
    }
    EXPECT_EQ(f.mesh_batches[b].vertices.size(), first[b].vertices.size()) << b;
  }
  for (std::size_t w = 0; w < 2; ++w) EXPECT_EQ(f.mesh_shape.grids[w].size(), shape.grids[w].size());
  // These arrays belong to the shape and a repaint reads them. One that appended to them would
  // grow them 200 times over, and the sizes would show it.
  EXPECT_EQ(f.mesh_shape.lit_part.size(), shape.lit_part.size());
  EXPECT_EQ(f.mesh_shape.hot_base.size(), shape.hot_base.size());
  EXPECT_EQ(f.mesh_shape.hot_noise.size(), shape.hot_noise.size());
  EXPECT_EQ(f.mesh_shape.shade_base.size(), shape.shade_base.size());
  EXPECT_EQ(f.mesh_shape.glow_base.size(), shape.glow_base.size());
  EXPECT_EQ(f.height_cache.size(), heights);
}

// With two steps a column has three rows, so the bottom of column 1 is index 1 * 3 + 2 = 5. On
// wall 1 that vertex is (105, 50, -5), and its texture coordinates are x and y divided by 40.
TEST(FissureFloorVertex, BottomOfTheColumnWithAPulsingLavaColour) {
  // Two columns of three rows (two steps) per wall.
  std::vector<effects::WorldVertex> walls[2];
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < 6; ++i) {
      effects::WorldVertex v;
      v.x = static_cast<float>(100 * w + i);
      v.y = static_cast<float>(10 * i);
      v.z = -static_cast<float>(i);
      walls[w].push_back(v);
    }
  }
  const effects::WorldVertex v = effects::fissure_floor_vertex(walls, 2, 1.0f, 900, 1, 1);
  EXPECT_FLOAT_EQ(v.x, 105);
  EXPECT_FLOAT_EQ(v.y, 50);
  EXPECT_FLOAT_EQ(v.z, -5);
  EXPECT_FLOAT_EQ(v.u, 105.0f / 40);
  EXPECT_FLOAT_EQ(v.v, 50.0f / 40);

  // The noise of column 1, wall 1 worked by hand.
  std::uint32_t n = 374761393u + 668265263u - 83182301u;
  n ^= n >> 13;
  n *= 1274126177u;
  // The low 16 bits over 65535 give a fraction from 0 to 1, which shifts the phase of the pulse by
  // up to 6 radians.
  const float r = static_cast<float>((n ^ (n >> 16)) & 0xFFFF) / 65535.0f;
  // The brightness stays between 0.4 and 1, so the lava dims but does not go out while the glow is
  // 1.
  const float l = (std::sin(900.0f / 180.0f + 0.9f + r * 6.0f) * 0.3f + 0.7f);
  const effects::Color4 c = effects::make_color((l * 0.95f + 0.1f) * 255, (l * 0.38f + 0.07f) * 255,
                                                (l * 0.08f + 0.09f) * 255, 1.0f);
  EXPECT_EQ((effects::Color4{v.r, v.g, v.b, v.a}), c);

  const effects::WorldVertex dark = effects::fissure_floor_vertex(walls, 2, 0.0f, 900, 1, 1);
  // Without glow just the constant terms are left: 0.1, 0.07 and 0.09 of 255.
  EXPECT_EQ((effects::Color4{dark.r, dark.g, dark.b, dark.a}),
            effects::make_color(25.5f, 17.85f, 22.95f, 1.0f));

  // Outside the grids: no position rather than a bad read, still a colour.
  const struct {
    const std::vector<effects::WorldVertex>* walls;
    std::int32_t steps, column, wall;
  } outside[] = {{walls, 2, 2, 0},  {walls, 2, -1, 0}, {walls, 2, 0, 2},
                 {walls, 2, 0, -1}, {walls, 7, 0, 0},  {nullptr, 2, 0, 0}};
  // Six vertices hold two columns, so column 2 would begin one past the end. Seven steps would put
  // the bottom row at index 7, also outside, and a null grid must be noticed before it is indexed.
  for (const auto& o : outside) {
    const effects::WorldVertex e =
        effects::fissure_floor_vertex(o.walls, o.steps, 1.0f, 0, o.column, o.wall);
    EXPECT_FLOAT_EQ(e.x, 0) << o.column << " " << o.wall << " " << o.steps;
    EXPECT_FLOAT_EQ(e.z, 0);
    EXPECT_EQ(e.a, 255);
  }
}

}  // namespace
