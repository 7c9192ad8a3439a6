// The Viderid's fog layers without a screen: the spawners with scripted
// draws, and the arrays one layer builds (band cuts, cells, tints, mirror).
#include "client/effects/sprite_fx/viderid_fog.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Vertex.hpp>
#include <cmath>
#include <vector>

#include "tests/support/rand_script.h"

namespace {

namespace vfx = qm::client::viderid_fx;

// The top value a scripted draw takes in these tests, so a script of 0 and kMax entries puts each
// scaled draw at one end of its range.
constexpr int kMax = 32767;
// The sheet is 8 columns by 8 rows, so a cell's column is cell % 8 and its row cell / 8: cell 9
// starts at texel (32, 64), and 63 is the last cell.
const sf::Vector2u kSheet(256, 512);  // cells of 32 x 64

// Only the two rectangles are filled in, as the array builder works from coordinates and needs no
// texture here. They differ in place and size, so a quad that took the wrong frame would show in
// its texture coordinates.
vfx::BossAuraFrames frames() {
  vfx::BossAuraFrames f;
  f.glow = sf::FloatRect(100, 0, 50, 50);
  f.spark = sf::FloatRect(20, 30, 10, 8);
  return f;
}

// With life fixed at 2, an age of 1 is half-way and an age of 2 is the end. Velocity and mirror
// keep the type's defaults, and a test that needs them sets them afterwards.
vfx::FogParticle puff(float y, float first_cell, std::uint8_t front, float age = 0.0f) {
  vfx::FogParticle p;
  p.x = 0.0f;
  p.y = y;
  p.age = age;
  p.life = 2.0f;
  p.size = 100.0f;
  p.first_cell = first_cell;
  p.cell_speed = 1.0f;
  p.front = front;
  return p;
}

// The top-left texture corner of each quad of a plain (uncut) array.
struct Corner {
  float u, v;
};
// Holds only while each quad has exactly six vertices, with vertex 0 at the top left. A quad cut
// by a band takes twelve, which would shift the index of each quad after it.
Corner first_corner(const sf::VertexArray& a, std::size_t quad) {
  return {a[quad * 6].texCoords.x, a[quad * 6].texCoords.y};
}

TEST(VideridFogCells, ABandCutsTheQuadIntoStripsThatFadeInFromItsTop) {
  // Alpha is zero at the first height and reaches the colour's own alpha at the second, 40 pixels
  // further down.
  const vfx::FogBand band{100.0f, 140.0f};
  const sf::Color colour(92, 56, 49, 200);

  // Entirely above the band's top: nothing.
  sf::VertexArray above(sf::Triangles);
  // The quad's bottom edge, 0 + 100, lands exactly on the band's top, so this also checks that
  // touching the band adds no empty strip.
  vfx::append_cell_quad(above, kSheet, 0, 50.0f, 0.0f, 100.0f, 0.5f, 0.0f, false, colour, &band);
  EXPECT_EQ(above.getVertexCount(), 0u);

  // From 80 to 180: the part over 100 is clear and skipped, 100..140 ramps in,
  // 140..180 is whole.
  sf::VertexArray straddling(sf::Triangles);
  vfx::append_cell_quad(straddling, kSheet, 9, 50.0f, 80.0f, 100.0f, 0.5f, 0.0f, false, colour, &band);
  // Two strips of six vertices each: 0 to 5 cover 100..140 and 6 to 11 cover 140..180.
  ASSERT_EQ(straddling.getVertexCount(), 12u);
  // One expected vertex. Vertices 2 and 6 sit on either side of the cut at 140 and must agree in
  // height, texture row and alpha, or a seam would show there. At that cut v is 64 + 60 / 100 * 64
  // = 102.4.
  struct Row {
    std::size_t vertex;
    float y, v;
    std::uint8_t alpha;
  };
  // Cell 9: column 1, row 1; v = 64 + (cut - 80) / 100 * 64.
  for (const Row& r :
       {Row{0, 100, 76.8f, 0}, Row{1, 100, 76.8f, 0}, Row{2, 140, 102.4f, 200}, Row{3, 100, 76.8f, 0},
        Row{4, 140, 102.4f, 200}, Row{5, 140, 102.4f, 200}, Row{6, 140, 102.4f, 200}, Row{8, 180, 128.0f, 200}}) {
    const sf::Vertex& v = straddling[r.vertex];
    EXPECT_FLOAT_EQ(v.position.y, r.y) << r.vertex;
    EXPECT_NEAR(v.texCoords.y, r.v, 1e-3) << r.vertex;
    EXPECT_EQ(v.color.a, r.alpha) << r.vertex;
    // The fade is carried by alpha alone; the colour channels stay as passed in.
    EXPECT_EQ(v.color.r, 92);
  }
  // The cut is vertical only: a strip keeps the full width of the quad and the cell's full 32
  // texels, 32 to 64.
  EXPECT_FLOAT_EQ(straddling[0].position.x, 0.0f);
  EXPECT_FLOAT_EQ(straddling[1].position.x, 100.0f);
  EXPECT_FLOAT_EQ(straddling[0].texCoords.x, 32.0f);
  EXPECT_FLOAT_EQ(straddling[1].texCoords.x, 64.0f);

  // Starting inside the band: a quarter in at its top edge.
  sf::VertexArray inside(sf::Triangles);
  vfx::append_cell_quad(inside, kSheet, 0, 50.0f, 110.0f, 100.0f, 0.5f, 0.0f, false, colour, &band);
  ASSERT_EQ(inside.getVertexCount(), 12u);
  // The top edge is (110 - 100) / 40 = 0.25 of the way down the band, and 0.25 * 200 gives 50.
  EXPECT_EQ(inside[0].color.a, 50);
  EXPECT_FLOAT_EQ(inside[2].position.y, 140.0f);
  EXPECT_EQ(inside[2].color.a, 200);
  EXPECT_FLOAT_EQ(inside[8].position.y, 210.0f);

  // Without a band: one whole quad.
  sf::VertexArray plain(sf::Triangles);
  // A null band turns the cutting off, so the same heights that gave nothing above now give a quad
  // at full alpha.
  vfx::append_cell_quad(plain, kSheet, 0, 50.0f, 0.0f, 100.0f, 0.5f, 0.0f, false, colour, nullptr);
  ASSERT_EQ(plain.getVertexCount(), 6u);
  EXPECT_EQ(plain[0].color.a, 200);
}

TEST(VideridFogCells, AMirrorSwapsOnlyTheHorizontalTextureCoordinates) {
  const sf::Color colour(1, 2, 3, 4);
  sf::VertexArray straight(sf::Triangles);
  sf::VertexArray mirrored(sf::Triangles);
  // The 0.5 and 0.8 are the share of the size that lies left of and above the point: 10 - 0.5 * 30
  // = -5 and 20 - 0.8 * 30 = -4.
  vfx::append_cell_quad(straight, kSheet, 70, 10.0f, 20.0f, 30.0f, 0.5f, 0.8f, false, colour, nullptr);
  vfx::append_cell_quad(mirrored, kSheet, 70, 10.0f, 20.0f, 30.0f, 0.5f, 0.8f, true, colour, nullptr);
  ASSERT_EQ(straight.getVertexCount(), 6u);
  ASSERT_EQ(mirrored.getVertexCount(), 6u);
  // Cell 70 clamps to 63: column 7, row 7.
  EXPECT_FLOAT_EQ(straight[0].texCoords.x, 224.0f);
  EXPECT_FLOAT_EQ(straight[0].texCoords.y, 448.0f);
  EXPECT_FLOAT_EQ(straight[0].position.x, -5.0f);
  EXPECT_FLOAT_EQ(straight[0].position.y, -4.0f);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(mirrored[i].position, straight[i].position) << i;
    EXPECT_FLOAT_EQ(mirrored[i].texCoords.y, straight[i].texCoords.y) << i;
    // The cell spans u 224 to 256, so a coordinate and its mirror image add up to 480: 224 turns
    // into 256 and 256 into 224.
    EXPECT_FLOAT_EQ(mirrored[i].texCoords.x, 224.0f + 256.0f - straight[i].texCoords.x) << i;
  }
}

TEST(VideridFogLayer, TheFrontLayerFadesOutAboveTheHeadAndTheBackLayerDoesNot) {
  // The layers keep a plain pointer to the outline, so it has to outlive them. Its highest point
  // is at -100, which is y 100 on screen for an anchor at 200; the band of 64..104 runs from 36
  // pixels above that to 4 below.
  const vfx::Polygon outline{{-20, -100}, {20, -60}, {0, 0}};
  vfx::VideridFogLayers layers;
  layers.outline = &outline;
  // Far above the head: its quad spans -193..-93 below an anchor at 200 +
  // (-300).
  layers.fog = {puff(-300.0f, 10.0f, 1, 1.0f), puff(-300.0f, 10.0f, 0, 1.0f)};
  // After the two sheet sizes come the anchor, the layer (1 in front of the body, 0 behind) and
  // the time. Each call picks only the particles whose front flag matches the layer, so the two
  // puffs in the list never appear together.
  const vfx::FogArrays front = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 300, 200, 1, 0);
  EXPECT_EQ(front.fog.getVertexCount(), 0u) << "above the band's top (64)";
  EXPECT_EQ(front.fog_tint.getVertexCount(), 0u);
  EXPECT_EQ(front.glow.getVertexCount(), 0u) << "the ground glow is the back layer's";
  const vfx::FogArrays back = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 300, 200, 0, 0);
  EXPECT_EQ(back.fog.getVertexCount(), 6u) << "no band behind the body";
  // The tint array follows the fog array quad for quad, in this layer as in the cut one above.
  EXPECT_EQ(back.fog_tint.getVertexCount(), 6u);

  // Straddling the band (64..104): the strip over it goes, two are left.
  layers.fog = {puff(-100.0f, 10.0f, 1, 1.0f)};
  const vfx::FogArrays cut = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 300, 200, 1, 0);
  ASSERT_EQ(cut.fog.getVertexCount(), 12u);
  EXPECT_FLOAT_EQ(cut.fog[0].position.y, 64.0f);
  // The new top edge sits on the band's top and is fully clear, so the fog has no hard edge where
  // it was cut.
  EXPECT_EQ(cut.fog[0].color.a, 0);
  EXPECT_FLOAT_EQ(cut.fog[2].position.y, 104.0f);
  EXPECT_GT(cut.fog[2].color.a, 0);
  EXPECT_FLOAT_EQ(cut.fog[0].position.x, 300.0f - 50.0f);
}

// No outline is set here, so the front smoke is not cut by a band and first_corner can index by
// whole quads.
TEST(VideridFogLayer, CellsRunFromTheFirstToTheLastOverTheLife) {
  vfx::VideridFogLayers layers;
  vfx::FogParticle fog_birth = puff(0.0f, 10.0f, 0, 0.0f);
  vfx::FogParticle fog_end = puff(0.0f, 10.0f, 0, 2.0f);
  vfx::FogParticle smoke_birth = puff(0.0f, 12.0f, 1, 0.0f);
  // The speed scales how much of the way to cell 63 is covered in a lifetime: 12 + 0.5 * (63 - 12)
  // = 37.5, which is cut down to cell 37.
  smoke_birth.cell_speed = 0.5f;
  vfx::FogParticle smoke_end = smoke_birth;
  smoke_end.age = smoke_end.life;
  layers.fog = {fog_birth, fog_end};
  layers.smoke = {smoke_birth, smoke_end};
  const vfx::FogArrays back = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 0, 0, 0, 0);
  // A puff at its birth and one at its end both have alpha 0, yet each still adds its quad. The
  // indices below rely on that.
  ASSERT_EQ(back.fog.getVertexCount(), 12u);
  // Turns a texture corner back into a cell number: (160, 256) gives 5 + 8 * 4 = 37. It needs the
  // left edge of the cell, so it works for puffs that are not mirrored.
  const auto cell_of = [](Corner c) { return static_cast<int>(c.u / 32.0f) + 8 * static_cast<int>(c.v / 64.0f); };
  EXPECT_EQ(cell_of(first_corner(back.fog, 0)), 10);
  EXPECT_EQ(cell_of(first_corner(back.fog, 1)), 63);
  EXPECT_EQ(cell_of(first_corner(back.fog_tint, 1)), 63);
  EXPECT_EQ(back.smoke.getVertexCount(), 0u) << "the smoke is in front";
  const vfx::FogArrays front = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 0, 0, 1, 0);
  ASSERT_EQ(front.smoke.getVertexCount(), 12u);
  EXPECT_EQ(cell_of(first_corner(front.smoke, 0)), 12);
  EXPECT_EQ(cell_of(first_corner(front.smoke, 1)), 37) << "half speed";
  // Smoke hangs lower on its point than fog.
  EXPECT_FLOAT_EQ(front.smoke[0].position.y, -80.0f);
  EXPECT_FLOAT_EQ(back.fog[0].position.y, -72.0f);
}

TEST(VideridFogLayer, TintsAndFadesFollowTheAge) {
  vfx::VideridFogLayers layers;
  // The expected alphas at one age. Fog and smoke share a curve that peaks at 0.85 * 255, rounded
  // to 217, and is at half of that at t 0.09 and t 0.85. The smoke's tint has no fade-in: it
  // starts at 57 and drops about as (1 - t) squared, so half-way it is a quarter, 14. The fog's
  // tint starts from 0 instead.
  struct Case {
    float age;
    std::uint8_t fog, fog_tint, smoke, smoke_tint;
  };
  // life 2: birth, inside the fade-in (t 0.09), full, fading out, death.
  const Case cases[] = {{0.0f, 0, 0, 0, 57},
                        {0.18f, 108, 9, 108, 48},
                        {1.0f, 217, 5, 217, 14},
                        {1.7f, 108, 0, 108, 1},
                        {2.0f, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    // Both puffs are put in the back layer so that one build yields all four arrays.
    layers.fog = {puff(0.0f, 10.0f, 0, c.age)};
    layers.smoke = {puff(0.0f, 10.0f, 0, c.age)};
    const vfx::FogArrays a = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 0, 0, 0, 0);
    ASSERT_EQ(a.smoke_tint.getVertexCount(), 6u);
    EXPECT_EQ(a.fog[0].color, sf::Color(92, 56, 49, c.fog)) << c.age;
    EXPECT_EQ(a.fog_tint[0].color, sf::Color(255, 80, 26, c.fog_tint)) << c.age;
    EXPECT_EQ(a.smoke[0].color, sf::Color(92, 56, 49, c.smoke)) << c.age;
    EXPECT_EQ(a.smoke_tint[0].color, sf::Color(255, 96, 30, c.smoke_tint)) << c.age;
  }
}

TEST(VideridFogLayer, TheGroundGlowAndTheEmbers) {
  // The glow takes its place from this outline: it spans x -30 to 50, so it is 80 wide with its
  // middle at 10, and its lowest point is at 8. With the anchor at (100, 200) the glow is centred
  // on (110, 208).
  const vfx::Polygon outline{{-30, -100}, {50, -60}, {10, 8}};
  vfx::VideridFogLayers layers;
  layers.outline = &outline;
  vfx::EmberParticle ember;
  ember.x = 3.4f;
  ember.y = -10.0f;
  // Height is counted upwards and taken off y: 200 - 10 - 5.6 = 184.4.
  ember.height = 5.6f;
  ember.age = 0.0f;
  ember.life = 1.0f;
  ember.phase = 0.0f;
  ember.front = 0;
  layers.embers = {ember};
  const vfx::FogArrays a = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 100, 200, 0, 0);
  // At time 0 the flicker is at its middle: alpha 0.85 * 0.2025.
  ASSERT_EQ(a.glow.getVertexCount(), 6u);
  // Half the glow's width: 80 * 0.75 + 30 = 90, so it reaches from x 20 to x 200. Half its height
  // is 0.32 of that, 28.8.
  const float w = 80.0f * 0.75f + 30.0f;
  EXPECT_FLOAT_EQ(a.glow[0].position.x, 110.0f - w);
  EXPECT_FLOAT_EQ(a.glow[0].position.y, 208.0f - w * 0.32f);
  EXPECT_FLOAT_EQ(a.glow[2].position.x, 110.0f + w);
  // 0.85 * 0.2025 * 255 is 43.9, which rounds to 44.
  EXPECT_EQ(a.glow[0].color, sf::Color(255, 140, 64, 44));
  EXPECT_FLOAT_EQ(a.glow[0].texCoords.x, 100.0f);
  EXPECT_FLOAT_EQ(a.glow[2].texCoords.x, 150.0f);

  ASSERT_EQ(a.embers.getVertexCount(), 6u);
  // Centre (round(103.4) + 0.5, round(184.4) + 0.5), the 2 x 2 texels in the
  // spark's middle.
  EXPECT_FLOAT_EQ(a.embers[0].position.x, 102.9f);
  EXPECT_FLOAT_EQ(a.embers[0].position.y, 183.9f);
  // The spark frame starts at (20, 30) and is 10 x 8, so its middle is (25, 34) and the sampled
  // texels begin one before it, at (24, 33).
  EXPECT_FLOAT_EQ(a.embers[0].texCoords.x, 24.0f);
  EXPECT_FLOAT_EQ(a.embers[0].texCoords.y, 33.0f);
  EXPECT_FLOAT_EQ(a.embers[2].texCoords.x, 26.0f);
  EXPECT_EQ(a.embers[0].color, sf::Color(255, 214, 140, 145));

  const vfx::FogArrays front = vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 100, 200, 1, 0);
  EXPECT_EQ(front.embers.getVertexCount(), 0u);
  layers.outline = nullptr;
  // The glow is sized from the outline, so without one there is nothing to place it by and it is
  // left out.
  EXPECT_EQ(vfx::build_fog_arrays(layers, frames(), kSheet, kSheet, 100, 200, 0, 0).glow.getVertexCount(), 0u);
}

// The draws form one shared sequence, so adding, dropping or swapping one in a spawner changes the
// meaning of all that follow. The list holds 9 + 10 + 9 = 28 values, one for each draw of the
// three births.
TEST(VideridFogSpawn, BirthsDrawInTheirOrder) {
  const vfx::Polygon outline{{0, 0}, {20, -40}};
  vfx::VideridFogLayers layers;
  layers.outline = &outline;
  const qm::test::RandScript script(
      {// fog: pick, front, x, y, vx, life, size, first cell, mirror
       1, 0, kMax, 0, 0, kMax, 0, kMax, kMax,
       // smoke: pick, front, x, y, vx, vy, life, size, first cell, mirror
       0, kMax, 0, kMax, kMax, 123, 0, kMax, 0, 0,
       // embers: pick, front, x, y, height, vx, rise, life, phase
       1, 0, 0, 0, kMax, 0, 0, kMax, 0},
      kMax / 2);
  // In 0.1 s each of the three kinds becomes due for exactly one birth.
  layers.update_fog(0.1f);
  EXPECT_EQ(script.draws(), 28u);
  ASSERT_EQ(layers.fog.size(), 1u);
  const vfx::FogParticle& f = layers.fog[0];
  EXPECT_EQ(f.front, 1);
  // Pick 1 chose the point (20, -40) and the top draw moved it 10 to the right. The value is exact
  // although vx is 4.5, so a newborn is not moved in the update that creates it.
  EXPECT_FLOAT_EQ(f.x, 30.0f);
  EXPECT_FLOAT_EQ(f.y, -38.0f);
  EXPECT_FLOAT_EQ(f.vx, 0.15f * 30.0f);
  EXPECT_FLOAT_EQ(f.vy, 0.0f);
  EXPECT_FLOAT_EQ(f.life, 1.2f * 2.95f);
  EXPECT_FLOAT_EQ(f.size, 0.8f * 129.0f);
  EXPECT_FLOAT_EQ(f.first_cell, 20.0f);
  EXPECT_FLOAT_EQ(f.cell_speed, 1.0f);
  EXPECT_EQ(f.mirror, 0);
  // The fraction left after the birth is carried to the next update: 1.4 births were due, one was
  // made and 0.4 stays. Dropping it would make the spawn rate depend on the frame rate.
  EXPECT_NEAR(layers.fog_acc, 0.4f, 1e-5);

  ASSERT_EQ(layers.smoke.size(), 1u);
  const vfx::FogParticle& s = layers.smoke[0];
  EXPECT_EQ(s.front, 0);
  EXPECT_FLOAT_EQ(s.x, -5.0f);
  EXPECT_FLOAT_EQ(s.y, -4.0f);
  EXPECT_FLOAT_EQ(s.vx, 6.0f);
  // The vy draw, 123 in the script, is spent even though this back puff ends up with no vertical
  // speed.
  EXPECT_FLOAT_EQ(s.vy, 0.0f);
  EXPECT_FLOAT_EQ(s.life, 0.8f * 2.6f);
  EXPECT_FLOAT_EQ(s.size, 1.25f * 57.0f);
  EXPECT_FLOAT_EQ(s.first_cell, 12.0f);
  EXPECT_FLOAT_EQ(s.cell_speed, 1.0f);
  // A mirror draw of 0 gives a mirrored puff, while the fog's draw of kMax above gave a plain one.
  EXPECT_EQ(s.mirror, 1);

  ASSERT_EQ(layers.embers.size(), 1u);
  const vfx::EmberParticle& e = layers.embers[0];
  EXPECT_EQ(e.front, 1);
  EXPECT_FLOAT_EQ(e.x, 15.0f);
  EXPECT_FLOAT_EQ(e.y, -38.0f);
  EXPECT_FLOAT_EQ(e.height, 6.0f);
  EXPECT_FLOAT_EQ(e.vx, -10.0f);
  EXPECT_FLOAT_EQ(e.rise, 40.0f);
  EXPECT_FLOAT_EQ(e.life, 1.9f);
  EXPECT_FLOAT_EQ(e.phase, 0.0f);
}

TEST(VideridFogSpawn, AFullListStillTakesThePointAndPlaceDraws) {
  const vfx::Polygon outline{{0, 0}};
  vfx::VideridFogLayers layers;
  layers.outline = &outline;
  layers.fog.assign(vfx::kFogCap, puff(0.0f, 10.0f, 0));
  // Long lives keep the list full, as a puff that expired in this update would free a slot and let
  // a birth through.
  for (vfx::FogParticle& p : layers.fog) p.life = 100.0f;
  // fog: pick, front, x, y only; then the smoke's ten, whose front draw is 0.
  const qm::test::RandScript script({kMax, kMax, kMax, kMax, 0, 0}, kMax);
  layers.update_fog(0.1f);
  EXPECT_EQ(layers.fog.size(), vfx::kFogCap);
  ASSERT_EQ(layers.smoke.size(), 1u);
  EXPECT_EQ(layers.smoke[0].front, 1);
  // A puff of smoke in front runs through its cells at half speed; the back one in the test before
  // had speed 1.
  EXPECT_FLOAT_EQ(layers.smoke[0].cell_speed, 0.5f);
  // Four for the refused fog, ten for the smoke and nine for the ember.
  EXPECT_EQ(script.draws(), 4u + 10u + 9u);
}

TEST(VideridFogSpawn, ParticlesMoveAgeAndGoInOrder) {
  vfx::VideridFogLayers layers;
  vfx::FogParticle fog = puff(5.0f, 10.0f, 0, 0.0f);
  fog.vx = 10.0f;
  // The same vy is given to fog and smoke, to show that only the smoke's update applies it: 99 *
  // 0.1 = 9.9.
  fog.vy = 99.0f;
  vfx::FogParticle old_fog = fog;
  // 1.95 + 0.1 passes the life of 2, so this middle puff is removed and the one after it closes
  // the gap, found at index 1 with x 7 + 1 = 8.
  old_fog.age = 1.95f;
  vfx::FogParticle last_fog = fog;
  last_fog.x = 7.0f;
  layers.fog = {fog, old_fog, last_fog};
  vfx::FogParticle smoke = fog;
  layers.smoke = {smoke};
  vfx::EmberParticle ember;
  ember.life = 5.0f;
  ember.vx = 1.0f;
  ember.rise = 40.0f;
  ember.phase = 0.0f;
  layers.embers = {ember};

  const qm::test::RandScript script({});
  layers.update_fog(0.1f);
  EXPECT_EQ(script.draws(), 0u) << "no outline: nothing is born";
  ASSERT_EQ(layers.fog.size(), 2u);
  EXPECT_FLOAT_EQ(layers.fog[0].x, 1.0f);
  EXPECT_FLOAT_EQ(layers.fog[0].y, 5.0f) << "fog does not move vertically";
  EXPECT_FLOAT_EQ(layers.fog[1].x, 8.0f);
  EXPECT_FLOAT_EQ(layers.fog[0].age, 0.1f);
  EXPECT_FLOAT_EQ(layers.smoke[0].y, 5.0f + 9.9f);
  const float phase = 0.9f;
  // The phase is advanced first, then the speed takes its sine, then the position takes the new
  // speed. Any other order gives different numbers: with the old phase of 0, vx would stay 1.
  const float vx = 1.0f + std::sin(phase) * 5.0f;
  EXPECT_FLOAT_EQ(layers.embers[0].phase, phase);
  EXPECT_FLOAT_EQ(layers.embers[0].vx, vx);
  EXPECT_FLOAT_EQ(layers.embers[0].x, vx * 0.1f);
  EXPECT_FLOAT_EQ(layers.embers[0].height, 4.0f);
}

TEST(VideridFogSpawn, WithoutAnOutlineTheAccumulatorsResetAndNothingIsBorn) {
  const vfx::Polygon outline{{0, 0}};
  const vfx::Polygon empty;
  vfx::VideridFogLayers layers;
  layers.outline = &outline;
  {
    const qm::test::RandScript script({}, 0);
    // The step is short so that fractions stay behind: at the 1.4 births per 0.1 s seen above, fog
    // gets to 0.7 and none is born.
    layers.update_fog(0.05f);
  }
  EXPECT_GT(layers.fog_acc, 0.0f);
  EXPECT_GT(layers.smoke_acc, 0.0f);
  EXPECT_GT(layers.ember_acc, 0.0f);
  // The cast gives both entries the same type; a bare nullptr beside &empty would leave the list's
  // type undeducible. A missing outline and one without points must act alike, and picking from an
  // empty one has no valid index.
  for (const vfx::Polygon* none : {static_cast<const vfx::Polygon*>(nullptr), &empty}) {
    layers.outline = none;
    // Set again for each pass, so that the second one does not merely see the zeros left by the
    // first. Without the reset, a whole second of overdue births would appear at once when an
    // outline returns.
    layers.fog_acc = layers.smoke_acc = layers.ember_acc = 0.5f;
    const qm::test::RandScript script({});
    layers.update_fog(1.0f);
    EXPECT_EQ(script.draws(), 0u);
    EXPECT_EQ(layers.fog_acc, 0.0f);
    EXPECT_EQ(layers.smoke_acc, 0.0f);
    EXPECT_EQ(layers.ember_acc, 0.0f);
    EXPECT_TRUE(layers.fog.empty());
    EXPECT_TRUE(layers.smoke.empty());
    EXPECT_TRUE(layers.embers.empty());
  }
}

}  // namespace
