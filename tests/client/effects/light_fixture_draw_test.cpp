// The light fixture drawing's pure parts: the generated glow pixels, the
// particle tables, the textured quads and the fire models' four lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/effects/light_batches.h"
#include "client/effects/light_fixture_draw.h"
#include "client/effects/light_particle_tables.h"
#include "client/effects/lighting/mix32.h"
#include "client/effects/torch_sprites.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The unit value of the 32-bit mixer, written out apart from the code.
double unit_of(std::uint32_t v) { return static_cast<double>(mix32(v) & 0xFFFFFFu) / 16777216.0; }
// Taking off the floor gives a fraction from 0 up to 1 even for a negative product: -0.25 becomes
// 0.75. The large factor also magnifies rounding: an error of 1e-7 in the sine grows to about
// 0.004, so the tight tolerances below hold only if the tables compute in double as well.
double sine_unit(double v) {
  const double x = std::sin(127.1 * v + 311.7) * 43758.5453;
  return x - std::floor(x);
}

// Pixels are four bytes each, row by row, with alpha last: (1, 0) is byte 7 and (0, 1) is byte
// 259. There is no range check, so x and y must stay within 0 to 63.
int alpha_at(const std::vector<std::uint8_t>& pixels, int x, int y) {
  return pixels[(static_cast<std::size_t>(y) * kTorchGlowSize + x) * 4 + 3];
}

// The middle lies between pixels 31 and 32, so the four pixels around it must share one alpha, as
// must the two in the middle of each side. Those side pixels are about 31.5 from the middle and
// keep a trace of alpha; the corners, about 44.5 away, have none.
TEST(TorchGlowPixels, CentreEdgeAndCornerAlphasOfBothGlows) {
  struct Case {
    double knee;
    int centre;
    int edge;
  };
  for (const Case c : {Case{0.35, 244, 2}, Case{0.45, 248, 3}}) {
    SCOPED_TRACE(c.knee);
    const std::vector<std::uint8_t> pixels = torch_glow_pixels(c.knee);
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    for (int y : {31, 32}) {
      for (int x : {31, 32}) EXPECT_EQ(alpha_at(pixels, x, y), c.centre);
    }
    for (int m : {31, 32}) {
      EXPECT_EQ(alpha_at(pixels, 0, m), c.edge);
      EXPECT_EQ(alpha_at(pixels, 63, m), c.edge);
      EXPECT_EQ(alpha_at(pixels, m, 0), c.edge);
      EXPECT_EQ(alpha_at(pixels, m, 63), c.edge);
    }
    for (int x : {0, 63}) {
      for (int y : {0, 63}) EXPECT_EQ(alpha_at(pixels, x, y), 0);
    }
    // White everywhere; the alpha never rises away from the centre.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      ASSERT_EQ(pixels[i], 255);
      ASSERT_EQ(pixels[i + 1], 255);
      ASSERT_EQ(pixels[i + 2], 255);
    }
    for (int x = 32; x < 63; ++x) EXPECT_GE(alpha_at(pixels, x, 32), alpha_at(pixels, x + 1, 32));
  }
}

// Entry k draws on three neighbouring seeds around m = 6 + 11k: speed from m - 1, then the two
// reaches from m and m + 1. Entry 0 uses 5, 6 and 7; entry 6 uses 71, 72 and 73.
TEST(LightParticleTables, MothEntriesFollowTheMixer) {
  const auto& table = moth_table();
  for (std::uint32_t k : {0u, 6u}) {
    SCOPED_TRACE(k);
    const std::uint32_t m = 6 + 11 * k;
    EXPECT_NEAR(table[k].speed, 2.2 + 2.5 * unit_of(m - 1), 1e-5);
    EXPECT_NEAR(table[k].reach_x, unit_of(m), 1e-6);
    EXPECT_NEAR(table[k].reach_y, unit_of(m + 1), 1e-6);
  }
  for (const MothParams& moth : table) {
    EXPECT_GE(moth.speed, 2.2f);
    // The unit value stays below 1, so 2.2 + 2.5 = 4.7 is never reached.
    EXPECT_LT(moth.speed, 4.7f);
  }
}

// Checks the ranges shared by all particle kinds: the period runs from base to base + spread, the
// phase starts within one period, and the offset is centred on zero.
void expect_timing(const ParticleTiming& p, double base, double spread) {
  EXPECT_GE(p.period, base);
  EXPECT_LE(p.period, base + spread);
  EXPECT_GE(p.phase, 0.0f);
  EXPECT_LT(p.phase, p.period);
  EXPECT_GE(p.offset, -0.5f);
  EXPECT_LT(p.offset, 0.5f);
}

TEST(LightParticleTables, WallLampEntriesCoverEveryRowByItsNumber) {
  const std::vector<WallLampParticles> table = build_wall_lamp_particle_table();
  for (const WallLampRow& row : wall_lamp_rows()) {
    // Row numbers are used directly as indices, so the table must reach past the highest one, not
    // merely have as many entries as there are rows.
    ASSERT_LT(static_cast<std::size_t>(row.row), table.size());
  }
  for (const WallLampParticles& lamp : table) {
    for (const ParticleTiming& p : lamp.smoke) expect_timing(p, 2.4, 1.4);
    for (const ParticleTiming& p : lamp.sparks) expect_timing(p, 0.9, 0.9);
  }
  // Row 0's first puff (a = 2) and row 2's last spark (b = 402 + 1954 + 117).
  const ParticleTiming& puff = table[0].smoke[0];
  // Period, phase and offset take the seeds a - 1, a and a + 1, here 1, 2 and 3. The phase is a
  // share of the period, so it scales with it.
  const double puff_period = 2.4 + 1.4 * unit_of(1);
  EXPECT_NEAR(puff.period, puff_period, 1e-5);
  EXPECT_NEAR(puff.phase, unit_of(2) * puff_period, 1e-5);
  EXPECT_NEAR(puff.offset, unit_of(3) - 0.5, 1e-6);
  const ParticleTiming& spark = table[2].sparks[9];
  // The sum b is 2473, hence seeds 2472 to 2474. Its parts fit 2 x 977 for the row and 9 x 13 for
  // the spark.
  const double spark_period = 0.9 + 0.9 * unit_of(2472);
  EXPECT_NEAR(spark.period, spark_period, 1e-5);
  EXPECT_NEAR(spark.phase, unit_of(2473) * spark_period, 1e-5);
  EXPECT_NEAR(spark.offset, unit_of(2474) - 0.5, 1e-6);
}

// Same seed pattern as the wall lamps, v - 1 for the period, v for the phase and v + 1 for the
// offset, but hashed with the sine. Embers take a drift from v + 2 as well, stretched to run from
// -1 to 1.
TEST(LightParticleTables, FireEntriesFollowTheSineHash) {
  const FireParticles fire = build_fire_particle_table();
  for (const ParticleTiming& p : fire.smoke) expect_timing(p, 2.4, 1.4);
  for (const ParticleTiming& p : fire.sparks) expect_timing(p, 0.9, 0.9);
  for (const ParticleTiming& p : fire.embers) expect_timing(p, 2.2, 1.8);
  for (float d : fire.drift) {
    EXPECT_GE(d, -1.0f);
    EXPECT_LE(d, 1.0f);
  }
  const double smoke_period = 2.4 + 1.4 * sine_unit(1.0);
  EXPECT_NEAR(fire.smoke[0].period, smoke_period, 1e-5);
  EXPECT_NEAR(fire.smoke[0].phase, sine_unit(2.0) * smoke_period, 1e-5);
  EXPECT_NEAR(fire.smoke[0].offset, sine_unit(3.0) - 0.5, 1e-6);
  // Spark 5 (v = 437) and ember 39 (v = 1331).
  EXPECT_NEAR(fire.sparks[5].period, 0.9 + 0.9 * sine_unit(436.0), 1e-5);
  EXPECT_NEAR(fire.sparks[5].offset, sine_unit(438.0) - 0.5, 1e-6);
  EXPECT_NEAR(fire.embers[39].period, 2.2 + 1.8 * sine_unit(1330.0), 1e-5);
  EXPECT_NEAR(fire.drift[39], 2.0 * (sine_unit(1333.0) - 0.5), 1e-6);
}

TEST(LightFixtureQuads, TwoTrianglesWithMatchingTextureCorners) {
  // Starts with one vertex to show that the quad is added after what is there: 1 + 6 = 7.
  std::vector<sf::Vertex> list(1);
  const sf::Color colour(1, 2, 3, 4);
  append_textured_quad(list, 10, 20, 30, 50, colour, 1, 2, 15, 31);
  ASSERT_EQ(list.size(), 7u);
  // The triangles share the diagonal from top left to bottom right, so those two corners appear
  // twice.
  const float expected[6][4] = {{10, 20, 1, 2},  {30, 20, 15, 2}, {30, 50, 15, 31},
                                {10, 20, 1, 2},  {30, 50, 15, 31}, {10, 50, 1, 31}};
  for (int i = 0; i < 6; ++i) {
    const sf::Vertex& v = list[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(v.position, sf::Vector2f(expected[i][0], expected[i][1])) << i;
    EXPECT_EQ(v.texCoords, sf::Vector2f(expected[i][2], expected[i][3])) << i;
    EXPECT_EQ(v.color, colour) << i;
  }
}

// The negative cases fit cutting towards zero before wrapping: -0.5 becomes 0, while -1 and -17
// both land on 15. 1e7 is a multiple of 16, so adding 3 gives frame 3. NaN and infinity fall back
// to frame 0.
TEST(LightFixtureQuads, FlameFrameWrapsAtSixteenAndStaysNonNegative) {
  struct Case {
    double step;
    int frame;
  };
  for (const Case c : {Case{0.0, 0}, Case{15.99, 15}, Case{16.0, 0}, Case{18.2, 2},
                       Case{-0.5, 0}, Case{-1.0, 15}, Case{-17.0, 15}, Case{1e7 + 3.0, 3},
                       Case{std::nan(""), 0}, Case{INFINITY, 0}}) {
    EXPECT_EQ(flame_frame(c.step), c.frame) << c.step;
  }
}

// Fixes the fields that the expected numbers rest on, so that changing them in the shared table
// does not upset these tests.
FireModelKind test_kind() {
  FireModelKind kind = fire_model_kinds()[0];
  kind.flame_height = 51.3f;
  kind.ring_radius = 0.0f;
  kind.smoke = 1.0f;
  kind.glow = 1.0f;
  kind.sparks = 10;
  kind.embers = 12;
  kind.frames_per_second = 16.0f;
  return kind;
}

// Keeps the address of kind, so pass a named object that outlives the entry; a temporary would
// leave the pointer dangling.
FireModelEntry test_fire(const FireModelKind& kind) {
  FireModelEntry fire;
  fire.kind = &kind;
  fire.x = 400.0f;
  fire.y = 300.0f;
  fire.scale = 1.0f;
  fire.depth = -1.0f;
  fire.phase = 0.0f;
  fire.flame_count = 2;
  fire.flames[0] = FlameEntry{400.0f, 300.0f, -1.0f, 1.0f, 0};
  fire.flames[1] = FlameEntry{410.0f, 300.0f, -1.0f, 0.5f, 1};
  return fire;
}

TEST(LightFixtureQuads, FireFlamesPickTheirFrameAndSpanTheirHeight) {
  const FireModelKind kind = test_kind();
  FireQuads quads;
  build_fire_quads(test_fire(kind), 1.0f, 0.5f, quads);
  const auto& flames = quads.lists[1];
  ASSERT_EQ(flames.size(), 12u);
  const double x = 1.0;
  // The flicker scales width and height together, by at most 6 percent either way.
  const double w = 1.0 + 0.06 * std::sin(9.0 * x) * std::sin(13.7 * x + 1.3);
  // Flame 0: floor(16) → frame 0; flame 1: floor(16 + 5) → frame 5.
  EXPECT_FLOAT_EQ(flames[0].texCoords.x, 1.0f);
  EXPECT_FLOAT_EQ(flames[1].texCoords.x, 15.0f);
  EXPECT_FLOAT_EQ(flames[2].texCoords.y, 31.0f);
  // Frame 5 starts at 5 x 15 + 1 = 76.
  EXPECT_FLOAT_EQ(flames[6].texCoords.x, 76.0f);
  const double sway = 1.2 * std::sin(5.4 * x);
  // The quad keeps the 14 to 30 shape of a frame: a height of 51.3 gives a width of 23.94 before
  // the flicker. The sway moves both sides alike, and the foot stays at y = 300.
  const double half = 14.0 * 51.3 / 30.0 * w * 0.5;
  EXPECT_NEAR(flames[0].position.x, 400.0 - half + sway, 1e-3);
  EXPECT_NEAR(flames[1].position.x, 400.0 + half + sway, 1e-3);
  EXPECT_NEAR(flames[0].position.y, 300.0 - 51.3 * w, 1e-3);
  EXPECT_FLOAT_EQ(flames[2].position.y, 300.0f);
  // Level 0.5 gives 127.5, cut to 127.
  EXPECT_EQ(flames[0].color, sf::Color(255, 255, 255, 127));
  // Ten sparks at most, twelve embers (never skipped), glow with the smoke.
  EXPECT_LE(quads.lists[2].size(), 60u);
  EXPECT_EQ(quads.lists[3].size(), 72u);
  // Six vertices a quad: at least the glow, at most eight puffs and the glow, 9 x 6 = 54.
  EXPECT_GE(quads.lists[0].size(), 6u);
  EXPECT_LE(quads.lists[0].size(), 54u);
}

TEST(LightFixtureQuads, FireCountsAreCappedAndBadEntriesDrawNothing) {
  FireModelKind kind = test_kind();
  kind.smoke = 50.0f;
  kind.sparks = 100000;
  kind.embers = 100000;
  FireModelEntry fire = test_fire(kind);
  fire.flame_count = 99;
  // Every slot gets a valid flame, so a count of 99 is limited by the cap of seven and not by bad
  // values.
  for (auto& f : fire.flames) f = FlameEntry{400.0f, 300.0f, -1.0f, 1.0f, 3};
  FireQuads quads;
  build_fire_quads(fire, 2.0f, 1.0f, quads);
  EXPECT_LE(quads.lists[0].size(), 9u * 6u);  // eight puffs and the glow
  EXPECT_EQ(quads.lists[1].size(), 7u * 6u);
  EXPECT_LE(quads.lists[2].size(), 40u * 6u);
  EXPECT_EQ(quads.lists[3].size(), 40u * 6u);

  // fire points at kind, so these changes reach it without building a new entry.
  kind.sparks = -5;
  kind.embers = -5;
  kind.smoke = -1.0f;
  fire.flame_count = -3;
  // quads still holds the previous fire, so the empty lists also prove that each build starts by
  // clearing them.
  build_fire_quads(fire, 2.0f, 1.0f, quads);
  EXPECT_TRUE(quads.lists[1].empty());
  EXPECT_TRUE(quads.lists[2].empty());
  EXPECT_TRUE(quads.lists[3].empty());

  // A flame with a broken value is left out, the others stay.
  kind = test_kind();
  fire = test_fire(kind);
  fire.flames[1].brightness = kNaN;
  build_fire_quads(fire, 2.0f, 1.0f, quads);
  EXPECT_EQ(quads.lists[1].size(), 6u);

  struct Bad {
    const char* what;
    // Each case spoils one of the entry, the clock or the level, through references, and leaves
    // the rest sound.
    void (*spoil)(FireModelEntry&, float&, float&);
  };
  // 0.004 shows that a level just above zero already counts as dark.
  const Bad bad[] = {
      {"no kind", [](FireModelEntry& f, float&, float&) { f.kind = nullptr; }},
      {"x", [](FireModelEntry& f, float&, float&) { f.x = kNaN; }},
      {"y", [](FireModelEntry& f, float&, float&) { f.y = INFINITY; }},
      {"scale", [](FireModelEntry& f, float&, float&) { f.scale = kNaN; }},
      {"phase", [](FireModelEntry& f, float&, float&) { f.phase = -INFINITY; }},
      {"clock", [](FireModelEntry&, float& h, float&) { h = kNaN; }},
      {"dark level", [](FireModelEntry&, float&, float& level) { level = 0.004f; }},
      {"broken level", [](FireModelEntry&, float&, float& level) { level = kNaN; }},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    FireModelEntry spoilt = test_fire(kind);
    float h = 2.0f;
    float level = 1.0f;
    b.spoil(spoilt, h, level);
    // The lists hold the last good fire when the first case runs, so a rejected entry must still
    // clear all four.
    build_fire_quads(spoilt, h, level, quads);
    for (const auto& list : quads.lists) EXPECT_TRUE(list.empty());
  }
}

}  // namespace
