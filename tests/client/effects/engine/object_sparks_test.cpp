// The electric sparks on an object: one line-list call per effect, following
// the object, ending with it, new shapes on every animation frame.
#include "client/effects/engine/object_sparks.h"

#include <array>
#include <climits>
#include <initializer_list>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/engine/effect_procedural.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "tests/client/effects/engine/procedural_fixture.h"
#include "tests/support/rand_script.h"

namespace {

using qm::effects::pack_spark_point;
using qm::effects::unpack_spark_point;
using qm::shared::render::ColoredSegment;
using qm::test::RandScript;

// Draws one type 257 effect tied to an object on the map and checks the recorded line lists
// together with the fields the draw leaves in the effect. Scripted random numbers fix the shapes:
// nine draws set the three sparks, and further draws jitter their middle points. The end points
// are packed into the effect's own fields and kept until its frame differs from aux1. A script
// therefore has to be in place before the draw that makes new sparks.
constexpr int kObject = 77;

// Per spark: the draws for a (r mod 11 − 5), b (r mod 53 − 26) and the angle
// in degrees.
std::vector<int> spark_draws(std::initializer_list<std::array<int, 3>> sparks) {
  std::vector<int> draws;
  // The order matters: each spark takes its a, b and angle before the next spark takes any.
  for (const auto& s : sparks) draws.insert(draws.end(), s.begin(), s.end());
  return draws;
}

class ObjectSparks : public qm::test::ProceduralFixture {
 protected:
  ObjectSparks() {
    // The map has to exist before an object can be placed on it.
    make_map();
    place_object(kObject, 100, 120);  // B = (3200, 3805)
    game.camera.x = 3000;
    game.camera.y = 3500;  // (bx, by) = (200, 305)
    CEffect& e = put(0, 257);
    e.x = 3200;
    e.y = 3805;
    e.value = 1;
    e.value2 = kObject;
    e.frame_max = 10;
    // No frame has this number, so the first draw always makes new sparks.
    e.aux1 = -1;
    sparks = &e;
  }

  const std::vector<ColoredSegment>& last_list() const {
    // Needs at least one recorded list, since back() on an empty vector is undefined.
    return renderer.line_lists.back().segments;
  }

  CEffect* sparks = nullptr;
};

void expect_segment(const ColoredSegment& s, int x1, int y1, int x2, int y2) {
  EXPECT_EQ(s.x1, x1);
  EXPECT_EQ(s.y1, y1);
  EXPECT_EQ(s.x2, x2);
  EXPECT_EQ(s.y2, y2);
}

TEST(SparkPacking, RoundTripsEveryStoredRange) {
  for (int x = -5; x <= 5; ++x) {
    for (int y = -26; y <= 26; ++y) {
      // Covers the full range of a and b, including negative values, as two coordinates share one
      // integer field.
      const auto p = unpack_spark_point(pack_spark_point(x, y));
      EXPECT_EQ(p.x, x);
      EXPECT_EQ(p.y, y);
    }
  }
  EXPECT_EQ(pack_spark_point(0, 0), 128128);
}

TEST_F(ObjectSparks, ThreeSparksMakeThirtySixRecordsInOneAdditiveCall) {
  // Spark 1 from (0, 0) along +x to (5, 0); spark 2 from (0, 0) down to
  // (0, 8); spark 3 from (0, 0) along −x to (−5, 0). Jitter draws of 3 give 0.
  RandScript rand(spark_draws({{5, 26, 0}, {5, 26, 90}, {5, 26, 180}}), 3);
  draw_procedural_effect(manager, *sparks);

  ASSERT_EQ(renderer.line_lists.size(), 1u);
  EXPECT_TRUE(renderer.line_lists[0].additive);
  const auto& list = last_list();
  // Three sparks × four segments × three lines: two glow lines beside the core and then the core.
  // Segment k of spark s has its core at index 12s + 3k + 2.
  ASSERT_EQ(list.size(), 36u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& c = list[i].color;
    if (i % 3 == 2) {
      EXPECT_EQ((std::array<int, 4>{c.r, c.g, c.b, c.a}), (std::array<int, 4>{234, 244, 255, 245}))
          << i;
    } else {
      EXPECT_EQ((std::array<int, 4>{c.r, c.g, c.b, c.a}), (std::array<int, 4>{90, 160, 255, 110}))
          << i;
    }
  }
  // Spark 1: normal (0, 1), points at x 200, 201, 202, 203, 205.
  expect_segment(list[0], 200, 306, 201, 306);
  // The glow lines lie one pixel to either side of the core along the normal, here at y = 306 and
  // 304.
  expect_segment(list[1], 200, 304, 201, 304);
  expect_segment(list[2], 200, 305, 201, 305);
  // The points split the spark into quarters and are cut to whole pixels: 200 + 3.75 gives 203, so
  // the last piece is two pixels long.
  expect_segment(list[11], 203, 305, 205, 305);
  // Spark 2: normal (−1, 0), points at y 305, 307, 309, 311, 313.
  expect_segment(list[12], 199, 305, 199, 307);
  expect_segment(list[13], 201, 305, 201, 307);
  expect_segment(list[14], 200, 305, 200, 307);
  // Spark 3 ends at (195, 305).
  expect_segment(list[35], 196, 305, 195, 305);

  // aux1 now names the frame these sparks were made for; the packed start and end of each spark
  // follow in the other fields.
  EXPECT_EQ(sparks->aux1, 0);
  EXPECT_EQ(sparks->prev_x, pack_spark_point(0, 0));
  EXPECT_EQ(sparks->prev_y, pack_spark_point(5, 0));
  EXPECT_EQ(sparks->dst_y, pack_spark_point(0, 8));
  EXPECT_EQ(sparks->vy, pack_spark_point(-5, 0));
}

TEST_F(ObjectSparks, JitterMovesTheMiddlePointsAlongTheNormal) {
  // Spark 1 only (the others degenerate); jitters +3, −3, +1 for p1..p3.
  RandScript rand({5, 26, 0, 10, 26, 0, 10, 26, 0, 6, 0, 4});
  draw_procedural_effect(manager, *sparks);
  const auto& list = last_list();
  ASSERT_EQ(list.size(), 12u);
  // A jitter draw r from 0 to 6 moves the point by r - 3, so 6 gives 305 + 3 = 308. The spark's
  // two ends are not moved.
  expect_segment(list[2], 200, 305, 201, 308);
  expect_segment(list[5], 201, 308, 202, 302);
  expect_segment(list[8], 202, 302, 203, 306);
  expect_segment(list[11], 203, 306, 205, 305);
}

TEST_F(ObjectSparks, FollowsItsObjectWhenItWalks) {
  RandScript rand(spark_draws({{5, 26, 0}, {5, 26, 90}, {5, 26, 180}}), 3);
  draw_procedural_effect(manager, *sparks);
  const std::vector<ColoredSegment> before = last_list();

  // The object has to leave its old cell too, or two cells would hold its id.
  game.map_data->cell_at(100, 120)->object_id = 0;
  place_object(kObject, 101, 119);
  draw_procedural_effect(manager, *sparks);
  ASSERT_EQ(renderer.line_lists.size(), 2u);
  const auto& after = last_list();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // One tile right and one up is +32 and -32 pixels. The effect's own x and y were not touched,
    // so the shift comes from the object alone.
    EXPECT_EQ(after[i].x1, before[i].x1 + 32) << i;
    EXPECT_EQ(after[i].y1, before[i].y1 - 32) << i;
  }
  EXPECT_EQ(sparks->frame, 0);
}

TEST_F(ObjectSparks, EndsItselfWhenItsObjectIsGone) {
  const struct {
    const char* what;
    void (*change)(CMapData&);
  } cases[] = {
      {"left its tile", [](CMapData& m) { m.cell_at(100, 120)->object_id = 0; }},
      {"another object", [](CMapData& m) { m.cell_at(100, 120)->object_id = kObject + 1; }},
      {"corpse tile", [](CMapData& m) { m.x_by_id[kObject] = -100; }},
      {"no tile", [](CMapData& m) { m.y_by_id[kObject] = 0; }},
      {"out of the window", [](CMapData& m) { m.set_pivot(300, 300); }},
  };
  for (const auto& c : cases) {
    // Each case damages the map, so the next one needs a new one.
    make_map();
    place_object(kObject, 100, 120);
    c.change(*game.map_data);
    sparks->frame = 3;
    draw_procedural_effect(manager, *sparks);
    // One past frame_max (10), which marks the effect as ended.
    EXPECT_EQ(sparks->frame, 11) << c.what;
    EXPECT_TRUE(renderer.line_lists.empty()) << c.what;
  }
}

TEST_F(ObjectSparks, NewSparksExactlyWhenTheFrameChanges) {
  // Numbers that vary from call to call, so sparks made anew by the second draw would be expected
  // to differ from the first.
  qm::test::SeededRand rand(11);
  draw_procedural_effect(manager, *sparks);
  const std::array<int, 6> first{sparks->prev_x, sparks->prev_y, sparks->dst_x,
                                 sparks->dst_y,  sparks->vx,     sparks->vy};
  draw_procedural_effect(manager, *sparks);
  const std::array<int, 6> same{sparks->prev_x, sparks->prev_y, sparks->dst_x,
                                sparks->dst_y,  sparks->vx,     sparks->vy};
  EXPECT_EQ(same, first);
  // The ends of each spark stay put between renders of the same frame.
  ASSERT_EQ(renderer.line_lists.size(), 2u);
  const auto& a = renderer.line_lists[0].segments;
  const auto& b = renderer.line_lists[1].segments;
  ASSERT_EQ(a.size(), b.size());
  // Steps over one spark at a time: record 2 is the core of its first segment and record 11 that
  // of its last. Only the outer ends are compared, as the points between may be jittered again.
  for (std::size_t s = 0; s < a.size(); s += 12) {
    EXPECT_EQ(a[s + 2].x1, b[s + 2].x1);
    EXPECT_EQ(a[s + 11].x2, b[s + 11].x2);
  }

  sparks->frame = 1;
  RandScript scripted(spark_draws({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 3);
  draw_procedural_effect(manager, *sparks);
  EXPECT_EQ(sparks->aux1, 1);
  EXPECT_EQ(sparks->prev_x, pack_spark_point(-5, -26));
  // The end's x is held to 5, which this spark reaches even from -5.
  EXPECT_EQ(sparks->prev_y, pack_spark_point(5, -26));
}

TEST_F(ObjectSparks, HighlightDrawnThisFrameShowsNoSparks) {
  // Fixes the clock, which is global and so is put back at the end of the test.
  qm::shared::set_time_ms_source([] { return std::int64_t{1000}; });
  SpriteShaderFx::begin_frame();
  SpriteShaderFx::start(kObject);
  // As the shader draw of the object marks it in this frame.
  SpriteShaderFx::state_of(kObject)->last_drawn_frame = SpriteShaderFx::frame_counter();
  draw_procedural_effect(manager, *sparks);
  EXPECT_TRUE(renderer.line_lists.empty());
  // A suppressed draw makes no sparks, so the effect is still waiting for its first.
  EXPECT_EQ(sparks->aux1, -1);

  // A new frame makes the object's last drawn frame old, and the sparks appear although the
  // highlight was never stopped.
  SpriteShaderFx::begin_frame();
  draw_procedural_effect(manager, *sparks);
  EXPECT_EQ(renderer.line_lists.size(), 1u);
  qm::shared::set_time_ms_source(nullptr);
}

TEST_F(ObjectSparks, DegenerateSparksAddNoLines) {
  // a = 5 with angle 0 clamps the end back onto the start.
  RandScript rand(spark_draws({{10, 26, 0}, {10, 0, 0}, {5, 26, 0}}), 3);
  draw_procedural_effect(manager, *sparks);
  ASSERT_EQ(renderer.line_lists.size(), 1u);
  // Two sparks start at a = 5 and have no length, so only the third adds its 12 records.
  EXPECT_EQ(last_list().size(), 12u);

  sparks->frame = 1;
  RandScript all(spark_draws({{10, 26, 0}, {10, 0, 0}, {10, 52, 0}}), 3);
  draw_procedural_effect(manager, *sparks);
  ASSERT_EQ(renderer.line_lists.size(), 2u);
  // The call to the renderer is still made, with an empty list.
  EXPECT_TRUE(last_list().empty());
}

TEST_F(ObjectSparks, IdsOutsideTheObjectRangeStayAtThePosition) {
  // 65613 is 65536 + 77, so an id cut to 16 bits before the range check would wrongly match
  // kObject.
  for (int id : {0, -1, 30000, 65613, INT_MIN, INT_MAX}) {
    renderer.line_lists.clear();
    sparks->value2 = id;
    sparks->x = 3300;  // (bx, by) = (300, 100)
    sparks->y = 3600;
    sparks->frame = 2;
    sparks->aux1 = -1;
    RandScript rand(spark_draws({{5, 26, 0}, {5, 26, 90}, {5, 26, 180}}), 3);
    draw_procedural_effect(manager, *sparks);
    // An id outside the range means there is no object to lose, so the effect stays alive at its
    // own position.
    EXPECT_EQ(sparks->frame, 2) << id;
    ASSERT_EQ(renderer.line_lists.size(), 1u) << id;
    ASSERT_EQ(last_list().size(), 36u) << id;
    expect_segment(last_list()[2], 300, 100, 301, 100);
  }
  // Without map data a valid id keeps the position too.
  game.map_data.reset();
  sparks->value2 = kObject;
  draw_procedural_effect(manager, *sparks);
  EXPECT_EQ(sparks->frame, 2);
  EXPECT_EQ(renderer.line_lists.size(), 2u);
}

TEST_F(ObjectSparks, ExtremePositionsAndFieldsAreClamped) {
  sparks->value2 = 0;
  sparks->x = INT_MAX;
  sparks->y = INT_MIN;
  // Subtracting this camera would overflow on both axes: INT_MAX + 100 and INT_MIN - 100.
  game.camera.x = -100;
  game.camera.y = 100;
  RandScript rand(spark_draws({{5, 26, 0}, {5, 26, 90}, {5, 26, 180}}), 3);
  draw_procedural_effect(manager, *sparks);
  ASSERT_EQ(last_list().size(), 36u);
  for (const auto& s : last_list()) {
    EXPECT_GE(s.x1, INT_MAX - 7);
    EXPECT_LE(s.y1, INT_MIN + 40);
  }
  // Fields that never held packed sparks decode to far points without harm.
  sparks->aux1 = sparks->frame;
  // Because aux1 equals the frame, these values are unpacked as they are and not replaced by new
  // sparks.
  sparks->prev_x = INT_MIN;
  sparks->prev_y = INT_MAX;
  sparks->dst_x = -1;
  sparks->dst_y = 999999999;
  sparks->x = 0;
  sparks->y = 0;
  draw_procedural_effect(manager, *sparks);
  EXPECT_EQ(renderer.line_lists.size(), 2u);
}

TEST_F(ObjectSparks, WithoutARendererNothingIsDrawnButTheEffectStillEnds) {
  game.renderer = nullptr;
  draw_procedural_effect(manager, *sparks);
  // The sparks are made and stored even without a renderer; only the drawing is left out.
  EXPECT_EQ(sparks->aux1, 0);
  game.map_data->cell_at(100, 120)->object_id = 0;
  draw_procedural_effect(manager, *sparks);
  // The object check does not depend on the renderer either, so the effect cannot outlive its
  // object.
  EXPECT_EQ(sparks->frame, 11);
  EXPECT_TRUE(renderer.line_lists.empty());
}

}  // namespace
