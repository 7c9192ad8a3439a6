// The HD spell effects as the passes draw them, seen through recording
// sheets: key sampling, octants, placement, beams, the burning-tile loop and
// the caster/target flash, plus the hooks the program installs at start-up.
#include "client/effects/sprite_fx/spell_hd_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/sprite_fx/hd_fire.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/effects/sprite_fx/spell_hd_instances.h"
#include "client/effects/world_fx/hd_spell_flash.h"
#include "client/render/view_projection.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::sprite::SpriteDrawParams;
using qm::test::RecordingSprite;

constexpr std::int32_t kSpell = 5;
constexpr std::int64_t kStart = 1000000;  // a whole number of tile-loop periods

// Only the keys and the multiply flag are filled in, since sample_keys works on key times and
// indices; the indices need no matching frames here.
spell_hd::part_def part_with(std::vector<spell_hd::key> keys, bool multiply = false) {
  spell_hd::part_def p;
  p.keys = std::move(keys);
  p.multiply = multiply;
  return p;
}

// Keys sit at t = 0 and t = 10. An additive part blends both by distance, so t = 5 gives 0.5 each,
// and a share as small as 0.0005 is dropped from the count. A multiply part never blends: a key
// takes over half a frame before its own time, so index 1 starts at 9.5, not at the midpoint. Both
// kinds show from -0.5 to 10.5, ends included.
TEST(SpellHdSampleKeys, SteppedAndCrossFadedAcrossTheKeys) {
  struct Case {
    bool multiply;
    float t;
    std::int32_t count;
    std::int32_t first, second;
    float first_weight, second_weight;
  };
  const Case cases[] = {
      {false, 5.0f, 2, 0, 1, 0.5f, 0.5f},
      {false, 0.005f, 1, 0, -1, 0.9995f, 0},
      {false, 9.995f, 1, 1, -1, 0.9995f, 0},
      {false, -0.5f, 1, 0, -1, 1, 0},  // half a frame before the first key
      {false, 10.5f, 1, 1, -1, 1, 0},
      {false, -0.51f, 0, -1, -1, 0, 0},
      {false, 10.51f, 0, -1, -1, 0, 0},
      {true, -0.5f, 1, 0, -1, 1, 0},
      {true, 9.49f, 1, 0, -1, 1, 0},
      {true, 9.5f, 1, 1, -1, 1, 0},
      {true, 10.5f, 1, 1, -1, 1, 0},
      {true, 10.51f, 0, -1, -1, 0, 0},
      {true, -0.6f, 0, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.multiply ? "multiply" : "additive") << " t " << c.t);
    const spell_hd::sampled_frames s = spell_hd::sample_keys(part_with({{0, 0}, {10, 1}}, c.multiply), c.t);
    ASSERT_EQ(s.count, c.count);
    // Entries beyond the count are left unread, so the -1 and 0 in the table only fill the row.
    if (c.count > 0) {
      EXPECT_EQ(s.indices[0], c.first);
      EXPECT_NEAR(s.weights[0], c.first_weight, 1e-4);
    }
    if (c.count > 1) {
      EXPECT_EQ(s.indices[1], c.second);
      EXPECT_NEAR(s.weights[1], c.second_weight, 1e-4);
    }
  }
}

// An index of -1 marks a key that shows nothing. At t = 1 between keys 0 and 4 the additive part
// drops the hidden key's share, while the multiply part still holds its first key until 3.5.
TEST(SpellHdSampleKeys, NegativeIndexAndNoKeysDrawNothing) {
  for (const bool multiply : {false, true}) {
    EXPECT_EQ(spell_hd::sample_keys(part_with({{0, -1}}, multiply), 0.0f).count, 0);
    EXPECT_EQ(spell_hd::sample_keys(part_with({}, multiply), 0.0f).count, 0);
    // Fading out of a shown key into a hidden one keeps only the shown one.
    const spell_hd::sampled_frames s = spell_hd::sample_keys(part_with({{0, 2}, {4, -1}}, multiply), 1.0f);
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.indices[0], 2);
  }
}

// Multiply parts take blend mode 5 and ignore the opacity, so 0.25 still gives alpha 1. Additive
// parts take mode 1 and carry the opacity as alpha. An enlargement of 0 counts as 1, otherwise the
// sprite would shrink to nothing.
TEST(SpellHdDrawParams, BlendOpacityAndScale) {
  struct Case {
    bool multiply;
    std::int32_t up;
    float opacity;
    std::uint32_t blend;
    float alpha, scale;
  };
  const Case cases[] = {
      {true, 1, 0.25f, 5, 1.0f, 1.0f},
      {false, 1, 0.25f, 1, 0.25f, 1.0f},
      {false, 3, 1.0f, 1, 1.0f, 3.0f},
      {true, 0, 1.0f, 5, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    spell_hd::part_def p;
    p.multiply = c.multiply;
    p.up = c.up;
    const SpriteDrawParams params = spell_hd::make_draw_params(p, c.opacity);
    EXPECT_EQ(params.blend_mode, c.blend);
    EXPECT_FLOAT_EQ(params.alpha, c.alpha);
    EXPECT_FLOAT_EQ(params.scale, c.scale);
    EXPECT_FLOAT_EQ(params.rotation, 0.0f);
    EXPECT_FLOAT_EQ(params.scale_x, 1.0f);
    EXPECT_FALSE(params.tint);
  }
}

// Each test starts from cleared process statics and a clock it controls. With the camera at (100,
// 50), tile (10, 10) lands on screen at 10 × 32 - 100 = 220 and 10 × 32 - 50 = 270, the base of
// most expected positions below.
class SpellHdDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    // The clock callback captures this fixture, so TearDown has to remove it before the object
    // goes away.
    qm::shared::set_time_ms_source([this] { return now; });
    game.camera.x = 100;
    game.camera.y = 50;
  }
  void TearDown() override {
    // Some tests switch on the 3D view. This state is process-wide, so it is put back to its
    // defaults for the next test.
    qm::shared::render::view_projection_state() = {};
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }

  // A loaded record of `sheets` recording sheets; fms 100, 10 frames.
  spell_hd::spell_def& define(std::int32_t spell, int sheets) {
    // The record lives in the shared definitions table. It is wiped before it is filled, so
    // nothing from an earlier define() of the same spell remains.
    spell_hd::spell_def& def = spell_hd::definitions()[static_cast<std::size_t>(spell)];
    def = {};
    def.loaded = true;
    def.fms = 100.0f;
    def.n = 10;
    def.sprite_count = sheets;
    for (int i = 0; i < sheets; ++i) {
      auto* sheet = new RecordingSprite();
      // Sheets are stored under the key the drawing code looks up, which is how its draw calls end
      // up in the recording.
      game.effect_sprites.set(static_cast<std::uint64_t>(spell_hd::sprite_key(spell, i)), sheet);
    }
    return def;
  }
  // Valid only for a spell and index that define() has set up: the cast relies on a
  // RecordingSprite being stored under that key.
  RecordingSprite& sheet(std::int32_t spell, int index) {
    return *static_cast<RecordingSprite*>(
        game.effect_sprites.get(static_cast<std::uint64_t>(spell_hd::sprite_key(spell, index))));
  }
  // A part that shows sheet `index` (one sub-frame, 0) from the start.
  static spell_hd::part_def showing(std::int16_t index, char cls = 'T') {
    spell_hd::part_def p;
    p.cls = cls;
    // A key pairs a time with an index into frames, and a frame holds sheet, first sub-frame and
    // sub-frame count. The key's 0 is therefore the position in frames, not the sheet number.
    p.keys = {{0, 0}};
    p.frames = {{index, 0, 1}};
    return p;
  }
  // The target tile comes first, then the caster tile. Drawing at the moment of the start gives t
  // = 0 / 100 - 0.5 = -0.5, the earliest time at which a key at 0 is shown.
  void play(std::int32_t tx, std::int32_t ty, std::int32_t cx, std::int32_t cy) {
    spell_hd::instance inst;
    inst.spell = kSpell;
    inst.target_x = tx;
    inst.target_y = ty;
    inst.caster_x = cx;
    inst.caster_y = cy;
    inst.start = static_cast<std::int32_t>(kStart);
    spell_hd::instances().push_back(inst);
  }

  // Members are built in this order and destroyed in reverse, so the settings home exists before
  // the game and outlasts it.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = kStart;
};

// Each octant gets its own part and sheet, so the one sheet that records a draw names the octant
// chosen. Angles run from target to caster with y pointing down, in steps of 45°: straight above
// is -90°, step -2, which wraps to 6.
TEST_F(SpellHdDrawing, OctantFollowsTheCasterAroundTheTarget) {
  spell_hd::spell_def& def = define(kSpell, 8);
  def.has_oct = true;
  // A caster on the target tile gives no direction, so the record supplies the octant.
  def.oct_def = 3;
  for (std::int16_t o = 0; o < 8; ++o) {
    def.parts.push_back(showing(o));
    def.parts.back().oct = o;
  }
  struct Case {
    std::int32_t cx, cy;
    int octant;
  };
  const Case cases[] = {
      {10, 10, 3},  // on the target: the spell's default
      {11, 11, 1},  // lower right, 45°
      {10, 9, 6},   // straight above, −90°
      {11, 9, 7},   // −45°
      {9, 10, 4},   // left, 180°
      {12, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cx << "," << c.cy);
    // Recordings and instances outlive a loop pass; without clearing both, draws of the previous
    // case would be counted again.
    for (int i = 0; i < 8; ++i) sheet(kSpell, i).clear();
    spell_hd::instances().clear();
    play(10, 10, c.cx, c.cy);
    spell_hd::draw_object_layer(&game);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sheet(kSpell, i).draws().size(), i == c.octant ? 1u : 0u) << i;
  }
}

// Class 'T' places a part on the target tile and 'C' on the caster tile. The caster at (12, 11)
// stands at 12 × 32 = 384 and 11 × 32 = 352 before the camera is subtracted. The ground flag moves
// a part from the object pass to the ground pass.
TEST_F(SpellHdDrawing, LayersPlacementAndTheLifespan) {
  spell_hd::spell_def& def = define(kSpell, 3);
  def.parts = {showing(0, 'T'), showing(1, 'C'), showing(2, 'T')};
  def.parts[2].ground = true;
  play(10, 10, 12, 11);
  spell_hd::draw_object_layer(&game);
  ASSERT_EQ(sheet(kSpell, 0).draws().size(), 1u);
  EXPECT_EQ(sheet(kSpell, 0).draws()[0].x, 320 - 100);
  EXPECT_EQ(sheet(kSpell, 0).draws()[0].y, 320 - 50);
  ASSERT_EQ(sheet(kSpell, 1).draws().size(), 1u);
  EXPECT_EQ(sheet(kSpell, 1).draws()[0].x, 384 - 100);
  EXPECT_EQ(sheet(kSpell, 1).draws()[0].y, 352 - 50);
  EXPECT_TRUE(sheet(kSpell, 2).draws().empty());

  // The second assertion shows the passes do not overlap: sheet 0 still has just the one draw from
  // the object pass.
  spell_hd::draw_ground_layer(&game);
  EXPECT_EQ(sheet(kSpell, 2).draws().size(), 1u);
  EXPECT_EQ(sheet(kSpell, 0).draws().size(), 1u);

  // Past the last frame and while pending, nothing is drawn.
  sheet(kSpell, 0).clear();
  // Frame time is elapsed / fms - 0.5, here 1100 / 100 - 0.5.
  now = kStart + 1100;  // t = 10.5 > n
  spell_hd::draw_object_layer(&game);
  EXPECT_TRUE(sheet(kSpell, 0).draws().empty());
  // The clock goes back to a moment at which the part was drawn above, so only the pending flag
  // can explain the empty sheet.
  now = kStart;
  spell_hd::instances()[0].pending = true;
  spell_hd::draw_object_layer(&game);
  EXPECT_TRUE(sheet(kSpell, 0).draws().empty());
}

// Halfway between the keys both frames are drawn at alpha 0.5. A frame that spans several
// sub-frames draws them all at the same time and each gets the full 0.5; the weight is not divided
// among them.
TEST_F(SpellHdDrawing, AdditivePartsCrossFadeBetweenTheirSheets) {
  spell_hd::spell_def& def = define(kSpell, 2);
  spell_hd::part_def p;
  p.keys = {{0, 0}, {10, 1}};
  p.frames = {{0, 0, 1}, {1, 2, 2}};  // sheet 1: sub-frames 2 and 3
  def.parts = {p};
  play(10, 10, 10, 10);
  now = kStart + 550;  // t = 5
  spell_hd::draw_object_layer(&game);
  ASSERT_EQ(sheet(kSpell, 0).draws().size(), 1u);
  ASSERT_EQ(sheet(kSpell, 1).draws().size(), 2u);
  EXPECT_FLOAT_EQ(sheet(kSpell, 0).draws()[0].params.alpha, 0.5f);
  EXPECT_EQ(sheet(kSpell, 0).draws()[0].params.blend_mode, 1u);
  EXPECT_EQ(sheet(kSpell, 1).draws()[0].frame, 2);
  EXPECT_EQ(sheet(kSpell, 1).draws()[1].frame, 3);
  EXPECT_FLOAT_EQ(sheet(kSpell, 1).draws()[1].params.alpha, 0.5f);
}

// A 'P' part sits at target + u × line + v × normal, where the line runs to the caster. Three
// tiles right makes the line (96, 0) and the normal (0, 96), so u = 0.5 and v = 0.25 give (48,
// 24). With unit set, the length of d0 replaces the real distance: 48 gives (24, 12). Without a
// direction the offset is zero.
TEST_F(SpellHdDrawing, LinePlacementWithAndWithoutUnitLength) {
  spell_hd::spell_def& def = define(kSpell, 1);
  const float tx = 320 - 100;
  const float ty = 320 - 50;
  struct Case {
    const char* name;
    std::int32_t cx, cy;
    float u, v;
    bool unit;
    std::array<float, 2> d0;
    std::int32_t lift;
    float x, y;  // expected P + lift
  };
  const Case cases[] = {
      {"plain", 13, 10, 0.5f, 0.25f, false, {0, 0}, 0, tx + 48, ty + 24},
      {"unit", 13, 10, 0.5f, 0.25f, true, {48, 0}, 0, tx + 24, ty + 12},
      {"unit on the target", 10, 10, 0.5f, 0.25f, true, {48, 0}, 0, tx, ty},
      {"sub-pixel and lift", 13, 10, 0.3f, 0.1f, false, {0, 0}, -10, tx + 28.8f, ty + 9.6f - 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet(kSpell, 0).clear();
    spell_hd::instances().clear();
    spell_hd::part_def p = showing(0, 'P');
    p.u = c.u;
    p.v = c.v;
    p.unit = c.unit;
    p.d0 = c.d0;
    p.lift = c.lift;
    def.parts = {p};
    play(10, 10, c.cx, c.cy);
    spell_hd::draw_object_layer(&game);
    ASSERT_EQ(sheet(kSpell, 0).draws().size(), 1u);
    const RecordingSprite::Draw& d = sheet(kSpell, 0).draws()[0];
    // The position is split into a whole pixel in x and y and a fraction in the offsets. For 220 +
    // 28.8 that is 248 and 0.8, so the sum is compared and the fraction must stay within 0 to 1.
    EXPECT_NEAR(static_cast<float>(d.x) + d.params.offset_x, c.x, 1e-3);
    EXPECT_NEAR(static_cast<float>(d.y) + d.params.offset_y, c.y, 1e-3);
    EXPECT_GE(d.params.offset_x, 0.0f);
    EXPECT_LT(d.params.offset_x, 1.0f);
    EXPECT_GE(d.params.offset_y, 0.0f);
    EXPECT_LT(d.params.offset_y, 1.0f);
  }
}

// A beam is stretched by distance over the length of d0: 96 / 48 = 2 to the right, 64 / 32 = 2
// downwards. With the caster on the target there is no direction, and a reference of half a pixel
// is too short to divide by, so both draw nothing.
TEST_F(SpellHdDrawing, BeamsStretchToTheCasterAndTurnWithIt) {
  spell_hd::spell_def& def = define(kSpell, 1);
  struct Case {
    const char* name;
    std::int32_t cx, cy;
    std::array<float, 2> d0;
    bool drawn;
    float rotation, stretch;
  };
  const Case cases[] = {
      {"right", 13, 10, {48, 0}, true, 0.0f, 2.0f},
      {"below", 10, 12, {32, 0}, true, 90.0f, 2.0f},
      {"same tile", 10, 10, {48, 0}, false, 0, 0},
      {"short reference", 13, 10, {0.5f, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet(kSpell, 0).clear();
    spell_hd::instances().clear();
    spell_hd::part_def p = showing(0, 'B');
    p.d0 = c.d0;
    def.parts = {p};
    play(10, 10, c.cx, c.cy);
    spell_hd::draw_object_layer(&game);
    ASSERT_EQ(sheet(kSpell, 0).draws().size(), c.drawn ? 1u : 0u);
    // Skipped cases recorded no draw, so there is no first element to read.
    if (!c.drawn) continue;
    const RecordingSprite::Draw& d = sheet(kSpell, 0).draws()[0];
    EXPECT_NEAR(d.params.rotation, c.rotation, 1e-3);
    EXPECT_NEAR(d.params.scale_x, c.stretch, 1e-5);
    EXPECT_EQ(d.x, 220);  // beams start on the target
  }
}

// The turn is the caster's angle minus the angle of d0, here 0° - 90° = -90°. Only the direction
// of d0 matters for this part: its length of 10 does not stretch the sprite as it would a beam.
TEST_F(SpellHdDrawing, TurningPartsSubtractTheirReferenceAngle) {
  spell_hd::spell_def& def = define(kSpell, 1);
  spell_hd::part_def p = showing(0);
  p.rot = true;
  p.d0 = {0, 10};  // pointing down: 90°
  def.parts = {p};
  play(10, 10, 13, 10);  // caster to the right: 0°
  spell_hd::draw_object_layer(&game);
  ASSERT_EQ(sheet(kSpell, 0).draws().size(), 1u);
  EXPECT_NEAR(sheet(kSpell, 0).draws()[0].params.rotation, -90.0f, 1e-3);
  EXPECT_FLOAT_EQ(sheet(kSpell, 0).draws()[0].params.scale_x, 1.0f);
}

// Scaling also scales the frame's own offset, so an unturned part is shifted by offset × (up - 1):
// -4 × 2 = -8 and -6 × 2 = -12.
TEST_F(SpellHdDrawing, EnlargedFramesKeepTheirPivotUnlessTurned) {
  spell_hd::spell_def& def = define(kSpell, 1);
  sheet(kSpell, 0).set_frame_offset(-4, -6);
  spell_hd::part_def p = showing(0);
  p.up = 3;
  def.parts = {p};
  play(10, 10, 13, 10);
  spell_hd::draw_object_layer(&game);
  ASSERT_EQ(sheet(kSpell, 0).draws().size(), 1u);
  EXPECT_EQ(sheet(kSpell, 0).draws()[0].x, 220 - 8);
  EXPECT_EQ(sheet(kSpell, 0).draws()[0].y, 270 - 12);
  EXPECT_FLOAT_EQ(sheet(kSpell, 0).draws()[0].params.scale, 3.0f);

  sheet(kSpell, 0).clear();
  // The effect already playing picks this up, because parts are read from the record at draw time.
  // Once the part may turn, the shift is left out and it stays on the plain target position.
  def.parts[0].rot = true;
  def.parts[0].d0 = {10, 10};
  spell_hd::draw_object_layer(&game);
  ASSERT_EQ(sheet(kSpell, 0).draws().size(), 1u);
  EXPECT_EQ(sheet(kSpell, 0).draws()[0].x, 220);
  EXPECT_EQ(sheet(kSpell, 0).draws()[0].y, 270);
}

// In the 3D view the distance is the ground distance times the depth scale: 100 × 0.724 = 72.4. If
// the points cannot be projected, the result is marked invalid and falls back to distance 0 and
// scale 1, so callers never get a scale of 0.
TEST_F(SpellHdDrawing, DirectionThroughThe3dCamera) {
  auto& view = qm::shared::render::view_projection_state();
  view.view_active = true;
  view.eye_z = 1000.0f;  // looking straight down from 1000 above the ground
  const spell_hd::direction_info d = spell_hd::direction({0, 0}, {100, 0});
  ASSERT_TRUE(d.valid);
  EXPECT_NEAR(d.scale, 0.724f, 1e-5);
  EXPECT_NEAR(d.distance, 72.4f, 1e-3);
  EXPECT_NEAR(d.angle, 0.0f, 1e-4);

  // This height is for the failing case only; it is raised again before the beam below, which
  // needs a valid direction to be drawn.
  view.eye_z = 10.0f;  // the ground lies nearer than the near plane
  const spell_hd::direction_info near = spell_hd::direction({0, 0}, {100, 0});
  EXPECT_FALSE(near.valid);
  EXPECT_FLOAT_EQ(near.distance, 0.0f);
  EXPECT_FLOAT_EQ(near.scale, 1.0f);

  // A beam keeps its 2D stretch: the depth scale cancels out.
  view.eye_z = 1000.0f;
  spell_hd::spell_def& def = define(kSpell, 1);
  spell_hd::part_def p = showing(0, 'B');
  p.d0 = {48, 0};
  def.parts = {p};
  play(10, 10, 13, 10);
  spell_hd::draw_object_layer(&game);
  ASSERT_EQ(sheet(kSpell, 0).draws().size(), 1u);
  EXPECT_NEAR(sheet(kSpell, 0).draws()[0].params.scale_x, 2.0f, 1e-4);
  // The part's placement is handed back once it is drawn.
  EXPECT_TRUE(view.view_active);
}

// Records 100 and 101 are the two looks a burning tile can have. Both get the same ten steps, so
// the frame number reveals the phase and the sheet reveals the variant.
class SpellHdTileLoop : public SpellHdDrawing {
 protected:
  void SetUp() override {
    // The base set-up comes first: it resets the process statics, which would otherwise take the
    // records defined below with them.
    SpellHdDrawing::SetUp();
    for (const std::int32_t variant : {100, 101}) {
      spell_hd::spell_def& def = define(variant, 1);
      // Stepped through sub-frames 0..9, one per 100 ms: the frame is the phase.
      spell_hd::part_def p;
      // A multiply part shows exactly one key at a time. An additive one would cross-fade and
      // record two draws for most phases.
      p.multiply = true;
      for (std::int16_t k = 0; k < 10; ++k) {
        p.keys.push_back({k, k});
        p.frames.push_back({0, k, 1});
      }
      def.parts = {p};
    }
  }
  // The frame drawn for the tile, or -1 when none.
  int frame_of(std::int32_t variant, int tx, int ty) {
    // The sheet is cleared first, so the first recorded draw belongs to this call. A true result
    // only says the loop has taken the tile over, not that something was drawn. The screen
    // position is passed in ready-made, hence no camera offset in the expected 40 and 60.
    sheet(variant, 0).clear();
    EXPECT_TRUE(spell_hd::draw_tile_loop(&game, tx, ty, 40, 60));
    const auto& draws = sheet(variant, 0).draws();
    if (draws.empty()) return -1;
    EXPECT_EQ(draws[0].x, 40);
    EXPECT_EQ(draws[0].y, 60);
    return draws[0].frame;
  }
};

// The start is a multiple of 1000 ms, so tile (1, 0) is simply 919 ms into its loop: t = 919 / 100
// - 0.5 = 8.69, past the 8.5 at which key 9 takes over. For 838 ms t is 7.88, which gives key 8.
TEST_F(SpellHdTileLoop, EachTileRunsTheLoopWithItsOwnPhase) {
  // Phases (x × 7919 + y × 104729) mod 1000: 919 and 838 ms.
  EXPECT_EQ(frame_of(100, 1, 0), 9);
  EXPECT_EQ(frame_of(100, 2, 0), 8);
  EXPECT_EQ(frame_of(100, 1, 0), 9);
  // 919 + 200 = 1119 wraps to 119 ms, so t = 0.69 and key 1 shows. Asking twice at one moment must
  // not advance the loop.
  now += 200;
  EXPECT_EQ(frame_of(100, 1, 0), 1);
  EXPECT_EQ(frame_of(100, 1, 0), 1);
}

// A cast entry holds spell, tile x, tile y and time. It counts up to 3 tiles away on each axis, so
// (13, 7) is near (10, 10) although both axes differ by 3, and up to 60000 ms of age inclusive.
// The newest counting entry of 40 or 41 decides, and 41 selects record 101.
TEST_F(SpellHdTileLoop, ARecentNearbyCastOfSpell41PicksTheOtherVariant) {
  const std::int32_t t = static_cast<std::int32_t>(kStart);
  struct Case {
    const char* name;
    std::vector<spell_hd::recent_cast> casts;
    std::int32_t variant;
  };
  const Case cases[] = {
      {"none", {}, 100},
      {"near", {{41, 13, 7, t - 60000}}, 101},
      {"too far", {{41, 14, 10, t - 1000}}, 100},
      {"too old", {{41, 10, 10, t - 60001}}, 100},
      {"a later 40 wins", {{41, 10, 10, t - 2000}, {40, 11, 10, t - 1000}}, 100},
      {"a tie goes to the later entry", {{40, 10, 10, t - 1000}, {41, 11, 10, t - 1000}}, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spell_hd::recent_casts() = c.casts;
    const std::int32_t other = c.variant == 100 ? 101 : 100;
    // frame_of() clears only the sheet it asks about, so the other variant's sheet is cleared here
    // before it is checked for stray draws.
    sheet(other, 0).clear();
    EXPECT_NE(frame_of(c.variant, 10, 10), -1);
    EXPECT_TRUE(sheet(other, 0).draws().empty());
  }
}

// The call still returns true while the sheet loads: the loop keeps the tile and requests the
// sheet once, in the background.
TEST_F(SpellHdTileLoop, LoadingSheetsAreAskedForAndTheTileStaysEmpty) {
  sheet(100, 0).unload();
  sheet(100, 0).clear();
  EXPECT_TRUE(spell_hd::draw_tile_loop(&game, 3, 4, 0, 0));
  EXPECT_TRUE(sheet(100, 0).draws().empty());
  EXPECT_EQ(sheet(100, 0).async_loads().size(), 1u);
}

// Each condition is restored before the next is broken, so every false has a single cause: the
// setting, the missing record, or a record without frames, whose loop period of n × fms would be
// zero.
TEST_F(SpellHdTileLoop, NotTakenOverWithoutTheSettingOrTheRecord) {
  ConfigManager::get().display.spellsHd = false;
  EXPECT_FALSE(spell_hd::draw_tile_loop(&game, 3, 4, 0, 0));
  ConfigManager::get().display.spellsHd = true;
  spell_hd::definitions()[100].loaded = false;
  EXPECT_FALSE(spell_hd::draw_tile_loop(&game, 3, 4, 0, 0));
  spell_hd::definitions()[100].loaded = true;
  spell_hd::definitions()[100].n = 0;
  EXPECT_FALSE(spell_hd::draw_tile_loop(&game, 3, 4, 0, 0));
}

// The hook receives the tile first and the screen position second. Tile (1, 0) at the start time
// must give frame 9, the same as a direct call to the loop.
TEST_F(SpellHdTileLoop, TheBurningTileHookDrawsThroughTheLoop) {
  spell_hd::install_drawing_hooks(&game);
  sheet(100, 0).clear();
  EXPECT_TRUE(draw_hd_fire(1, 0, 40, 60));
  ASSERT_EQ(sheet(100, 0).draws().size(), 1u);
  EXPECT_EQ(sheet(100, 0).draws()[0].frame, 9);
}

// The two colour lists have one entry per 100 ms frame and serve the two roles an object can have
// in an effect, caster and target. Their first entries are equal, so the sum shows whether one or
// both were used.
class SpellHdFlash : public SpellHdDrawing {
 protected:
  void SetUp() override {
    SpellHdDrawing::SetUp();
    spell_hd::spell_def& def = define(kSpell, 1);
    def.flash[0] = {{100, 0, 0}, {0, 0, 0}};
    def.flash[1] = {{100, 0, 0}, {1, 1, 0}};
  }
  // Both stand on one tile because the flash depends on object ids and time, not on positions.
  void play_on(std::int32_t target_id, std::int32_t caster_id) {
    play(10, 10, 10, 10);
    spell_hd::instances().back().target_id = target_id;
    spell_hd::instances().back().caster_id = caster_id;
  }
  std::int32_t stamp(std::int64_t ms) const { return static_cast<std::int32_t>(ms); }
};

// Object 7 is caster and target at once, so red adds up to 100 + 100 = 200. The brightest channel
// becomes the alpha, 200 / 255, and the tint is scaled so that this channel reads 255.
TEST_F(SpellHdFlash, CasterAndTargetColoursAddUp) {
  play_on(7, 7);
  SpriteDrawParams out;
  ASSERT_TRUE(spell_hd::flash_for(7, stamp(kStart + 50), out));
  EXPECT_FLOAT_EQ(out.alpha, 200.0f / 255.0f);
  EXPECT_EQ(out.tint_r, 255);
  EXPECT_EQ(out.tint_g, 0);
  EXPECT_EQ(out.tint_b, 0);
  EXPECT_TRUE(out.tint);
  EXPECT_EQ(out.blend_mode, 1u);

  // Only the target's colour for the target of a second effect.
  play_on(8, 9);
  ASSERT_TRUE(spell_hd::flash_for(8, stamp(kStart), out));
  EXPECT_FLOAT_EQ(out.alpha, 100.0f / 255.0f);
}

// At 150 ms the second entries add up to (1, 1, 0), too faint to draw; at 250 ms both lists have
// ended. Id 0 stands for no object, so it gets no flash even while an effect carries that id.
TEST_F(SpellHdFlash, NoFlashWhenTooFaintPastTheListOrForNoObject) {
  play_on(7, 7);
  SpriteDrawParams out;
  EXPECT_FALSE(spell_hd::flash_for(7, stamp(kStart + 150), out));  // brightest channel 1
  EXPECT_FALSE(spell_hd::flash_for(7, stamp(kStart + 250), out));  // past both lists
  EXPECT_FALSE(spell_hd::flash_for(6, stamp(kStart), out));
  spell_hd::instances().clear();
  play_on(0, 0);
  EXPECT_FALSE(spell_hd::flash_for(0, stamp(kStart), out));
  spell_hd::instances().back().pending = true;
  play_on(7, 0);
  // Here the id and the time would both give a flash, so the pending flag alone must suppress it.
  spell_hd::instances().back().pending = true;
  EXPECT_FALSE(spell_hd::flash_for(7, stamp(kStart), out));
}

// any() lets the world pass skip the lookup when no effect exists. The stamp 3 lies far before the
// effect's start, so a result of 100 / 255 is possible only if the hook reads the clock, which
// still stands at the start.
TEST_F(SpellHdFlash, TheWorldPassAsksOnlyWhileAnEffectPlays) {
  namespace flash = qm::client::hd_spell_flash;
  spell_hd::install_drawing_hooks(&game);
  EXPECT_FALSE(flash::any());
  play_on(7, 0);
  EXPECT_TRUE(flash::any());
  SpriteDrawParams out;
  // The hook reads the effects' own clock, whatever stamp the pass brings.
  ASSERT_TRUE(flash::params(7, 3, out));
  EXPECT_FLOAT_EQ(out.alpha, 100.0f / 255.0f);
}

}  // namespace
