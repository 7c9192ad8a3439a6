// Effects as world lights on dark maps and their ground glows, with effects
// put straight into the manager's slots and recording sprites.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/base/static_reset.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/light_cluster.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/sprite_fx/spell_hd_lights.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;

// Checks what draw_lights() does with the effects held in the manager's slots: it pushes lights
// into the global lists when the map is dark, and draws ground glows whether it is dark or not.
// The fixture sets a dark map, a recording renderer and one recording sheet per sprite index, and
// the tests then fill slots, run one draw and read the lists and sheets back. Some types light a
// spot of their own, while others pool into a weighted cluster that gives a single light. The
// light lists are process-wide, so tests that draw repeatedly clear them in between.
constexpr int kViewX = 1000;
constexpr int kViewY = 2000;

// Starts from a dark map with the camera at (kViewX, kViewY), so an effect put at kViewX + 100 is
// expected at screen x 100. Tests that want no darkness change map_key themselves.
class EffectLights : public ::testing::Test {
 protected:
  EffectLights() : renderer(std::make_shared<qm::test::CallRecord>()) {}
  void SetUp() override {
    qm::shared::reset_process_statics();
    game.renderer = &renderer;
    game.map_key = "deathzone";
    game.camera.x = kViewX;
    game.camera.y = kViewY;
    // These are the sheet numbers the glow table below expects. The map keeps a plain pointer to
    // each sheet, so a test can read its draws after the sheet has been handed to effect_sprites.
    for (int index : {0, 24, 30, 75, 76, 77, 78, 58, 59, 102, 95}) {
      auto* sheet = new RecordingSprite(16);
      sheets[index] = sheet;
      game.effect_sprites.set(static_cast<std::uint64_t>(index), sheet);
    }
    game.effects->set_extra(&game.effect_sprites);
  }
  // The renderer is declared after game and so is destroyed before it; game.renderer is cleared
  // here so that game never holds a dangling pointer. The lists and statics are emptied for the
  // next test in the process.
  void TearDown() override {
    game.effects->clear();
    game.renderer = nullptr;
    clear_light_lists();
    qm::shared::reset_process_statics();
  }

  // Fills a slot directly, bypassing the manager's own creation path. An effect already in the
  // slot is destroyed, so a reference returned earlier for that slot must not be used afterwards.
  // The frame values are narrowed to eight bits, which is why the tests stay within -128 to 127.
  CEffect& put(int slot, int type, int x, int y, int frame = 0, int frame_max = 9) {
    auto e = std::make_unique<CEffect>();
    e->type = static_cast<std::int16_t>(type);
    e->x = x;
    e->y = y;
    e->frame = static_cast<std::int8_t>(frame);
    e->frame_max = static_cast<std::int8_t>(frame_max);
    CEffect& ref = *e;
    game.effects->slots[static_cast<std::size_t>(slot)] = std::move(e);
    return ref;
  }
  // Sums over the whole set of sheets, so a total of 1 next to one draw on the expected sheet also
  // proves that no other sheet was touched.
  int glow_draws() const {
    int n = 0;
    for (const auto& [index, sheet] : sheets) n += static_cast<int>(sheet->draws().size());
    return n;
  }
  void clear_draws() {
    for (auto& [index, sheet] : sheets) sheet->clear();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::RecordingRenderer renderer;
  std::map<int, RecordingSprite*> sheets;
};

struct Expected {
  int x, y, radius, strength, red, green, blue;
};

// Softness and vertical scale are fixed here because lights pushed by effects are expected to
// share them; only place, radius, strength and colour vary by case.
void expect_light(const WorldLight& l, const Expected& e) {
  EXPECT_EQ(l.x, e.x);
  EXPECT_EQ(l.y, e.y);
  EXPECT_EQ(l.radius, e.radius);
  EXPECT_EQ(l.strength, e.strength);
  EXPECT_EQ(l.red, e.red);
  EXPECT_EQ(l.green, e.green);
  EXPECT_EQ(l.blue, e.blue);
  EXPECT_FLOAT_EQ(l.softness, 0.0f);
  EXPECT_FLOAT_EQ(l.vertical_scale, 0.62f);
}

// Traces the shaping by numbers. Strength becomes 120 × √(strength / 1000), capped at 90 and
// truncated, and a result of 0 pushes nothing. Radius is 100 + 1.2 × size, so size 50 gives 160.
// Each channel is moved to twice its distance from the mean, then scaled so the brightest reaches
// 255: (300, 100, −100) × 0.85 gives (255, 85, 0) once the negative is held at 0.
TEST_F(EffectLights, EffectLightIsShapedBeforeItJoinsTheList) {
  struct Case {
    float strength, red, green, blue, size;
    bool pushed;
    Expected light;
    int halo_red;
  };
  const Case cases[] = {
      // 120 × √1 = 120, held at 90; grey stays grey and is brought to 255.
      {1000, 100, 100, 100, 0, true, {10, 20, 100, 90, 255, 255, 255}, 28},
      // 120 × √0.1 = 37.9; (200, 100, 0) pushed apart from 100: (300, 100, −100).
      {100, 200, 100, 0, 50, true, {10, 20, 160, 37, 255, 85, 0}, 28},
      {0.01f, 200, 100, 0, 0, false, {}, 0},  // 0.38 truncates to 0
      {0, 200, 100, 0, 0, false, {}, 0},
      {-5, 200, 100, 0, 0, false, {}, 0},
      // Black: the brightest channel counts as 1.
      {1000, 0, 0, 0, 0, true, {10, 20, 100, 90, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    clear_light_lists();
    spell_hd::push_light_if_dark(&game, 10.0f, 20.0f, c.strength, c.red, c.green, c.blue, c.size);
    ASSERT_EQ(world_lights().size(), c.pushed ? 1u : 0u) << c.strength;
    if (!c.pushed) continue;
    expect_light(world_lights()[0], c.light);
    ASSERT_EQ(halo_lights().size(), 1u);
    EXPECT_EQ(halo_lights()[0].red, c.halo_red);
  }
  // The first case's values again, which gave a light of strength 90 on the dark map, so the map
  // key alone explains the empty list.
  clear_light_lists();
  game.map_key = "town";
  spell_hd::push_light_if_dark(&game, 10.0f, 20.0f, 1000, 100, 100, 100, 0);
  EXPECT_TRUE(world_lights().empty());
}

// Two equal weights at x 100 and 164 centre on 132, and each lies 32 away, which is the spread.
// The centre is a weighted mean, so resolve() needs enough weight to divide by.
TEST(LightClusterMaths, CentreSpreadAndTheWeightThreshold) {
  LightCluster two;
  two.add(900, 100, 240);
  two.add(900, 164, 240);
  float cx = 0, cy = 0, spread = 0;
  ASSERT_TRUE(two.resolve(cx, cy, spread));
  EXPECT_FLOAT_EQ(two.weight, 1800.0f);
  EXPECT_FLOAT_EQ(cx, 132.0f);
  EXPECT_FLOAT_EQ(cy, 240.0f);
  EXPECT_FLOAT_EQ(spread, 32.0f);

  // 0.6 + 0.4 comes to exactly 1 and is refused, as is an empty cluster; another 0.01 tips it
  // over. The weight must therefore be above 1, not merely reach it.
  LightCluster faint;
  faint.add(0.6f, 10, 10);
  faint.add(0.4f, 20, 10);
  EXPECT_FALSE(faint.resolve(cx, cy, spread));
  EXPECT_FALSE(LightCluster{}.resolve(cx, cy, spread));
  faint.add(0.01f, 20, 10);
  EXPECT_TRUE(faint.resolve(cx, cy, spread));
}

// The slots are far apart to show that clustering goes by type, not by neighbouring slots. The
// effects stand at screen y 200 but the light is expected at 240, since type 34 contributes a
// point 40 pixels below its position.
TEST_F(EffectLights, TwoTypeThirtyFourEffectsGiveOneLightMidway) {
  put(3, 34, kViewX + 100, kViewY + 200);
  put(900, 34, kViewX + 164, kViewY + 200);
  game.effects->draw_lights();
  ASSERT_EQ(world_lights().size(), 1u);
  // Spread 32: radius 32 × 1.2 + 100; strength 1800 held at 90; the colour
  // (206, 162, 163) pushed apart and brought up to 255, each channel truncated.
  expect_light(world_lights()[0], {132, 240, 138, 90, 255, 159, 161});
}

TEST_F(EffectLights, ClusterWeightsFollowTheirTypes) {
  // A type-72 effect at its last frame weighs 600 × (1 − 9/10) = 60.
  put(0, 72, kViewX + 50, kViewY + 60, 9, 9);
  // Weight 60 gives 120 × √0.06 = 29.4, truncated to 29. With a single member the spread is 0,
  // which leaves the radius at its base of 100.
  game.effects->draw_lights();
  ASSERT_EQ(world_lights().size(), 1u);
  expect_light(world_lights()[0], {50, 60, 100, 29, 159, 211, 255});

  // Past its last frame it weighs nothing, and a weightless cluster is dark.
  clear_light_lists();
  // Frame 10 with a last frame of 9 makes the factor 1 − 10/10 = 0. The type-80 effect at frame 12
  // is also past its end and must not bring the cluster back above the threshold.
  game.effects->slot(0)->frame = 10;
  put(1, 80, kViewX, kViewY, 12, 9);
  game.effects->draw_lights();
  EXPECT_TRUE(world_lights().empty());

  // Types 47–49 rise with their value: n = (60 − 20) / 4 = 10, lifted by
  // 220 − 2·10·19 = −160; type 71 weighs 260 at its place.
  clear_light_lists();
  game.effects->clear();
  // The light's y is 400 − 160 = 240. The weight behind strength 56 is 220, the same weight the
  // mixed case below uses for type 47.
  put(0, 48, kViewX + 100, kViewY + 400).value = 60;
  game.effects->draw_lights();
  ASSERT_EQ(world_lights().size(), 1u);
  EXPECT_EQ(world_lights()[0].y, 240);
  EXPECT_EQ(world_lights()[0].strength, 56);  // 120 × √0.22
  clear_light_lists();
  game.effects->clear();
  // With n at 0 the offset is the full 220, so this effect counts at y 620. The mean with the
  // type-71 effect is 500.8 and the test expects 501: positions are rounded, whereas strengths and
  // colours are truncated.
  put(0, 47, kViewX + 100, kViewY + 400).value = -2000000000;  // n held at 0
  put(1, 71, kViewX + 100, kViewY + 400);
  game.effects->draw_lights();
  ASSERT_EQ(world_lights().size(), 1u);
  // (220 × 620 + 260 × 400) / 480.
  EXPECT_EQ(world_lights()[0].y, 501);
}

// These types do not pool: each effect gives its own light, in slot order. Type 7 has radius 122
// and type 100 has 112. The mean of (117, 100, 139) is 118.7, so doubling the distances gives
// about (115, 81, 159), and scaling by 255/159.3 gives (184, 130, 255).
TEST_F(EffectLights, SingleLightsOfTheLitTypes) {
  put(0, 7, kViewX + 10, kViewY + 20, 0, 9);
  put(1, 7, kViewX + 30, kViewY + 40, -3, 9);  // negative frames still light
  put(2, 100, kViewX + 50, kViewY + 60);
  put(3, 7, kViewX, kViewY, 10, 9);  // burnt out: no strength
  game.effects->draw_lights();
  ASSERT_EQ(world_lights().size(), 3u);
  // 506 → 120 × √0.506 = 85.4; colour (117, 100, 139) shaped.
  expect_light(world_lights()[0], {10, 20, 122, 85, 184, 130, 255});
  expect_light(world_lights()[1], {30, 40, 122, 85, 184, 130, 255});
  expect_light(world_lights()[2], {50, 60, 112, 85, 184, 130, 255});
}

// The strength is symmetrical about frame 5: 64 at frames 1 and 9, the cap of 90 in the middle,
// and no light at frame 0 or at 10, one past the last frame.
TEST_F(EffectLights, AreaMarkLightRisesToMidAnimationAndFallsBack) {
  struct Case {
    int type, frame;
    bool lit;
    int strength;
  };
  const Case cases[] = {
      {166, 0, false, 0}, {166, 1, true, 64}, {166, 5, true, 90},
      {166, 9, true, 64}, {166, 10, false, 0}, {195, 5, true, 90},
  };
  for (const Case& c : cases) {
    clear_light_lists();
    CEffect& e = put(0, c.type, 0, 0, c.frame, 9);
    e.dst_x = 40;
    e.dst_y = 70;
    game.effects->draw_lights();
    ASSERT_EQ(world_lights().size(), c.lit ? 1u : 0u) << c.type << " " << c.frame;
    if (!c.lit) continue;
    const WorldLight& l = world_lights()[0];
    // The mark shines from the centre of its destination tile, hence the extra 16, and not from
    // the effect's own position, which is left at (0, 0). For tile (40, 70) that is (296, 256) on
    // screen.
    EXPECT_EQ(l.x, 40 * 32 + 16 - kViewX);
    EXPECT_EQ(l.y, 70 * 32 + 16 - kViewY);
    EXPECT_EQ(l.radius, 136);
    EXPECT_EQ(l.strength, c.strength);
    if (c.type == 166) {
      EXPECT_EQ(l.red, 255);
      EXPECT_EQ(l.green, 197);
      EXPECT_EQ(l.blue, 65);
    } else {
      EXPECT_EQ(l.red, 80);
      EXPECT_EQ(l.green, 180);
      EXPECT_EQ(l.blue, 255);
    }
  }
}

// One effect of each kind, since type 100 lights on its own and type 34 through a cluster; the
// flag has to stop both paths as well as the glow.
TEST_F(EffectLights, SuppressedEffectGivesNeitherLightNorGlow) {
  put(0, 100, kViewX + 50, kViewY + 60).suppressed = 1;
  put(1, 34, kViewX + 50, kViewY + 60).suppressed = 1;
  game.effects->draw_lights();
  EXPECT_TRUE(world_lights().empty());
  EXPECT_EQ(glow_draws(), 0);
}

// Removes the conditions for a light one at a time: a map that is not dark, cave darkness switched
// off, and no renderer. Glows depend on none of these, so each step still expects exactly one
// draw.
TEST_F(EffectLights, WithoutDarknessNoLightsButGlowsStillDraw) {
  game.map_key = "town";
  put(0, 100, kViewX + 50, kViewY + 60);
  game.effects->draw_lights();
  EXPECT_TRUE(world_lights().empty());
  EXPECT_EQ(sheets[0]->draws().size(), 1u);

  clear_draws();
  game.map_key = "deathzone";
  set_cave_darkness_off(true);
  game.effects->draw_lights();
  EXPECT_TRUE(world_lights().empty());
  EXPECT_EQ(sheets[0]->draws().size(), 1u);

  clear_draws();
  // Darkness is switched back on first, so that the missing renderer is the sole reason for the
  // empty list.
  set_cave_darkness_off(false);
  game.renderer = nullptr;
  game.effects->draw_lights();
  EXPECT_TRUE(world_lights().empty());
  EXPECT_EQ(sheets[0]->draws().size(), 1u);
}

// Each row gives an effect's type, frame and destination, then the one draw expected from it.
// Types 5, 10 and 7 change from plain blend 1 or vary their tint with the frame. Types 75 to 77
// use the destination as a drift per frame: (2, −1) at frame 3 moves (100, 200) to (106, 197).
// Types 150 to 190 glow at the tile's corner, and 177 and 183 lie 30 and 40 pixels below it.
TEST_F(EffectLights, GroundGlowTable) {
  struct Case {
    int type, frame, dst_x, dst_y;
    int sprite, drawn_frame, x, y;
    unsigned blend;
    float alpha;
    int tint;  // the colour offset of blend 2
  };
  // The effect stands at (100, 200) on screen; its destination tile (40, 70)
  // is at (280, 240).
  const Case cases[] = {
      {5, 3, 0, 0, 0, 1, 100, 230, 1, 1.0f, 0},
      {5, 8, 0, 0, 0, 1, 100, 230, 2, 1.0f, -1},
      {6, 7, 0, 0, 0, 1, 100, 230, 1, 1.0f, 0},
      {10, 8, 0, 0, 0, 1, 100, 230, 2, 1.0f, 1},
      {7, 1, 0, 0, 0, 1, 100, 230, 1, 1.0f, 0},
      {7, 4, 0, 0, 0, 1, 100, 230, 2, 1.0f, -2},
      {16, -3, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {61, 0, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {66, 0, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {100, 0, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {110, 0, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {120, 0, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {130, 0, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {137, 0, 0, 0, 0, 1, 100, 230, 2, 1.0f, -5},
      {69, 0, 0, 0, 0, 1, 100, 230, 1, 0.25f, 0},
      {70, 0, 0, 0, 0, 1, 100, 230, 1, 0.25f, 0},
      {40, 6, 0, 0, 0, 1, 100, 200, 2, 1.0f, 1},
      {56, 2, 0, 0, 0, 1, 100, 200, 1, 1.0f, 0},
      {52, 4, 0, 0, 24, 4, 100, 200, 1, 1.0f, 0},
      {57, 3, 0, 0, 30, 3, 100, 200, 1, 1.0f, 0},
      {74, 2, 0, 0, 75, 2, 100, 235, 1, 1.0f, 0},
      {75, 3, 2, -1, 76, 3, 106, 197, 1, 0.25f, 0},
      {76, 2, -4, 5, 77, 2, 92, 210, 1, 0.25f, 0},
      {77, 0, 9, 9, 78, 0, 100, 200, 1, 0.25f, 0},
      {150, 2, 40, 70, 58, 2, 280, 240, 1, 1.0f, 0},
      {180, 2, 40, 70, 59, 2, 280, 240, 1, 1.0f, 0},
      {190, 5, 40, 70, 59, 5, 280, 240, 1, 1.0f, 0},
      {177, 2, 40, 70, 102, 2, 280, 270, 1, 1.0f, 0},
      {183, 2, 40, 70, 95, 2, 280, 280, 1, 1.0f, 0},
  };
  game.map_key = "town";
  for (const Case& c : cases) {
    game.effects->clear();
    clear_draws();
    CEffect& e = put(0, c.type, kViewX + 100, kViewY + 200, c.frame);
    e.dst_x = c.dst_x;
    e.dst_y = c.dst_y;
    game.effects->draw_lights();
    ASSERT_EQ(glow_draws(), 1) << "type " << c.type;
    ASSERT_EQ(sheets[c.sprite]->draws().size(), 1u) << "type " << c.type;
    const RecordingSprite::Draw& d = sheets[c.sprite]->draws()[0];
    EXPECT_EQ(d.frame, c.drawn_frame) << "type " << c.type;
    EXPECT_EQ(d.x, c.x) << "type " << c.type;
    EXPECT_EQ(d.y, c.y) << "type " << c.type;
    EXPECT_EQ(d.params.blend_mode, c.blend) << "type " << c.type;
    EXPECT_FLOAT_EQ(d.params.alpha, c.alpha) << "type " << c.type;
    // Blend 1 rows carry 0 in the tint column, and that column is not checked for them.
    if (c.blend == 2) {
      EXPECT_TRUE(d.params.tint) << "type " << c.type;
      EXPECT_EQ(d.params.tint_r, c.tint) << "type " << c.type;
      EXPECT_EQ(d.params.tint_g, c.tint);
      EXPECT_EQ(d.params.tint_b, c.tint);
    }
  }
}

// Types 5, 6, 52 and 40 wait for frame 0, unlike type 16, which glows at frame −3 in the table
// above. The rest have no glow entry, and the negative and very large types check that the lookup
// copes with any type number.
TEST_F(EffectLights, NoGlowBeforeTheStartFrameOrForOtherTypes) {
  game.map_key = "town";
  put(0, 5, kViewX, kViewY, -1);
  put(1, 6, kViewX, kViewY, -2);
  put(2, 52, kViewX, kViewY, -1);
  put(3, 40, kViewX, kViewY, -5);
  put(4, 8, kViewX, kViewY, 0);
  put(5, 257, kViewX, kViewY, 0);
  put(6, -7, kViewX, kViewY, 0);
  put(7, 32000, kViewX, kViewY, 0);
  game.effects->draw_lights();
  EXPECT_EQ(glow_draws(), 0);
  // Moving one effect to frame 0 brings exactly its glow, which shows the silence before came from
  // the frame.
  game.effects->slot(0)->frame = 0;
  game.effects->draw_lights();
  EXPECT_EQ(glow_draws(), 1);
}

// Positions, tiles and values at the integer limits must saturate instead of wrapping, because the
// camera offset, the tile size and the drift per frame would each overflow here.
TEST_F(EffectLights, ExtremeServerValuesStayBounded) {
  constexpr int kMax = 2147483647;
  // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
  // spelled as one negated int literal.
  constexpr int kMin = -2147483647 - 1;
  CEffect& drift = put(0, 75, kMax, kMin, 127);
  drift.dst_x = kMax;
  drift.dst_y = kMin;
  CEffect& tile = put(1, 183, 0, 0, 1);
  tile.dst_x = kMax;
  tile.dst_y = kMin;
  // A last frame of −1 makes the frame count, last frame + 1, zero. The type-72 effect below has
  // the same length, so both test the fade at a zero divisor.
  CEffect& mark = put(2, 166, 0, 0, 4, -1);  // an empty animation
  mark.dst_x = kMin;
  mark.dst_y = kMax;
  put(3, 48, kMax, kMin).value = kMax;
  put(4, 48, kMin, kMax).value = kMin;
  put(5, 72, 0, 0, 3, -1);
  game.effects->draw_lights();
  ASSERT_EQ(sheets[76]->draws().size(), 1u);
  EXPECT_EQ(sheets[76]->draws()[0].x, kMax);
  EXPECT_EQ(sheets[76]->draws()[0].y, kMin);
  ASSERT_EQ(sheets[95]->draws().size(), 1u);
  EXPECT_EQ(sheets[95]->draws()[0].x, kMax);
  EXPECT_EQ(sheets[95]->draws()[0].y, kMin);
  EXPECT_LE(world_lights().size(), 2u);
}

// No sprite table is set here. Type 52 at frame 2 is past its start frame and would otherwise
// draw, so the call has to return without touching a sheet.
TEST(EffectLightsWithoutSprites, GlowsDrawNothingWhenTheTableIsMissing) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::shared::reset_process_statics();
  auto e = std::make_unique<CEffect>();
  e->type = 52;
  e->frame = 2;
  game.effects->slots[0] = std::move(e);
  game.effects->draw_lights();
  game.effects->clear();
  EXPECT_TRUE(world_lights().empty());
}

}  // namespace
