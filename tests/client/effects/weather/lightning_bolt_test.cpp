// The jagged lightning bolt: where its lines and end spark go, what the
// limit and kind change, that far targets are still reached, and that one
// line list serves every bolt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/render_types.h"
#include "tests/client/effects/weather/bolt_capture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::render::ColoredSegment;
using qm::test::BoltCall;
using qm::test::same_colour;

// Also keeps where each line list lay, to see it reused.
class PointerRenderer : public qm::test::RecordingRenderer {
 public:
  PointerRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  void draw_lines(const ColoredSegment* segments, std::int32_t count, bool additive) override {
    where.push_back(segments);
    RecordingRenderer::draw_lines(segments, count, additive);
  }
  // Addresses kept for comparing only. They are not read through, as the list behind them is
  // refilled by the next bolt.
  std::vector<const ColoredSegment*> where;
};

// Binds the weather layer to a recording renderer and a sprite table that holds a two-frame spark,
// so each test can read back both the lines and the spark of a bolt.
class Bolt : public ::testing::Test {
 protected:
  Bolt() {
    spark = new qm::test::RecordingSprite(2);
    sprites.set(kBoltSparkKey, spark);
    WeatherFx::instance().bind(&renderer, &sprites, view);
  }
  // This body runs before the members are destroyed, so the shared layer lets go of the renderer,
  // sprites and view while they still exist.
  ~Bolt() override { WeatherFx::instance().unbind(); }

  void spawn(const BoltCall& c) {
    WeatherFx::instance().spawn_lightning(c.start_x, c.start_y, c.target_x, c.target_y,
                                          c.jitter_x, c.jitter_y, c.kind, c.limit, c.bright);
  }
  // The newest list only. At least one bolt must have been drawn, since `back()` on an empty
  // vector is undefined.
  const std::vector<ColoredSegment>& lines() const { return renderer.line_lists.back().segments; }
  // The points the core line visits, every `per` lines.
  std::vector<std::pair<int, int>> joints(std::size_t per) const {
    std::vector<std::pair<int, int>> out;
    // A segment's core line comes first in its group, so stepping by `per` skips the glow: 13
    // lines a segment for kind 1, one for kind 2.
    for (std::size_t i = 0; i < lines().size(); i += per) out.push_back({lines()[i].x2, lines()[i].y2});
    return out;
  }

  qm::test::FreshStatics statics;
  // A fixed seed makes the spark's random choice repeat from run to run.
  qm::test::SeededRand rand{11};
  PointerRenderer renderer;
  SpriteTable sprites;
  qm::test::RecordingSprite* spark = nullptr;
  const std::int32_t view[2] = {0, 0};
};

TEST_F(Bolt, NothingUntilARendererAndEffectSpritesAreBoundButTheViewIsNotNeeded) {
  WeatherFx& weather = WeatherFx::instance();
  // Undoes the fixture's binding first; the two binds that follow then leave out one of the needed
  // pointers each.
  weather.unbind();
  spawn({0, 0, 0, 300, 0, 0, 1, 20, 0});
  weather.bind(nullptr, &sprites, view);
  spawn({0, 0, 0, 300, 0, 0, 1, 20, 0});
  weather.bind(&renderer, nullptr, view);
  spawn({0, 0, 0, 300, 0, 0, 1, 20, 0});
  EXPECT_TRUE(renderer.line_lists.empty());
  EXPECT_TRUE(spark->draws().empty());

  weather.bind(&renderer, &sprites, nullptr);
  spawn({0, 0, 0, 300, 0, 0, 1, 20, 0});
  EXPECT_EQ(renderer.line_lists.size(), 1u);
  EXPECT_EQ(spark->draws().size(), 1u);
}

TEST_F(Bolt, CollapsedBoltsDrawOnlyTheSpark) {
  const struct {
    BoltCall call;
    int spark_x, spark_y;
  } cases[] = {
      // Start on the target: the jitter, clamped, is where it ends.
      {{100, 200, 100, 200, 30, -7, 1, 20, 0}, 120, 193},
      {{100, 200, 100, 200, -3, 4, 1, 20, 1}, 97, 204},
      // No room to move: the spark stays on the start however far the target.
      {{100, 200, 700, -300, 9, 9, 1, 0, 0}, 100, 200},
      {{100, 200, 5000, 200, 0, 0, 1, -8, 1}, 100, 200},
  };
  for (const auto& c : cases) {
    // Both records are emptied for each case, so the counts of one below belong to this call
    // alone.
    renderer.line_lists.clear();
    spark->clear();
    spawn(c.call);
    ASSERT_EQ(renderer.line_lists.size(), 1u);
    EXPECT_TRUE(renderer.line_lists[0].additive);
    // With no room to move, the guide still walks on to the target and adds a group for each of
    // its steps, so there can be many lines, all of zero length.
    for (const ColoredSegment& s : lines()) {
      EXPECT_EQ(s.x1, s.x2) << c.spark_x;
      EXPECT_EQ(s.y1, s.y2) << c.spark_x;
    }
    ASSERT_EQ(spark->draws().size(), 1u);
    // In the first case the jitter of 30 is cut to the limit of 20, giving 100 + 20 = 120, while
    // -7 fits and gives 193. A negative limit acts as 0.
    EXPECT_EQ(spark->draws()[0].x, c.spark_x);
    EXPECT_EQ(spark->draws()[0].y, c.spark_y);
  }
}

TEST_F(Bolt, TheSparksBlendAndFrameFollowBrightness) {
  for (int bright : {0, 1}) {
    spark->clear();
    spawn({50, 50, 50, 400, 0, 0, 1, 20, bright});
    ASSERT_EQ(spark->draws().size(), 1u);
    const auto& d = spark->draws()[0];
    EXPECT_FLOAT_EQ(d.params.alpha, bright ? 1.0f : 0.75f);
    EXPECT_EQ(d.params.blend_mode, bright ? 1u : 0u);
    EXPECT_TRUE(d.frame == 0 || d.frame == 1);
    // One step past the last joint drawn: the last step computed is not.
    EXPECT_LE(std::abs(d.x - lines()[lines().size() - 13].x2), 20);
    // The last group of 13 begins at size - 13 with its core line, whose end is the last joint
    // drawn.
    EXPECT_LE(std::abs(d.y - lines()[lines().size() - 13].y2), 20);
    // The bolt runs straight down, so a spark at the same height would mean the final step was
    // lost.
    EXPECT_NE(d.y, lines()[lines().size() - 13].y2);
  }
  sprites.erase(kBoltSparkKey);
  spawn({50, 50, 50, 400, 0, 0, 1, 20, 1});
  // Two lists from the loop and one from the call after the spark was removed.
  EXPECT_EQ(renderer.line_lists.size(), 3u) << "the lines come without the spark";
}

TEST_F(Bolt, ThickBoltsGlowThinOnesAreOneLineOtherKindsNothing) {
  spawn({0, 0, 0, 300, 0, 0, 1, 20, 1});
  ASSERT_EQ(lines().size() % 13, 0u);
  // In drawing order: the core, four lines one pixel away, four lines two pixels away, then the
  // four diagonals. `shift` below uses the same order.
  const qm::shared::render::RgbaColor glow[13] = {
      {123, 60, 165, 255}, {50, 50, 100, 255}, {50, 50, 100, 255}, {50, 50, 100, 255},
      {50, 50, 100, 255},  {30, 30, 100, 255}, {30, 30, 100, 255}, {30, 30, 100, 255},
      {30, 30, 100, 255},  {0, 0, 30, 255},    {0, 0, 30, 255},    {0, 0, 30, 255},
      {0, 0, 30, 255}};
  const int shift[13][2] = {{0, 0},  {-1, 0},  {1, 0},  {0, -1}, {0, 1},  {-2, 0}, {2, 0},
                            {0, -2}, {0, 2},   {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // The second segment is used because the first has zero length and could not show that both ends
  // of a glow line are shifted alike.
  const ColoredSegment& core = lines()[13];
  for (int k = 0; k < 13; ++k) {
    const ColoredSegment& s = lines()[static_cast<std::size_t>(13 + k)];
    EXPECT_TRUE(same_colour(s.color, glow[k])) << k;
    EXPECT_EQ(s.x1, core.x1 + shift[k][0]) << k;
    EXPECT_EQ(s.y1, core.y1 + shift[k][1]) << k;
    EXPECT_EQ(s.x2, core.x2 + shift[k][0]) << k;
    EXPECT_EQ(s.y2, core.y2 + shift[k][1]) << k;
  }
  spawn({0, 0, 0, 300, 0, 0, 1, 20, 0});
  EXPECT_TRUE(same_colour(lines()[0].color, {15, 15, 20, 255}));
  EXPECT_EQ(spark->draws().size(), 2u);

  spawn({0, 0, 0, 300, 0, 0, 2, 20, 1});
  for (const ColoredSegment& s : lines()) EXPECT_TRUE(same_colour(s.color, {50, 50, 200, 128}));
  EXPECT_EQ(spark->draws().size(), 2u) << "thin bolts have no spark";

  const std::size_t drawn = renderer.line_lists.size();
  // Kinds other than 1 and 2 add neither a list nor a spark, so both counts must stand still.
  for (int kind : {0, 3, -1, 255}) spawn({0, 0, 0, 300, 0, 0, kind, 20, 1});
  EXPECT_EQ(renderer.line_lists.size(), drawn);
  EXPECT_EQ(spark->draws().size(), 2u);
}

TEST_F(Bolt, StepsStayWithinTheLimitAndTheBoltFollowsTheLineToItsTarget) {
  // Segments count from 0 and stop once the guide is less than 5 pixels from the target on both
  // axes. For 994 the hundredth segment has the guide at 990, 4 short, so ten-pixel strides just
  // do. For 997 the stride becomes (997 + 99) / 99 = 11, and segment 91 is the first close enough,
  // making 92.
  const struct {
    BoltCall call;
    std::size_t segments;  // drawn, the first of zero length
  } cases[] = {
      // The guide walks ten pixels a segment: 300 px is close after 30.
      {{0, 0, 0, 300, 0, 0, 1, 20, 0}, 31},
      {{10, 20, -290, 20, 7, -3, 2, 15, 1}, 31},
      // The nearest that stops on the last segment.
      {{0, 0, 994, 0, 0, 0, 2, 20, 0}, 100},
      // Farther: longer strides get there within the cap.
      {{0, 0, 997, 0, 0, 0, 2, 20, 0}, 92},
      {{0, 0, 1500, 0, 0, 0, 1, 20, 0}, 95},
      {{400, 400, -1100, 1900, 0, 0, 1, 25, 1}, 95},
  };
  for (const auto& c : cases) {
    const int per = c.call.kind == 1 ? 13 : 1;
    spawn(c.call);
    SCOPED_TRACE(c.call.target_x);
    EXPECT_TRUE(renderer.line_lists.back().additive);
    EXPECT_EQ(lines().size(), c.segments * per);
    EXPECT_EQ(lines()[0].x1, c.call.start_x);
    EXPECT_EQ(lines()[0].y1, c.call.start_y);
    for (std::size_t i = 0; i < lines().size(); i += per) {
      EXPECT_LE(std::abs(lines()[i].x2 - lines()[i].x1), c.call.limit);
      EXPECT_LE(std::abs(lines()[i].y2 - lines()[i].y1), c.call.limit);
      // The last segment has no successor to join up with.
      if (i + per < lines().size()) {
        EXPECT_EQ(lines()[i + per].x1, lines()[i].x2) << "one polyline";
        EXPECT_EQ(lines()[i + per].y1, lines()[i].y2) << "one polyline";
      }
    }
  }
}

TEST_F(Bolt, FarBoltsEndAsNearTheirTargetAsNearOnes) {
  const struct {
    int distance, limit;
  } cases[] = {{300, 20}, {994, 20}, {997, 20}, {1500, 20}, {1500, 40}, {5000, 60}};
  for (const auto& c : cases) {
    for (int bright : {0, 1}) {
      spark->clear();
      spawn({0, 0, c.distance, 0, 0, 0, 1, c.limit, bright});
      ASSERT_EQ(spark->draws().size(), 1u);
      SCOPED_TRACE(testing::Message() << c.distance << " limit " << c.limit << " bright " << bright);
      // The bolt, spark included, gets to within 5 px of the target; the
      // jitter's momentum may carry the spark a step or two beyond.
      int farthest = spark->draws()[0].x;
      for (const auto& joint : joints(13)) {
        farthest = std::max(farthest, joint.first);
        // The aim is level and the vertical jitter starts at 0, so nothing may push the bolt off
        // its row.
        EXPECT_EQ(joint.second, 0);
      }
      EXPECT_GE(farthest, c.distance - 5);
      EXPECT_LE(std::abs(spark->draws()[0].x - c.distance), 2 * c.limit);
    }
  }
}

// The stride here is (200000 + 99) / 99 = 2021 pixels while the bolt moves 20 at most. At segment
// 17 the guide is at 34357 and the bolt at 310, a gap of 34047, which reads as -31489 in sixteen
// bits. Steering changes the jitter by 5 a segment, so the dark bolt slows for a few segments
// before it heads west.
TEST_F(Bolt, WithoutBrightnessTheAimWrapsAtSixteenBits) {
  // The guide runs ahead of the bolt; once the gap passes 32767 the dark
  // bolt reads it as behind and turns, the bright one does not.
  std::vector<int> west_steps;
  for (int bright : {1, 0}) {
    spawn({0, 0, 200000, 0, 0, 0, 2, 20, bright});
    int west = 0;
    for (const ColoredSegment& s : lines()) west += s.x2 < s.x1 ? 1 : 0;
    west_steps.push_back(west);
  }
  // The bright bolt was spawned first, so index 0 is bright and index 1 dark.
  EXPECT_EQ(west_steps[0], 0);
  EXPECT_GT(west_steps[1], 0);
}

TEST_F(Bolt, GlowLinesAtTheI32EdgesSaturateInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  struct Edge {
    BoltCall call;
    bool high;  // the bolt runs along the upper edge
  };
  // Starts on the edge and one pixel inside it. From kMax - 1 a glow line two pixels to the right
  // would pass the edge by one; from kMax a shift of one is already too far.
  const Edge edges[] = {
      {{kMax - 1, kMax - 1, kMax - 1, kMax - 1 - 300, 0, 0, 1, 20, 1}, true},
      {{kMax, 0, kMax, 300, 0, 0, 1, 20, 1}, true},
      {{kMin + 1, kMin + 1, kMin + 1, kMin + 301, 0, 0, 1, 20, 1}, false},
      {{kMin, 0, kMin, 300, 0, 0, 1, 20, 1}, false},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.call.start_x);
    spawn(e.call);
    ASSERT_FALSE(lines().empty());
    for (const ColoredSegment& l : lines()) {
      // A wrapped coordinate would land at the far end of the range.
      if (e.high) {
        EXPECT_GT(l.x1, 0);
        EXPECT_GT(l.x2, 0);
      } else {
        EXPECT_LT(l.x1, 0);
        EXPECT_LT(l.x2, 0);
      }
    }
    // The first segment's glow beside a core on the edge sits on the edge too.
    const std::int64_t core_x = lines()[0].x1;
    for (int k = 1; k < 13; ++k) {
      // Held in 64 bits so that the subtraction below stays exact even if a coordinate had wrapped
      // to the other end of the range.
      const std::int64_t x = lines()[static_cast<std::size_t>(k)].x1;
      EXPECT_LE(std::llabs(x - core_x), 2) << k;
    }
  }
}

// The ends of the bolt's core lines worked out the long way: each guide
// point by its own wide division of the Bresenham count, then the steering.
std::vector<std::pair<std::int64_t, std::int64_t>> joints_the_long_way(const BoltCall& c) {
  // Widened before subtracting, since the distance from one i32 edge to the other does not fit in
  // 32 bits.
  const std::int64_t sx = c.start_x, sy = c.start_y, tx = c.target_x, ty = c.target_y;
  const std::int64_t dx = std::llabs(tx - sx), dy = std::llabs(ty - sy);
  const bool x_major = dx >= dy;
  const std::int64_t major = std::max(dx, dy), minor = std::min(dx, dy);
  // Ten-pixel strides reach 990 on the last of 100 segments, near enough for a distance of up to
  // 994. Beyond that the stride is the smallest whole number that passes the target within 99
  // strides: 1500 gives 1599 / 99 = 16.
  const std::int64_t stride = major <= 10 * 99 + 4 ? 10 : (major + 99) / 99;
  auto guide = [&](std::int64_t steps) -> std::pair<std::int64_t, std::int64_t> {
    // Start and target coincide, and the division below would be by zero.
    if (major == 0) return {sx, sy};
    // The guide goes at most one pixel past the target along the longer axis, however long the
    // stride.
    const std::int64_t n = std::min(steps, major + 1);
    // Both factors can come near 2^32, so their product may not fit in 64 bits.
    const __int128 total = static_cast<__int128>(n) * minor;
    // Taking 1 off first delays the sideways move when the division is exact. With major 960 and
    // minor 20, 480 steps give 9599 / 960 = 9 and not 10.
    const std::int64_t moved = total == 0 ? 0 : static_cast<std::int64_t>((total - 1) / major);
    const std::int64_t ex = tx < sx ? -1 : 1, ey = ty < sy ? -1 : 1;
    return x_major ? std::pair{sx + ex * n, sy + ey * moved} : std::pair{sx + ex * moved, sy + ey * n};
  };
  auto sign = [](std::int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  // A negative limit counts as 0, which keeps the clamp bounds in order.
  const std::int64_t reach = std::max(c.limit, 0);
  std::int64_t x = sx, y = sy, jx = c.jitter_x, jy = c.jitter_y;
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (int m = 0; m < 100; ++m) {
    // Recorded before the step is taken, so the first joint is the start itself. Only the recorded
    // copy is clamped; the running position may lie beyond the i32 edge.
    out.push_back({std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX), std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)});
    // On the first pass the guide is already one pixel along, which gives the steering a
    // direction.
    const auto [px, py] = guide(std::max<std::int64_t>(stride * m, 1));
    int hx = sign(px - x), hy = sign(py - y);
    if (c.bright == 0) {
      // Only the low sixteen bits of the gap count for a dark bolt: 40000 becomes -25536 and turns
      // the aim round.
      const int ddx = static_cast<std::int16_t>(static_cast<std::uint16_t>(px - x));
      const int ddy = static_cast<std::int16_t>(static_cast<std::uint16_t>(py - y));
      hx = sign(ddx);
      hy = sign(ddy);
      // A dark bolt steers along one axis when the other gap is small beside it: 10 across and 30
      // down steers down only. The ratio is 3 when down is the longer way and 4 when across is.
      if (ddy != 0 && ddx != 0 && std::abs(ddy) >= 3 * std::abs(ddx)) hx = 0;
      else if (ddy != 0 && ddx != 0 && std::abs(ddx) >= 4 * std::abs(ddy)) hy = 0;
    }
    // The jitter carries over from step to step, so the bolt turns gradually: from 20 to -20 takes
    // eight segments.
    jx = std::clamp(jx + 5 * hx, -reach, reach);
    jy = std::clamp(jy + 5 * hy, -reach, reach);
    x += jx;
    y += jy;
    // Tested after the move, so the final step is worked out but never becomes a joint.
    if (std::llabs(px - tx) < 5 && std::llabs(py - ty) < 5) break;
  }
  return out;
}

TEST_F(Bolt, JointsFollowTheGuideWorkedOutStepByStep) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  // Covers steep and shallow slopes, a start on its target, spans from one i32 edge to the other,
  // and a limit of 2000000 that steering by 5 cannot reach within 100 segments.
  const BoltCall calls[] = {
      {400, -400, 420, 560, 0, 0, 1, 20, 1},       {400, -400, 420, 560, 4, 2, 2, 20, 0},
      {0, 0, 333, -777, -9, 30, 2, 15, 1},         {0, 0, -1500, 640, 3, 3, 1, 25, 0},
      {100, 100, 5100, 7300, 0, 0, 2, 60, 1},      {-50, 20, -50, 20, 7, -7, 1, 5, 0},
      {kMin, kMin, kMax, kMax - 12345, 0, 0, 2, 20, 1}, {kMax, 0, kMin, 99999, 0, 0, 1, 2000000, 1},
      {kMin + 1, 5, kMin + 1000, -3000, 0, 0, 2, 20, 0},
  };
  for (const BoltCall& c : calls) {
    SCOPED_TRACE(testing::Message() << c.start_x << "," << c.start_y << " to " << c.target_x << ","
                                    << c.target_y << " bright " << c.bright);
    spawn(c);
    const std::size_t per = c.kind == 1 ? 13 : 1;
    const auto want = joints_the_long_way(c);
    // Equal counts come first, as the loop below indexes both lists.
    ASSERT_EQ(lines().size(), want.size() * per);
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(lines()[i * per].x2, want[i].first) << i;
      EXPECT_EQ(lines()[i * per].y2, want[i].second) << i;
    }
  }
}

TEST_F(Bolt, OneLineListServesEveryBolt) {
  // The longest bolt goes first, so that the later ones fit in the room it made and the list has
  // no cause to move.
  spawn({0, 0, 0, 900, 0, 0, 1, 20, 0});
  const std::size_t long_bolt = lines().size();
  spawn({0, 0, 0, 100, 0, 0, 2, 20, 0});
  spawn({0, 0, 0, 600, 0, 0, 1, 20, 1});
  ASSERT_EQ(renderer.where.size(), 3u);
  EXPECT_LT(lines().size(), long_bolt);
  EXPECT_EQ(renderer.where[1], renderer.where[0]) << "emptied, not freed";
  EXPECT_EQ(renderer.where[2], renderer.where[0]);
  // A thin bolt over 100 pixels has its guide at 0, 10 and so on to 100, hence 11 lines.
  EXPECT_EQ(renderer.line_lists[1].segments.size(), 11u) << "nothing left from the last bolt";
}

}  // namespace
