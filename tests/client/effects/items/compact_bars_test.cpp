// The super-compact arcs: the damage trail holds after a hit, then drains at
// one full bar a second, and snaps up on healing; the arcs a frame draws and
// the wedge each one cuts out of the ring's square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "client/effects/items/compact_bars.h"

namespace {

using compact_bars::step_trail;
using compact_bars::Trail;
using compact_bars::ArcImage;

// Checks the arc arithmetic without a renderer. step_trail() is fed a health fraction and a
// millisecond clock and returns the trail's fraction; plan_arcs() turns fractions, poison and time
// into an ordered list of arcs; arc_fan() turns one arc into a centre point followed by rim
// points. The helpers sweep_of() and degrees_of() measure such a fan as angles, so the expected
// values can be written in degrees.
TEST(CompactBarsTrail, LosingFortyPercentHoldsAQuarterSecondThenDrainsOneBarASecond) {
  Trail t;
  std::uint32_t now = 10000;
  EXPECT_FLOAT_EQ(step_trail(t, 1.0f, now), 1.0f) << "the first frame takes the value";
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, now += 16), 1.0f);
  // The hold is counted from the frame that first saw the loss, here 10016.
  const std::uint32_t hit = now;
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, hit + 100), 1.0f);
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, hit + 249), 1.0f);
  // The hold ends at exactly 250 ms. The previous step was at 249, so only 1 ms drains, not the
  // whole time since the hit.
  EXPECT_NEAR(step_trail(t, 0.6f, hit + 250), 1.0f - 0.001f, 1e-4f) << "1 ms since the last frame";
  EXPECT_NEAR(step_trail(t, 0.6f, hit + 450), 1.0f - 0.201f, 1e-4f);
  // Draining on would give 1 - 0.401 = 0.599, which is below the health, so the result stops at
  // 0.6.
  EXPECT_NEAR(step_trail(t, 0.6f, hit + 650), 0.6f, 1e-4f) << "caught up after 400 ms";
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, hit + 900), 0.6f) << "never below the value";
  EXPECT_FLOAT_EQ(step_trail(t, 0.9f, hit + 916), 0.9f) << "healing snaps it";
}

// The angle of a fan point round the centre, in 0..360, clockwise on screen.
float degrees_of(const compact_bars::FanPoint& p, const compact_bars::FanPoint& centre) {
  float d = std::atan2(p.y - centre.y, p.x - centre.x) * 180.0f / 3.14159265f;
  if (d < 0.0f) d += 360.0f;
  return d;
}

struct Sweep {
  float first = 0.0f;
  float last = 0.0f;
  float lowest = std::numeric_limits<float>::max();
  float highest = std::numeric_limits<float>::lowest();
};

// Measures the fan for a square of side 100 centred on (50, 50). Its rim lies 75 from the centre,
// farther than the square's corners at about 70.7, so the circle encloses the square.
Sweep sweep_of(const compact_bars::Arc& arc) {
  constexpr float kSize = 100.0f;
  const auto fan = compact_bars::arc_fan(0.0f, 0.0f, kSize, 132.0f, 132.0f, 50.0f, 50.0f, arc.start_degrees,
                                         arc.direction, arc.from, arc.to);
  Sweep s;
  // Point 0 is the centre and has no angle of its own, so the rim starts at point 1.
  s.first = degrees_of(fan[1], fan[0]);
  s.last = degrees_of(fan.back(), fan[0]);
  for (std::size_t i = 1; i < fan.size(); ++i) {
    const float d = degrees_of(fan[i], fan[0]);
    s.lowest = std::min(s.lowest, d);
    s.highest = std::max(s.highest, d);
    EXPECT_NEAR(std::hypot(fan[i].x - fan[0].x, fan[i].y - fan[0].y), kSize * 0.75f, 1e-3f) << "on the circle";
  }
  return s;
}

TEST(CompactBarsArcs, HitPointsSweepFromTheLeftsLowerEdgeUpwardsByTheirFraction) {
  const struct {
    float hp;
    // The full sweep is 232 - 128 = 104 degrees, so half ends at 128 + 52 = 180 and a quarter at
    // 128 + 26 = 154.
    float last;
  } cases[] = {{1.0f, 232.0f}, {0.5f, 180.0f}, {0.25f, 154.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    // The trail is given the same fraction as the health, which leaves no gap for a trail arc.
    const compact_bars::ArcList list = compact_bars::plan_arcs(c.hp, c.hp, 1.0f, false, 0);
    ASSERT_EQ(list.count, 2u) << "hit points and mana, no trail, no pulse";
    const compact_bars::Arc& hp = list.arcs[0];
    EXPECT_EQ(hp.image, ArcImage::hp);
    EXPECT_EQ(hp.alpha, 255);
    EXPECT_FALSE(hp.additive);
    const Sweep s = sweep_of(hp);
    EXPECT_NEAR(s.first, 128.0f, 0.01f);
    EXPECT_NEAR(s.last, c.last, 0.01f);
    EXPECT_GE(s.lowest, 128.0f - 0.01f);
    EXPECT_LE(s.highest, c.last + 0.01f) << "never past its fraction";
  }
}

TEST(CompactBarsArcs, ManaSweepsTheRightSideUpwardsFromFiftyTwoDegrees) {
  const compact_bars::ArcList list = compact_bars::plan_arcs(1.0f, 1.0f, 1.0f, false, 0);
  ASSERT_EQ(list.count, 2u);
  const compact_bars::Arc& mp = list.arcs[1];
  EXPECT_EQ(mp.image, ArcImage::mp);
  const Sweep s = sweep_of(mp);
  EXPECT_NEAR(s.first, 52.0f, 0.01f);
  // The sweep runs anticlockwise through zero, and degrees_of() turns -52 into 308. Lowest and
  // highest would span nearly the full circle after that wrap, so the side is checked by x
  // instead.
  EXPECT_NEAR(s.last, 360.0f - 52.0f, 0.01f);
  // From 52 down through 0 to -52: nothing on the left half.
  const auto fan = compact_bars::arc_fan(0, 0, 100, 132, 132, 50, 50, mp.start_degrees, mp.direction, mp.from, mp.to);
  for (std::size_t i = 1; i < fan.size(); ++i) EXPECT_GT(fan[i].x, fan[0].x) << i;
}

TEST(CompactBarsArcs, TextureCoordinatesMapTheSquareOntoTheImage) {
  // The square's corner is (10, 20) and its side 66, so the centre (43, 53) is half way along both
  // axes: u = 132 / 2 and v = 264 / 2.
  const auto fan = compact_bars::arc_fan(10.0f, 20.0f, 66.0f, 132.0f, 264.0f, 43.0f, 53.0f, 128.0f, 1, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(fan[0].u, 66.0f) << "the centre of the square is the centre of the image";
  EXPECT_FLOAT_EQ(fan[0].v, 132.0f);
  // The rule holds beyond the picture's edge too: a rim point 49.5 left of the centre has u = 66 -
  // 99 = -33.
  for (const compact_bars::FanPoint& p : fan) {
    EXPECT_NEAR(p.u, (p.x - 10.0f) / 66.0f * 132.0f, 1e-3f);
    EXPECT_NEAR(p.v, (p.y - 20.0f) / 66.0f * 264.0f, 1e-3f);
  }
}

TEST(CompactBarsArcs, EmptyArcsAreLeftOut) {
  // No maximum (or a broken one) gives nothing to fill.
  for (const auto& [value, maximum] : {std::pair{50, 0}, std::pair{50, -10}, std::pair{0, 100}}) {
    EXPECT_EQ(compact_bars::fraction(value, maximum), 0.0f) << value << "/" << maximum;
  }
  // 150 of 100 would be 1.5 and is cut to one; a negative value is cut to zero.
  EXPECT_EQ(compact_bars::fraction(150, 100), 1.0f) << "kept inside the ring";
  EXPECT_EQ(compact_bars::fraction(-5, 100), 0.0f);
  // Zero health is below a quarter, yet it must not add a pulse.
  const compact_bars::ArcList list = compact_bars::plan_arcs(0.0f, 0.0f, 0.0f, false, 0);
  EXPECT_EQ(list.count, 0u) << "an empty hit-point arc, no pulse of nothing and no mana";
}

TEST(CompactBarsArcs, TrailAndPulseFollowTheHitPointArc) {
  // Health 0.6 with the trail still at 1.0. The order is health, trail, mana, and the trail covers
  // just the lost part.
  const compact_bars::ArcList hit = compact_bars::plan_arcs(0.6f, 1.0f, 0.5f, false, 0);
  ASSERT_EQ(hit.count, 3u);
  const compact_bars::Arc& trail = hit.arcs[1];
  EXPECT_EQ(trail.image, ArcImage::hp);
  EXPECT_FLOAT_EQ(trail.from, 0.6f);
  EXPECT_FLOAT_EQ(trail.to, 1.0f);
  EXPECT_EQ(trail.alpha, 140);
  EXPECT_TRUE(trail.additive);
  EXPECT_EQ(hit.arcs[2].image, ArcImage::mp);

  // Below a quarter the arc pulses: sin(now * 0.009) at its peak is full strength.
  const auto peak = static_cast<std::uint32_t>(std::lround(3.14159265 / 2.0 / 0.009));
  // The trail equals the health here, so the second arc is the pulse and not a trail.
  const compact_bars::ArcList low = compact_bars::plan_arcs(0.2f, 0.2f, 0.5f, true, peak);
  ASSERT_EQ(low.count, 3u);
  EXPECT_EQ(low.arcs[0].image, ArcImage::poison) << "poisoned";
  EXPECT_EQ(low.arcs[1].image, ArcImage::poison);
  EXPECT_TRUE(low.arcs[1].additive);
  // 0.6 * 255 = 153; the slack of one allows for the peak falling between milliseconds.
  EXPECT_NEAR(low.arcs[1].alpha, 153, 1) << "0.6 of full";
  EXPECT_EQ(compact_bars::plan_arcs(0.25f, 0.25f, 0.5f, false, peak).count, 2u) << "a quarter does not pulse";
}

}  // namespace
