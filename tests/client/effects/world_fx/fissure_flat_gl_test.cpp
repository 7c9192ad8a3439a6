// The flat fissure's fire from a hand-made atlas (a texture, so a GL
// context), and a fissure drawn by the game's own renderer under Xvfb.
#include "client/effects/world_fx/fissure_flat.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <cmath>

#include "client/base/static_reset.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace effects = qm::shared::effects;

// Checks the flat fissure where a GL context is needed: the fire, the textured walls and the
// finished picture. The fire tests put one particle in a small box and read the vertices back from
// array e, using an atlas whose frames fall on whole texels. The last test starts the game, draws
// a larger fissure and samples pixels. Both fixtures save the shared world_fx_state when they are
// constructed and put it back in TearDown, so a moved view does not reach the next test.
constexpr float kPi = 3.14159265358979f;

// An age of 2000 is past the 500 ms in which cracks grow, so tests that use this state see them at
// full length.
effects::FissureState open_state() {
  effects::FissureState s;
  s.age = 2000;
  s.open = 1.0f;
  s.burn = 1.0f;
  s.alpha = 1.0f;
  return s;
}

// Back rim at y = -5, front rim at y = 5 over x -10..10 (view at 0, 0).
effects::FissureRecord make_box() {
  effects::FissureRecord f;
  // The view halves heights, so a depth of 8 gives a wall 4 pixels high.
  f.depth = 8.0f;
  f.upper = {{-10.0f, -10.0f}, {10.0f, -10.0f}};
  f.lower = {{-10.0f, 10.0f}, {10.0f, 10.0f}};
  return f;
}

// Supplies a 64 x 64 texture and an atlas laid out over it. The atlas holds a plain pointer to the
// texture member, so the two have to live together.
class FissureFireGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texture.create(64, 64));
    atlas.texture = &texture;
    // Frames are fractions of the texture: this one is the 16 x 16 square at (48, 48), and the
    // spark below is 8 x 8 at (32, 16).
    atlas.frame5 = {0.75f, 0.75f, 0.25f, 0.25f};
    atlas.spark = {0.5f, 0.25f, 0.125f, 0.125f};
    for (std::size_t i = 0; i < atlas.flame_cells.size(); ++i) {
      // Cells are numbered along rows of eight and are 4 texels square; cell 37, for example, is
      // column 5, row 4, at (20, 16).
      atlas.flame_cells[i] = {static_cast<float>(i % 8) / 16.0f, static_cast<float>(i / 8) / 16.0f,
                              1.0f / 16.0f, 1.0f / 16.0f};
    }
  }
  void TearDown() override { effects::world_fx_state() = saved; }
  // The fire array of the box holding just `particle`.
  sf::VertexArray fire_of(const effects::FireParticle& particle) {
    effects::FissureRecord box = make_box();
    box.particles = {particle};
    effects::FissureFlatArrays out;
    build_fissure_flat(box, open_state(), 0, nullptr, &atlas, out);
    return out.e;
  }

  effects::WorldFxState saved = effects::world_fx_state();
  sf::Texture texture;
  effects::FireAtlas atlas;
};

// Half of y plus half the depth below ground gives the screen y: 8 / 2 + 2 / 2 = 5 is exactly the
// front rim and is hidden, while 6 / 2 + 1 = 4 shows. At x = 50 there is no rim, so a particle
// below the ground is hidden and one at ground level is drawn.
TEST_F(FissureFireGl, ParticlesBelowTheGroundShowOnlyAboveTheFrontRim) {
  const struct {
    const char* name;
    float x, y, z;
    bool drawn;
  } cases[] = {
      {"screen y exactly at the rim", 0.0f, 8.0f, -2.0f, false},
      {"a pixel above the rim", 0.0f, 6.0f, -2.0f, true},
      {"below the ground past the rim", 50.0f, 0.0f, -2.0f, false},
      {"above the ground past the rim", 50.0f, 0.0f, 0.0f, true},
  };
  for (const auto& c : cases) {
    effects::FireParticle spark;
    spark.kind = effects::FireParticle::kSpark;
    spark.x = c.x;
    spark.y = c.y;
    spark.z = c.z;
    spark.life = 1.0f;
    spark.age = 0.25f;
    const sf::VertexArray e = fire_of(spark);
    EXPECT_EQ(e.getVertexCount(), c.drawn ? 6u : 0u) << c.name;
  }
}

TEST_F(FissureFireGl, ASparkIsOnePixelFromTheMiddleOfItsFrame) {
  effects::FireParticle spark;
  spark.kind = effects::FireParticle::kSpark;
  spark.x = 3.3f;
  spark.y = -4.0f;
  spark.life = 1.0f;
  // At the default age this phase puts the twinkle at its peak, so the alpha checked below is the
  // highest a spark reaches.
  spark.phase = kPi / 4.0f;
  const sf::VertexArray e = fire_of(spark);
  ASSERT_EQ(e.getVertexCount(), 6u);
  // Spark frame (32, 16, 8, 8): the 2 x 2 texels about its middle.
  EXPECT_EQ(e[0].texCoords, sf::Vector2f(35, 19));
  // The frame's middle is (36, 20), and one texel to either side gives 35 to 37 and 19 to 21.
  EXPECT_EQ(e[2].texCoords, sf::Vector2f(37, 21));
  // Centred on the pixel at (3, -2).
  EXPECT_EQ(e[0].position, sf::Vector2f(3, -2));
  EXPECT_EQ(e[2].position, sf::Vector2f(4, -1));
  EXPECT_EQ(e[0].color.g, 217);
  EXPECT_NEAR(e[0].color.a, 229.5, 1.0) << "0.9 of full at the peak of its twinkle";
}

// A life runs through 128 cell steps, twice round the 64 cells, so a flame ends on the cell it
// began with. A quarter of the life is 32 steps: 5 + 32 = 37.
TEST_F(FissureFireGl, AFlameStepsThroughItsCellsAndEndsOnItsFirst) {
  const struct {
    float age;
    sf::Vector2f corner;  // cell top-left in texture pixels (4 x 4 cells)
  } cases[] = {
      {0.0f, {20, 0}},      // cell 5
      {0.25f, {20, 16}},    // 5 + 32
      {0.5f, {20, 0}},      // 5 + 64 wraps round
      {1.0f, {20, 0}},      // 5 + 128: its starting cell
      {7.0f, {20, 0}},      // past its life counts as the end
  };
  for (const auto& c : cases) {
    effects::FireParticle flame;
    flame.cell = 5;
    flame.life = 1.0f;
    flame.age = c.age;
    flame.size = 1.0f;
    const sf::VertexArray e = fire_of(flame);
    ASSERT_EQ(e.getVertexCount(), 6u) << c.age;
    EXPECT_EQ(e[0].texCoords, c.corner) << c.age;
  }
  effects::FireParticle stillborn;
  stillborn.cell = 63;
  stillborn.size = 1.0f;
  const sf::VertexArray e = fire_of(stillborn);
  // Age over life would divide by zero here. Counted as the end it gives 63 + 128, which wraps
  // back to cell 63 at (28, 28).
  ASSERT_EQ(e.getVertexCount(), 6u) << "no life at all counts as the end of it";
  EXPECT_EQ(e[0].texCoords, sf::Vector2f(28, 28));
}

TEST_F(FissureFireGl, TexturedWallsTakeTheKeysShadingAndAllFiveArraysFill) {
  sf::Texture wall;
  // At two texels a pixel across and one down, a texture of this size covers 102 x 102 pixels.
  ASSERT_TRUE(wall.create(204, 102));
  effects::FissureRecord box = make_box();
  effects::FireParticle glow;
  glow.kind = effects::FireParticle::kGlow;
  glow.life = 1.0f;
  glow.age = 0.5f;
  glow.size = 1.0f;
  box.particles = {glow};
  // The crack is needed for array a and the glow particle for array e, which this box would
  // otherwise leave empty.
  box.cracks.push_back({{{0, 0}, {3, 1}, {6, 1}}, 2.0f});
  effects::FissureFlatArrays out;
  build_fissure_flat(box, open_state(), 0, &wall, &atlas, out);
  for (const sf::VertexArray* a : {&out.a, &out.b, &out.c, &out.d, &out.e}) {
    EXPECT_GT(a->getVertexCount(), 0u);
  }
  ASSERT_EQ(out.b.getVertexCount(), 18u);
  // The texture is drawn untinted; the darkening is a separate layer in array c.
  EXPECT_EQ(out.b[0].color, sf::Color::White);
  // The back edge runs 0..20 along the outline, 2 texture pixels a pixel across.
  EXPECT_EQ(out.b[1].texCoords.x, 40.0f);
  EXPECT_EQ(out.b[14].texCoords.y, 4.0f) << "the wall's foot, 4 deep";
  EXPECT_EQ(out.c[0].color, sf::Color(0, 0, 0, 13)) << "the top key, 5% black";
}

// Runs the game in a temporary working directory with the process-wide sprite and metric caches
// cleared on both sides. The game is stopped before the shared state is restored, and cwd is
// declared after dir so that it is destroyed first.
class FissureOnScreenGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAura::reset_frame_metrics();
    start_game();
    // With the view at the origin, world positions can be read as pixel positions in the
    // screenshot.
    effects::world_fx_state().view_origin_x = 0.0f;
    effects::world_fx_state().view_origin_y = 0.0f;
  }
  void TearDown() override {
    stop_game();
    effects::world_fx_state() = saved;
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAura::reset_frame_metrics();
    qm::shared::reset_process_statics();
  }
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  effects::WorldFxState saved = effects::world_fx_state();
};

TEST_F(FissureOnScreenGl, AnOpenFissureGlowsInsideAndLeavesTheGroundAlone) {
  // A lens 240 x 80 about (400, 300): its back rim at y 280 in the middle,
  // the front rim at 320, the wall 30 deep.
  effects::FissureRecord f;
  f.x = 400.0f;
  f.y = 300.0f;
  f.depth = 60.0f;
  for (int i = 0; i < effects::kFissureShapePoints; ++i) {
    const float x = -120.0f + 240.0f * static_cast<float>(i) / 36.0f;
    // The half height peaks at 40 for the middle point and is halved on screen, which puts the
    // rims 20 above and below y = 300.
    const float h = 40.0f * std::sin(kPi * static_cast<float>(i) / 36.0f);
    f.upper.push_back({x, -h});
    f.lower.push_back({x, h});
    f.centre.push_back({x, 0.0f});
    f.widths.push_back(2.0f * h);
  }
  const sf::Image shot = shot_drawing(0, 0, [&] { game.draw_fissure_flat(f, open_state(), 2000); });
  // The wall's foot is at 280 + 30 = 310, so y = 305 samples the wall just above it and not the
  // floor.
  const sf::Color inside = pixel_at(shot, 400, 305);
  EXPECT_GT(inside.r, 100) << int(inside.r) << " " << int(inside.g) << " " << int(inside.b);
  EXPECT_GT(inside.r, inside.b + 40) << "warm, not the violet of the dark wall";
  EXPECT_EQ(pixel_at(shot, 100, 100), sf::Color::Black);
  EXPECT_EQ(pixel_at(shot, 400, 360), sf::Color::Black) << "below the front rim";
}

}  // namespace
