// The procedural light pillar: how far it reaches and how many lines it draws
// as it rises, stands and fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "client/effects/engine/effect_procedural.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::test::RecordingRenderer;

// Draws the pillar into a recording renderer and checks the recorded lines for count, colour,
// alpha and reach at chosen values of t. Every test starts with an empty renderer, but within one
// test the lines of successive draws pile up. A test that draws again therefore relies on the list
// still being empty, or clears it first.
struct Lines {
  int vertical = 0;
  int horizontal = 0;
};

Lines classify(const RecordingRenderer& renderer) {
  Lines lines;
  for (const auto& line : renderer.single_lines) {
    // The two tests are independent: a zero-length line would count as both kinds, a slanted one
    // as neither.
    if (line.x1 == line.x2) ++lines.vertical;
    if (line.y1 == line.y2) ++lines.horizontal;
  }
  return lines;
}

class LightPillar : public ::testing::Test {
 protected:
  RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
};

TEST_F(LightPillar, NothingAtTheStartAndAfterTheFade) {
  for (float t : {0.0f, 1.0f, 1.5f}) {
    draw_light_pillar(&renderer, 400, 300, t);
    EXPECT_TRUE(renderer.single_lines.empty()) << t;
  }
}

TEST_F(LightPillar, AtFullRiseItReachesAboveTheTopOfTheScreen) {
  draw_light_pillar(&renderer, 400, 300, 0.3f);
  const Lines lines = classify(renderer);
  // Outer glow j = -38..38 and core j = -15..15 keep a visible alpha; the
  // base glow spans i = -11..11.
  EXPECT_EQ(lines.vertical, 77 + 31);
  EXPECT_EQ(lines.horizontal, 23);
  ASSERT_EQ(renderer.single_lines.size(), 131u);

  int brightest_core = 0;
  for (const auto& line : renderer.single_lines) {
    EXPECT_TRUE(line.additive);
    EXPECT_EQ(line.color.r, 200);
    EXPECT_EQ(line.color.g, 168);
    EXPECT_EQ(line.color.b, 55);
    if (line.x1 == line.x2) {
      EXPECT_EQ(line.y1, -6);
      EXPECT_EQ(line.y2, 300);
      EXPECT_LE(std::abs(line.x1 - 400), 38);
      // Glow and core both draw a line at x = 400, so the larger alpha is the core's.
      if (line.x1 == 400) brightest_core = std::max<int>(brightest_core, line.color.a);
    } else {
      EXPECT_GE(line.y1, 300 - 11);
      EXPECT_LE(line.y1, 300 + 11);
      EXPECT_EQ(line.x1 + line.x2, 800);  // centred on x
      if (line.y1 == 300) {
        EXPECT_EQ(line.x1, 400 - 34);
        EXPECT_EQ(line.color.a, 33);
      }
    }
  }
  // 0.14 × 255 is 35.7, which is cut to 35, not rounded to 36.
  EXPECT_EQ(brightest_core, 35);  // 0.14 × 255
}

TEST_F(LightPillar, RisesWithACubicEaseOut) {
  // t = 0.15: e = 0.5, so the pillar covers 1 − 0.125 of the way up.
  draw_light_pillar(&renderer, 400, 394, 0.15f);
  ASSERT_FALSE(renderer.single_lines.empty());
  // The full height runs from y = 394 to -6, so 400 pixels, and 0.875 of that is 350.
  EXPECT_EQ(renderer.single_lines.front().y1, 394 - 350);
}

TEST_F(LightPillar, GroundPointAboveTheScreenDrawsNothing) {
  draw_light_pillar(&renderer, 400, -6, 0.3f);
  draw_light_pillar(&renderer, 400, INT_MIN, 0.3f);
  EXPECT_TRUE(renderer.single_lines.empty());
  // One pixel below the limit of -6 there is height to draw again.
  draw_light_pillar(&renderer, 400, -5, 0.3f);
  EXPECT_FALSE(renderer.single_lines.empty());
  draw_light_pillar(nullptr, 400, 300, 0.3f);
}

TEST_F(LightPillar, EdgesOfTheI32RangeStayInRange) {
  draw_light_pillar(&renderer, INT_MAX, INT_MAX, 0.3f);
  ASSERT_EQ(renderer.single_lines.size(), 131u);
  for (const auto& line : renderer.single_lines) {
    EXPECT_LE(line.y1, line.y2);
    // A sum that wrapped past INT_MAX would turn negative and fail here.
    EXPECT_GE(line.x1, INT_MAX - 45);
  }
  // Without this the count below would include the first draw's 131 lines.
  renderer.single_lines.clear();
  draw_light_pillar(&renderer, INT_MIN, 300, 0.3f);
  ASSERT_EQ(renderer.single_lines.size(), 131u);
  for (const auto& line : renderer.single_lines) EXPECT_LE(line.x1, INT_MIN + 45);
}

}  // namespace
