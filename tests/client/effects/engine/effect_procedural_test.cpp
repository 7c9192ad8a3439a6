// The procedural effect types: which types they are, the projectile trail,
// the lightning bolts, the warp discs, the area mark overlay and the light
// pillar's ground point and light.
#include "client/effects/engine/effect_procedural.h"

#include <climits>
#include <string>
#include <vector>

#include "client/effects/weather/weather_fx.h"
#include "client/effects/lighting/world_lights.h"
#include "client/world/player/player_record.h"
#include "tests/client/effects/engine/procedural_fixture.h"
#include "tests/client/effects/weather/bolt_capture.h"
#include "tests/support/rand_script.h"

namespace {

using qm::test::BoltCall;
using qm::test::BoltCapture;
using qm::test::ProceduralFixture;
using qm::test::RandScript;

// Checks the effect types that are drawn by code rather than as one plain sprite, by passing
// single effects to draw_procedural_effect(). Depending on type, the result is a trail of sprite
// images, lightning lines, a lens distortion, an overlay sprite or a light pillar, and each is
// read back from the matching recorder. Positions are world pixels or tiles that the draw turns
// into screen pixels by taking off the camera, so the tests set the camera first. Scripted random
// values make the trail's frames predictable.
TEST(ProceduralEffectTypes, ExactlyTheTenProceduralTypes) {
  for (int type : {137, 143, 151, 166, 195, 220, 222, 223, 254, 257}) {
    EXPECT_TRUE(is_procedural_effect(type)) << type;
  }
  // The neighbours of the real types catch range checks that are too wide. 65536 + 137 would turn
  // into 137 if the argument were cut to 16 bits, so the full int has to be compared.
  for (int type : {0, 1, 136, 138, 144, 221, 253, 255, 256, 258, -137, 65536 + 137, INT_MIN}) {
    EXPECT_FALSE(is_procedural_effect(type)) << type;
  }
}

using ProceduralDraw = ProceduralFixture;

// Camera (1000, 2000) turns world positions into the small screen numbers used below. P is the
// effect's position on screen and Q its previous position.
class ProjectileTrail : public ProceduralFixture {
 protected:
  ProjectileTrail() {
    manager.set_extra(&game.effect_sprites);
    game.camera.x = 1000;
    game.camera.y = 2000;
  }
  // Initialised before the constructor body runs, so sheet 10 is already in the table when
  // set_extra() is called.
  qm::test::RecordingSprite& trail = add_sprite(game.effect_sprites, 10, 40);
};

// P and Q are 100 pixels apart and the sheet exists, so direction 0 by itself is what stops the
// trail.
TEST_F(ProjectileTrail, DirectionZeroDrawsNothing) {
  CEffect& e = put(0, 137);
  e.x = 1100;
  e.y = 2100;
  e.prev_x = 1000;
  e.prev_y = 2100;
  RandScript rand({3, 3, 3, 3, 3, 3});
  draw_procedural_effect(manager, e);
  EXPECT_TRUE(trail.draws().empty());
}

// The images are drawn from the far end toward P: 75 pixels from P first, then 60, 45, 30, 15 and
// finally P itself, so the newest lies on top. Each takes one random value in draw order and shows
// frame 8 + value mod 4, which is why 4 and 5 wrap round to frames 8 and 9.
TEST_F(ProjectileTrail, SixImagesWalkFromPTowardQ) {
  CEffect& e = put(0, 137);
  e.direction = 3;
  e.x = 1300;  // P = (300, 100)
  e.y = 2100;
  e.prev_x = 1100;  // Q = (100, 100)
  e.prev_y = 2100;
  RandScript rand({0, 1, 2, 3, 4, 5});
  draw_procedural_effect(manager, e);

  const struct {
    int x;
    float alpha;
    int frame;
  } expected[] = {{225, 0.25f, 8}, {240, 0.25f, 9}, {255, 1.0f, 10},
                  {270, 1.0f, 11}, {285, 0.7f, 8},  {300, 0.5f, 9}};
  ASSERT_EQ(trail.draws().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& d = trail.draws()[i];
    EXPECT_EQ(d.x, expected[i].x) << i;
    EXPECT_EQ(d.y, 100) << i;
    EXPECT_EQ(d.frame, expected[i].frame) << i;
    EXPECT_FLOAT_EQ(d.params.alpha, expected[i].alpha) << i;
    EXPECT_EQ(d.params.blend_mode, 1u) << i;
  }
}

// The walk's offsets are 75 down to 15 pixels, but Q is only 10 away, so the first five images are
// all held at 39, one pixel beyond Q's 40. The sixth has offset 0 and stays at P. With Q equal to
// P there is no way to go and the six images coincide.
TEST_F(ProjectileTrail, ShortTrailsStopOnePixelPastQAndQEqualPStaysOnP) {
  CEffect& e = put(0, 137);
  e.direction = 1;
  e.x = 1020;  // P = (20, 50); Q ten pixels up
  e.y = 2050;
  e.prev_x = 1020;
  e.prev_y = 2040;
  draw_procedural_effect(manager, e);
  ASSERT_EQ(trail.draws().size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(trail.draws()[i].x, 20) << i;
    EXPECT_EQ(trail.draws()[i].y, 39) << i;
  }
  EXPECT_EQ(trail.draws()[5].y, 50);

  trail.clear();
  e.prev_x = e.x;
  e.prev_y = e.y;
  draw_procedural_effect(manager, e);
  ASSERT_EQ(trail.draws().size(), 6u);
  for (const auto& d : trail.draws()) {
    EXPECT_EQ(d.x, 20);
    EXPECT_EQ(d.y, 50);
  }
}

// Taking off a camera of (−5, 5) would push both coordinates of P past the int range. The sixth
// image shows P held at the limits, and the first must still lie toward Q, so the walk itself may
// not wrap either.
TEST_F(ProjectileTrail, PositionsAtTheI32LimitsAreClamped) {
  CEffect& e = put(0, 137);
  e.direction = 2;
  e.x = INT_MAX;
  e.y = INT_MIN;
  e.prev_x = INT_MIN;
  e.prev_y = INT_MAX;
  game.camera.x = -5;
  game.camera.y = 5;
  draw_procedural_effect(manager, e);
  ASSERT_EQ(trail.draws().size(), 6u);
  EXPECT_EQ(trail.draws()[5].x, INT_MAX);
  EXPECT_EQ(trail.draws()[5].y, INT_MIN);
  EXPECT_LT(trail.draws()[0].x, INT_MAX);
}

// The bolts are read back from the lines the weather layer draws.
class Lightning : public ProceduralFixture {
 protected:
  // With this camera, tile (10, 20) has its corner at (320 − 100, 640 − 50) = (220, 590), the D of
  // the first test.
  Lightning() {
    game.camera.x = 100;
    game.camera.y = 50;
  }

  // The size is asserted first so that the loop never indexes a bolt that was not recorded. A
  // failed assertion leaves only this helper, and the calling test goes on.
  void expect_bolts(const std::vector<BoltCall>& want) {
    ASSERT_EQ(bolts.lists().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) bolts.expect_bolt(i, want[i]);
  }

  BoltCapture bolts;
};

// Each row starts with the bolt's two end points and its jitter. One strike is three bolts on the
// same line: the first uses (vx, vy) as it is, the others add (4, 2) and (−2, −2), giving (3, −1),
// (7, 1) and (1, −3).
TEST_F(Lightning, StrikeFromAboveStarts800PixelsOverTheDestinationTile) {
  CEffect& e = put(0, 143);
  e.dst_x = 10;  // D = (220, 590)
  e.dst_y = 20;
  e.vx = 3;
  e.vy = -1;
  draw_procedural_effect(manager, e);
  expect_bolts({{220, -210, 220, 590, 3, -1, 1, 20, 0},
                {220, -210, 220, 590, 7, 1, 2, 20, 0},
                {220, -210, 220, 590, 1, -3, 2, 20, 0}});
}

// Unlike the strike from above, this bolt starts at the effect's own position, while its end is
// still a tile corner. The two side bolts add (2, −2) and (−2, −2) to the jitter.
TEST_F(Lightning, ChainBoltRunsFromThePositionToTheDestination) {
  CEffect& e = put(0, 151);
  e.x = 400;  // P = (300, 150)
  e.y = 200;
  e.dst_x = 5;  // D = (60, 110)
  e.dst_y = 5;
  e.vx = -4;
  e.vy = 6;
  draw_procedural_effect(manager, e);
  expect_bolts({{300, 150, 60, 110, -4, 6, 1, 20, 0},
                {300, 150, 60, 110, -2, 4, 2, 20, 0},
                {300, 150, 60, 110, -6, 4, 2, 20, 0}});
}

// The start lies 800 pixels above the end and 250 × value to its side: with the end at x 500,
// values −1, 0 and 2 start at 250, 500 and 1000. The destination is read as world pixels for this
// type, not as a tile.
TEST_F(Lightning, SlantedStrikeLeansByItsValue) {
  const struct {
    int value;
    int start_x;
  } cases[] = {{-1, 250}, {0, 500}, {2, 1000}};
  for (const auto& c : cases) {
    bolts.clear();
    CEffect& e = put(0, 220);
    e.dst_x = 600;  // pixels: end = (500, 350)
    e.dst_y = 400;
    e.vx = 1;
    e.vy = 2;
    e.value = c.value;
    draw_procedural_effect(manager, e);
    SCOPED_TRACE(c.value);
    expect_bolts({{c.start_x, -450, 500, 350, 1, 2, 1, 15, 1},
                  {c.start_x, -450, 500, 350, 5, 4, 2, 20, 1},
                  {c.start_x, -450, 500, 350, -1, 0, 2, 20, 1}});
  }
}

// The lean of 250 × INT_MAX, the tile factor of 32 and the 800 pixel rise each overflow an int
// here, so the end points are held at the limits. Offsets that point back into the range still
// count, which is why INT_MIN + 2 and INT_MAX − 2 appear.
TEST_F(Lightning, ExtremeValuesAreClamped) {
  CEffect& e = put(0, 220);
  e.dst_x = INT_MIN;
  e.dst_y = INT_MIN;
  e.value = INT_MAX;
  e.vx = INT_MAX;
  e.vy = INT_MIN;
  draw_procedural_effect(manager, e);
  CEffect& f = put(1, 143);
  f.dst_x = INT_MAX;
  f.dst_y = INT_MIN;
  draw_procedural_effect(manager, f);
  // Jitters held at the i32 limits rather than wrapped round.
  expect_bolts({{INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MIN, 1, 15, 1},
                {INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MIN + 2, 2, 20, 1},
                {INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MAX - 2, INT_MIN, 2, 20, 1},
                {INT_MAX, INT_MIN, INT_MAX, INT_MIN, 0, 0, 1, 20, 0},
                {INT_MAX, INT_MIN, INT_MAX, INT_MIN, 4, 2, 2, 20, 0},
                {INT_MAX, INT_MIN, INT_MAX, INT_MIN, -2, -2, 2, 20, 0}});
}

// Both types make a disc of radius 48 centred on the effect's screen position; they differ in the
// swirl flag alone.
TEST_F(ProceduralDraw, WarpDiscsDistortAtThePosition) {
  game.camera.x = 10;
  game.camera.y = 20;
  CEffect& bulge = put(0, 222);
  bulge.x = 110;
  bulge.y = 220;
  CEffect& swirl = put(1, 223);
  swirl.x = 410;
  swirl.y = 320;
  draw_procedural_effect(manager, bulge);
  draw_procedural_effect(manager, swirl);
  ASSERT_EQ(renderer.lens_draws.size(), 2u);
  EXPECT_EQ(renderer.lens_draws[0].x, 100);
  EXPECT_EQ(renderer.lens_draws[0].y, 200);
  EXPECT_EQ(renderer.lens_draws[0].radius, 48);
  EXPECT_FALSE(renderer.lens_draws[0].swirl);
  EXPECT_EQ(renderer.lens_draws[1].x, 400);
  EXPECT_EQ(renderer.lens_draws[1].y, 300);
  EXPECT_EQ(renderer.lens_draws[1].radius, 48);
  EXPECT_TRUE(renderer.lens_draws[1].swirl);

  // Only the game's pointer is cleared. The recorder lives on, so its unchanged count shows that
  // the draw returned without a renderer.
  game.renderer = nullptr;
  draw_procedural_effect(manager, swirl);
  EXPECT_EQ(renderer.lens_draws.size(), 2u);
}

// Type 166 draws from sheet 255 and type 195 from 251, at the corner of the destination tile: 4 ×
// 32 − 64 = 64 and 3 × 32 = 96. Sheet 254 is registered just to prove it stays unused.
TEST_F(ProceduralDraw, AreaMarkOverlayDrawsAdditiveAtTheDestinationTile) {
  auto& blue = add_sprite(game.effect_sprites, 255, 10);
  auto& red = add_sprite(game.effect_sprites, 251, 10);
  auto& ground = add_sprite(game.effect_sprites, 254, 10);
  game.camera.x = 64;
  CEffect& e = put(0, 166);
  e.dst_x = 4;
  e.dst_y = 3;
  e.frame = 4;
  e.frame_max = 9;
  CEffect& f = put(1, 195);
  f.dst_x = 2;
  f.dst_y = 2;
  f.frame = 20;  // past its end: the last frame
  f.frame_max = 9;
  draw_procedural_effect(manager, e);
  draw_procedural_effect(manager, f);
  ASSERT_EQ(blue.draws().size(), 1u);
  EXPECT_EQ(blue.draws()[0].x, 64);
  EXPECT_EQ(blue.draws()[0].y, 96);
  EXPECT_EQ(blue.draws()[0].frame, 4);
  EXPECT_EQ(blue.draws()[0].params.blend_mode, 1u);
  ASSERT_EQ(red.draws().size(), 1u);
  EXPECT_EQ(red.draws()[0].frame, 9);
  EXPECT_TRUE(ground.draws().empty());

  // A frame past the end is held at the last one, but a negative frame is not raised to 0: nothing
  // is drawn, and the count stays at the one earlier draw.
  e.frame = -1;
  draw_procedural_effect(manager, e);
  EXPECT_EQ(blue.draws().size(), 1u);
}

// Without a player the pillar stands on the effect's position, (520 − 320, 460 − 160) = (200,
// 300). The expected lines come from calling draw_light_pillar() directly with that point and t =
// 40 / 125, so the test does not repeat the pillar's own geometry.
TEST_F(ProceduralDraw, LightPillarStandsOnThePlayersTileElseOnThePosition) {
  game.camera.x = 320;
  game.camera.y = 160;
  CEffect& e = put(0, 254);
  e.x = 520;
  e.y = 460;
  e.aux1 = 40;  // t = 0.32

  qm::test::RecordingRenderer reference{std::make_shared<qm::test::CallRecord>()};
  draw_light_pillar(&reference, 200, 300, 0.32f);
  ASSERT_FALSE(reference.single_lines.empty());

  draw_procedural_effect(manager, e);
  ASSERT_EQ(renderer.single_lines.size(), reference.single_lines.size());
  for (std::size_t i = 0; i < reference.single_lines.size(); ++i) {
    EXPECT_EQ(renderer.single_lines[i].x1, reference.single_lines[i].x1) << i;
    EXPECT_EQ(renderer.single_lines[i].y1, reference.single_lines[i].y1) << i;
    EXPECT_EQ(renderer.single_lines[i].y2, reference.single_lines[i].y2) << i;
  }

  CPlayer player;
  player.x = 20;  // G = (320, 480)
  player.y = 20;
  // With a player present the effect's position is ignored, and the ground point becomes the
  // player's tile corner, 20 × 32 less the camera.
  game.player = &player;
  renderer.single_lines.clear();
  draw_procedural_effect(manager, e);
  // Detached before the assertion, which can leave the test early while game would still point at
  // this local player.
  game.player = nullptr;
  ASSERT_FALSE(renderer.single_lines.empty());
  // The core line of the pillar stands at G.x and reaches down to G.y.
  bool found_core = false;
  for (const auto& line : renderer.single_lines) {
    if (line.x1 == 320 && line.x2 == 320 && line.y2 == 480 && line.y1 < 480) found_core = true;
    EXPECT_GE(line.x1, 320 - 45);
    EXPECT_LE(line.x2, 320 + 45);
  }
  EXPECT_TRUE(found_core);
}

// The strength rises over the first 0.15 of t, holds, and falls from 0.55 to 1. At t 0.08 it is 70
// × 0.08 / 0.15 = 37.3, and at t 0.6 it is 70 × (1 − 0.05 / 0.45) = 62.2, both truncated. The peak
// is 70 in a dungeon and 52 on the outdoor map.
TEST_F(ProceduralDraw, LightPillarLightsDarkMapsByItsProgress) {
  game.camera.x = 320;
  game.camera.y = 160;
  CEffect& e = put(0, 254);
  e.x = 520;  // P = (200, 300)
  e.y = 460;
  struct Case {
    const char* map;
    int night;  // time of day 2 makes an outdoor map dark
    int aux1;   // t = aux1 / 125
    int strength;  // 0: no light
  };
  const Case cases[] = {
      {"deathzone", 1, 10, 37},  // rising: t 0.08 of 0.15
      {"deathzone", 1, 50, 70},  // full in a dungeon
      {"vuzariv", 2, 50, 52},    // full elsewhere
      {"deathzone", 1, 75, 62},  // fading after 0.55
      {"deathzone", 1, 125, 0},  // faded out
      {"vuzariv", 1, 50, 0},     // an outdoor map by day is not dark
      {"town1", 2, 50, 0},       // never dark
  };
  for (const Case& c : cases) {
    clear_light_lists();
    game.map_key = c.map;
    WeatherFx::instance().set_time_of_day(c.night);
    e.aux1 = c.aux1;
    draw_procedural_effect(manager, e);
    SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.aux1));
    if (c.strength == 0) {
      EXPECT_TRUE(world_lights().empty());
      continue;
    }
    ASSERT_EQ(world_lights().size(), 1u);
    const WorldLight& light = world_lights()[0];
    EXPECT_EQ(light.x, 200);
    // The light hangs 24 pixels above the pillar's ground point.
    EXPECT_EQ(light.y, 300 - 24);
    EXPECT_EQ(light.radius, 200);
    EXPECT_EQ(light.strength, c.strength);
    EXPECT_EQ(light.red, 255);
    EXPECT_EQ(light.green, 226);
    EXPECT_EQ(light.blue, 150);
  }
  clear_light_lists();
  // The time of day sits in a shared instance and would otherwise carry over into later tests.
  WeatherFx::instance().reset();
}

}  // namespace
