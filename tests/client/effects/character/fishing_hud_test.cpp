// The fishing display's rules: the ring and text of each phase, its colours,
// the ring's triangles, the result text and the click test of the bobber.
#include <gtest/gtest.h>

#include <SFML/Graphics/VertexArray.hpp>

#include <cmath>
#include <string>

#include "client/base/static_reset.h"
#include "client/effects/character/fishing_hud.h"
#include "client/effects/character/fishing_hud_layout.h"
#include "client/effects/character/fishing_state.h"

namespace {

using qm::shared::render::RgbaColor;

// Checks the arithmetic behind the fishing display without a window. hud_for and result_for turn a
// phase number and times in milliseconds into plain views, and draw_ring turns a fraction into
// triangles, so their results are compared as values. Those calls get the flag and the chance as
// arguments. The catch chance, the active flag and the bobber's anchor are process-wide instead:
// setters change them and hit_bobber_at reads them, so the order of calls matters in the tests
// that use them.
bool same(const RgbaColor& a, const RgbaColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::string str(const RgbaColor& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// GoogleTest builds a new fixture for each test, so these resets give it a cleared flag, chance
// and anchor whatever ran before, and leave none behind for the next suite.
class FishingDisplay : public ::testing::Test {
 protected:
  FishingDisplay() { qm::shared::reset_process_statics(); }
  ~FishingDisplay() override { qm::shared::reset_process_statics(); }
};

TEST_F(FishingDisplay, TheCastFillsAndCountsDownEvenWithoutADuration) {
  struct Case {
    std::uint32_t elapsed;
    std::uint32_t duration;
    float fill;
    const char* text;
  };
  // The fill is elapsed over duration: 1500 of 3000 ms gives 0.5 with 1.5 s left. Past the end it
  // stays at 1 and 0.0 s. A duration of 0 counts as finished, so there is no division by zero.
  const Case cases[] = {
      {1, 0, 1.0f, "Fishing... 0.0s"},       {500, 0, 1.0f, "Fishing... 0.0s"},
      {0, 3000, 0.0f, "Fishing... 3.0s"},    {1500, 3000, 0.5f, "Fishing... 1.5s"},
      {4000, 3000, 1.0f, "Fishing... 0.0s"},
  };
  for (const Case& c : cases) {
    // The active flag is passed as false, and the ring is expected all the same.
    const fishing::hud_view v = fishing::hud_for(1, c.elapsed, c.duration, 0, 0, false, 50);
    EXPECT_TRUE(v.ring) << c.elapsed;
    EXPECT_FLOAT_EQ(v.fill, c.fill) << c.elapsed;
    EXPECT_TRUE(same(v.fill_colour, {74, 144, 224, 255}));
    EXPECT_EQ(v.text, c.text);
    EXPECT_FALSE(v.marker);
  }
}

TEST_F(FishingDisplay, ABiteCountsDownInItsTierColourOrShowsTheChance) {
  const fishing::hud_view click = fishing::hud_for(2, 500, 2000, 2, 0, true, 40);
  EXPECT_TRUE(click.ring);
  // A bite drains where a cast fills: 1 - 500 / 2000 = 0.75. Once the time is over the fill stops
  // at 0 and does not go negative.
  EXPECT_FLOAT_EQ(click.fill, 0.75f);
  EXPECT_TRUE(same(click.fill_colour, {74, 144, 224, 255}));
  EXPECT_EQ(click.text, "Click!");
  EXPECT_FLOAT_EQ(fishing::hud_for(2, 5000, 2000, 2, 0, true, 40).fill, 0.0f) << "an empty ring once over";

  const fishing::hud_view chance = fishing::hud_for(2, 500, 0, 2, 0, true, 40);
  EXPECT_EQ(chance.text, "40%") << "no duration: the chance instead of Click!";
  EXPECT_FLOAT_EQ(chance.fill, 0.4f);
  // A phase that is neither the cast nor the bite shows the chance even though a duration is
  // given.
  EXPECT_EQ(fishing::hud_for(7, 0, 100, 0, 0, true, 63).text, "63%");

  const fishing::hud_view idle = fishing::hud_for(2, 500, 2000, 2, 0, false, 40);
  EXPECT_FALSE(idle.ring) << "flag clear: nothing";
  EXPECT_TRUE(idle.text.empty());
  EXPECT_FALSE(idle.marker);
}

TEST_F(FishingDisplay, TheMarkerBlinksEvery300MsDuringABite) {
  // The blink follows the clock, not the time since the bite. now / 300 is 0 for 299, 1 for 300 to
  // 599 and 2 for 600, and the marker shows on the even values. Phase 3 never shows it at these
  // times.
  const std::pair<std::uint32_t, bool> cases[] = {{0, true}, {299, true}, {300, false}, {599, false}, {600, true}};
  for (const auto& [now, shown] : cases) {
    EXPECT_EQ(fishing::hud_for(2, 0, 1000, 0, now, true, 1).marker, shown) << now;
    EXPECT_FALSE(fishing::hud_for(3, 0, 1000, 0, now, true, 1).marker) << now;
  }
}

TEST_F(FishingDisplay, ChanceColoursRunFromRedThroughYellowToGreen) {
  struct Case {
    int chance;
    RgbaColor colour;
  };
  // Up to 50 the green climbs by 3.2 a point from 60, so 25 gives 60 + 80 = 140 and 1 gives 63.
  // Above 50 the green stays at 220 and the red falls, down to 83 at 99.
  const Case cases[] = {
      {50, {220, 220, 60, 255}}, {25, {220, 140, 60, 255}}, {99, {83, 220, 60, 255}}, {1, {220, 63, 60, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same(fishing::chance_colour(c.chance), c.colour))
        << c.chance << ": " << str(fishing::chance_colour(c.chance));
  }
}

TEST_F(FishingDisplay, TiersAboveFourTakeTheLastColour) {
  struct Case {
    int tier;
    RgbaColor colour;
  };
  // Tiers outside 0 to 4 take the nearest end: 7 and 255 get the colour of tier 4, -3 that of tier
  // 0.
  const Case cases[] = {
      {0, {235, 235, 235, 255}}, {1, {110, 220, 110, 255}}, {2, {74, 144, 224, 255}},
      {3, {238, 95, 182, 255}},  {4, {255, 185, 59, 255}},  {7, {255, 185, 59, 255}},
      {255, {255, 185, 59, 255}}, {-3, {235, 235, 235, 255}},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(fishing::tier_colour(c.tier), c.colour)) << c.tier;
}

TEST_F(FishingDisplay, ActivationShowsOnePercentUntilTheNextChance) {
  fishing::set_catch_chance(80);
  EXPECT_EQ(fishing::catch_chance(), 80);
  // Activation overwrites the 80 set before it, so a chance meant for the new catch has to be set
  // afterwards. The setter keeps values within 1 to 99, as the 0 and the 250 below show.
  fishing::set_active(true);
  EXPECT_EQ(fishing::catch_chance(), 1);
  fishing::set_active(false);
  EXPECT_EQ(fishing::catch_chance(), 1) << "a stop keeps the chance";
  fishing::set_catch_chance(0);
  EXPECT_EQ(fishing::catch_chance(), 1);
  fishing::set_catch_chance(250);
  EXPECT_EQ(fishing::catch_chance(), 99);
}

TEST_F(FishingDisplay, TheResultRisesAndFadesOverItsLastStretch) {
  struct Case {
    int state;
    std::uint32_t elapsed;
    const char* text;
    RgbaColor colour;
    int rise;
  };
  // The text rises 12 pixels over 1600 ms, cut to whole pixels: 1120 ms gives 8.4, so 8. Alpha
  // stays at 255 until 1120 ms and then falls to 0 over the last 480: at 1360 ms half is left,
  // 127. Later times keep the end values. Phase 9 reads as a failure, like 4.
  const Case cases[] = {
      {3, 0, "Success!", {110, 211, 110, 255}, 0},
      {3, 1120, "Success!", {110, 211, 110, 255}, 8},
      {3, 1360, "Success!", {110, 211, 110, 127}, 10},
      {3, 1600, "Success!", {110, 211, 110, 0}, 12},
      {3, 60000, "Success!", {110, 211, 110, 0}, 12},
      {4, 800, "Try again", {230, 70, 70, 255}, 6},
      {9, 1600, "Try again", {230, 70, 70, 0}, 12},
  };
  for (const Case& c : cases) {
    const fishing::result_view r = fishing::result_for(c.state, c.elapsed);
    EXPECT_STREQ(r.text, c.text) << c.elapsed;
    EXPECT_TRUE(same(r.colour, c.colour)) << c.elapsed << ": " << str(r.colour);
    EXPECT_EQ(r.rise, c.rise) << c.elapsed;
  }
}

TEST_F(FishingDisplay, RingsAreSegmentsOfTwoTrianglesFromTheTopClockwise) {
  struct Case {
    float fraction;
    std::size_t segments;
  };
  // A full ring has 48 segments and a half has 24. A sliver such as 0.01 would come to less than
  // one segment and is raised to 4, so it stays visible. Fractions of 0 or less draw nothing, and
  // those above 1 stop at 48.
  const Case cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.01f, 4}, {0.5f, 24}, {1.0f, 48}, {1000.0f, 48}};
  for (const Case& c : cases) {
    sf::VertexArray v;
    fishing::draw_ring(v, 100.0f, 50.0f, 11.0f, 3.0f, c.fraction, sf::Color::Red);
    EXPECT_EQ(v.getVertexCount(), c.segments * 6) << c.fraction;
  }
  sf::VertexArray v;
  fishing::draw_ring(v, 100.0f, 50.0f, 11.0f, 3.0f, 0.25f, sf::Color(1, 2, 3, 4));
  ASSERT_EQ(v.getVertexCount(), 12u * 6);
  EXPECT_NEAR(v[0].position.x, 100.0f, 1e-4f) << "starts at the top, inner radius";
  // Radius 11 with a thickness of 3 puts the edges 1.5 to either side, at 9.5 and 12.5.
  EXPECT_NEAR(v[0].position.y, 50.0f - 9.5f, 1e-4f);
  EXPECT_NEAR(v[1].position.y, 50.0f - 12.5f, 1e-4f) << "then the outer radius";
  EXPECT_GT(v[2].position.x, 100.0f) << "clockwise on screen: to the right first";
  const sf::Vertex& last = v[v.getVertexCount() - 1];
  EXPECT_NEAR(last.position.x, 109.5f, 1e-3f) << "a quarter ends at three o'clock";
  EXPECT_NEAR(last.position.y, 50.0f, 1e-3f);
  for (std::size_t i = 0; i < v.getVertexCount(); ++i) {
    EXPECT_EQ(v[i].color, sf::Color(1, 2, 3, 4));
    EXPECT_EQ(v[i].texCoords, sf::Vector2f(0.0f, 0.0f));
  }
}

TEST_F(FishingDisplay, OnlyAClickInTheBoxOverAFreshBobberHits) {
  fishing::set_active(true);
  EXPECT_FALSE(fishing::hit_bobber_at(300, 200, 1000)) << "no bobber drawn yet";
  fishing::set_bobber_anchor(300, 200, 1000);
  struct Case {
    int x;
    int y;
    std::uint32_t now;
    bool hit;
  };
  // The box reaches 12 pixels each way from (300, 196), four above the anchor, since the bobber
  // stands on its point. A draw counts for 250 ms, both ends included. A clock before the draw
  // misses: 999 - 1000 as unsigned 32 bits is 4294967295. The two extreme coordinates check that
  // the distance does not overflow; INT_MIN - 300 does not fit an int.
  const Case cases[] = {
      {300, 196, 1000, true}, {312, 196, 1000, true}, {288, 184, 1000, true}, {300, 208, 1000, true},
      {313, 196, 1000, false}, {287, 196, 1000, false}, {300, 183, 1000, false}, {300, 209, 1000, false},
      {300, 196, 1250, true}, {300, 196, 1251, false}, {300, 196, 999, false},
      {-2147483647 - 1, 196, 1000, false}, {300, 2147483647, 1000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fishing::hit_bobber_at(c.x, c.y, c.now), c.hit) << c.x << "," << c.y << " at " << c.now;
  // The anchor is as fresh as in the first case, so the cleared flag alone decides here.
  fishing::set_active(false);
  EXPECT_FALSE(fishing::hit_bobber_at(300, 196, 1000)) << "flag clear: nothing hits";
}

}  // namespace
