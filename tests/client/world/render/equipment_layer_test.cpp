// One dyed equipment layer: palette dyes, colour cycles on the clock, the
// ghost look, layer alpha, the cape picture, and the draw override's guard.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/assets/sprite_draw_params.h"
#include "client/windows/items/custom_dye.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// Draws single equipment layers into a recording sprite and compares the draw parameters that come
// out. The fixture puts its sheet at number 40, a palette whose entries can be worked out by hand,
// and one custom dye at slot 9; draw() then calls draw_equipment_layer and hands back the recorded
// parameters for checking. The dye table and the time source are global, so the destructor resets
// both. The last two tests need no sheet: they look directly at the ghost parameters and at the
// guard on the global draw override.
class DyedLayer : public ::testing::Test {
 protected:
  DyedLayer() {
    sheet = new RecordingSprite();
    game.equipment_sprites.set(40, sheet);
    for (int i = 0; i < 256; ++i) {
      // Three different ramps keep the channels apart and make expected colours easy to work out:
      // entry 200 is 200, 55, 100 and entry 7 is 7, 248, 3, since 7 / 2 drops the half.
      game.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                   static_cast<std::uint8_t>(255 - i),
                                                   static_cast<std::uint8_t>(i / 2), 255};
    }
    custom_dye_table()[9] = CustomDyeEntry{2, 11, 22, 33, 444};
  }
  ~DyedLayer() override {
    custom_dye_table()[9] = CustomDyeEntry{};
    qm::shared::set_time_ms_source({});
  }

  // The result refers into the sheet's own recording, and the next call clears that recording, so
  // read what is needed from one draw before making another.
  const sprite::SpriteDrawParams& draw(int primary, int secondary, bool ghost = false,
                                       float layer_alpha = 1.0f,
                                       const LayerOverlay* overlay = nullptr) {
    sheet->clear();
    draw_equipment_layer(game, game.equipment_sprites, 40, 7, 9, 3, ghost, primary, secondary,
                         layer_alpha, overlay);
    EXPECT_EQ(sheet->draws().size(), 1u);
    return sheet->draws().back().params;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  RecordingSprite* sheet = nullptr;
};

TEST_F(DyedLayer, PaletteDyesByColourPair) {
  struct Case {
    int primary, secondary;
    bool tint, dye, two_colour;
    std::array<int, 3> tint_rgb, second_rgb;
    std::uint8_t detail_mode;
  };
  // A second colour takes two non-zero indexes: 0, 7 dyes with palette entry 0 alone, while 7, 9
  // gives both colours. Primary 0 means undyed when the secondary is 0 as well. The custom dye
  // follows the secondary index, so 9 brings detail mode 2 and 3 brings none.
  const Case cases[] = {
      {0, 0, false, false, false, {0, 0, 0}, {0, 0, 0}, 0},          // undyed
      {0, 7, true, true, false, {0, 255, 0}, {0, 0, 0}, 0},          // palette entry 0
      {7, 0, true, true, false, {7, 248, 3}, {0, 0, 0}, 0},          // entry 7
      {7, 9, true, true, true, {7, 248, 3}, {9, 246, 4}, 2},         // both, custom dye 9
      {200, 3, true, true, true, {200, 55, 100}, {3, 252, 1}, 0},
  };
  for (const Case& c : cases) {
    const sprite::SpriteDrawParams& p = draw(c.primary, c.secondary);
    const std::string at = std::to_string(c.primary) + "," + std::to_string(c.secondary);
    EXPECT_EQ(p.tint, c.tint) << at;
    EXPECT_EQ(p.dye, c.dye) << at;
    EXPECT_EQ(p.gradient_dye, c.two_colour) << at;
    if (c.tint) {
      EXPECT_EQ((std::array<int, 3>{p.tint_r, p.tint_g, p.tint_b}), c.tint_rgb) << at;
    }
    if (c.two_colour) {
      EXPECT_EQ((std::array<int, 3>{p.dye2_r, p.dye2_g, p.dye2_b}), c.second_rgb) << at;
    }
    EXPECT_EQ(p.detail_mode, c.detail_mode) << at;
    if (c.detail_mode != 0) {
      EXPECT_EQ(p.detail_r, 11);
      EXPECT_EQ(p.detail_hue, 444);
    }
    EXPECT_EQ(p.blend_mode, 0u) << at;
    EXPECT_FLOAT_EQ(p.alpha, 1.0f) << at;
    EXPECT_FALSE(p.gradient_flow) << at;
  }
  // draw() clears before it draws, so this is the last row's draw, with the fixed position and
  // frame that draw() passes.
  const RecordingSprite::Draw& d = sheet->draws().back();
  EXPECT_EQ(d.x, 7);
  EXPECT_EQ(d.y, 9);
  EXPECT_EQ(d.frame, 3);
}

TEST_F(DyedLayer, ColourCyclesRunOverTheirPeriods) {
  std::int64_t now = 0;
  // The clock reads the local through a reference, so setting now moves time for the next draw.
  qm::shared::set_time_ms_source([&] { return now; });
  struct Case {
    int index;
    std::int64_t ms;
    float phase;
  };
  // The periods are 5200 ms for 90, 3400 for 91 and 2100 for 92, and the phase is the share of the
  // current period gone by. For 91 at 7650 ms, two periods of 3400 leave 850, and 850 / 3400 is
  // 0.25.
  const Case cases[] = {
      {90, 0, 0.0f},      {90, 1300, 0.25f},  {90, 5200, 0.0f},    {90, 7800, 0.5f},
      {91, 1700, 0.5f},   {91, 3400, 0.0f},   {91, 6800 + 850, 0.25f},
      {92, 2100 * 3 + 525, 0.25f}, {92, 1575, 0.75f},
  };
  for (const Case& c : cases) {
    now = c.ms;
    // The secondary index plays no part in a cycle.
    const sprite::SpriteDrawParams& p = draw(c.index, 9);
    EXPECT_NEAR(p.gradient_offset, c.phase, 1e-6) << c.index << " at " << c.ms;
    EXPECT_TRUE(p.tint && p.dye && p.gradient_dye && p.gradient_flow && p.gradient_keep);
    // White in both colours shows that the palette is not used: entry 90 would give 90, 165, 45.
    EXPECT_EQ((std::array<int, 6>{p.tint_r, p.tint_g, p.tint_b, p.dye2_r, p.dye2_g, p.dye2_b}),
              (std::array<int, 6>{255, 255, 255, 255, 255, 255}));
    // Secondary 9 has a custom dye in the fixture, so mode 0 shows that a cycle leaves that out
    // too.
    EXPECT_EQ(p.detail_mode, 0);
  }
  // 89 and 93 are ordinary palette colours.
  for (int index : {89, 93}) {
    const sprite::SpriteDrawParams& p = draw(index, 0);
    EXPECT_FALSE(p.gradient_flow) << index;
    EXPECT_EQ(p.tint_r, index) << index;
  }
}

TEST_F(DyedLayer, GhostLookReplacesDyesAndDropsTheCapePicture) {
  const std::uint8_t pixels[4] = {1, 2, 3, 4};
  LayerOverlay overlay;
  overlay.pixels = pixels;
  overlay.width = 1;
  overlay.height = 1;
  overlay.id = 77;
  overlay.opacity = 0.6f;
  overlay.aspect = 1.5f;

  // Two dyes and a cape picture are passed along with the ghost flag, so the checks show that the
  // ghost look wins over them.
  const sprite::SpriteDrawParams& ghost = draw(7, 9, true, 1.0f, &overlay);
  EXPECT_FLOAT_EQ(ghost.alpha, 0.45f);
  EXPECT_TRUE(ghost.tint);
  EXPECT_FALSE(ghost.dye);
  EXPECT_EQ((std::array<int, 3>{ghost.tint_r, ghost.tint_g, ghost.tint_b}),
            (std::array<int, 3>{200, 240, 255}));
  EXPECT_EQ(ghost.blend_mode, 1u);
  EXPECT_TRUE(ghost.no_depth_list);
  EXPECT_EQ(ghost.design_pixels, nullptr);

  const sprite::SpriteDrawParams& dressed = draw(7, 0, false, 0.5f, &overlay);
  // The same pointer comes through, not a copy of the pixels, so the picture's memory has to last
  // as long as these parameters are in use.
  EXPECT_EQ(dressed.design_pixels, pixels);
  EXPECT_EQ(dressed.design_width, 1);
  EXPECT_EQ(dressed.design_id, 77u);
  EXPECT_FLOAT_EQ(dressed.design_opacity, 0.6f);
  EXPECT_FLOAT_EQ(dressed.design_aspect, 1.5f);
  EXPECT_FLOAT_EQ(dressed.alpha, 0.5f);

  // The ghost's 0.45 is multiplied by the layer alpha: 0.45 x 0.5 = 0.225.
  EXPECT_FLOAT_EQ(draw(0, 0, true, 0.5f).alpha, 0.225f);
  EXPECT_FLOAT_EQ(draw(0, 0, false, 1.5f).alpha, 1.0f);  // never raised above opaque
}

TEST_F(DyedLayer, BadNumbersDrawNothing) {
  struct Case {
    int sprite_number, primary, secondary;
  };
  // Dye indexes run from 0 to 255, so 256 is the first past the end. One index out of range is
  // enough to stop the draw, whatever the other holds.
  const Case cases[] = {{-1, 0, 0}, {40, 256, 0}, {40, 0, 256}, {40, -1, 0}, {40, 3, -5},
                        {40, 1 << 30, 0}};
  for (const Case& c : cases) {
    sheet->clear();
    // Called directly because draw() expects exactly one recorded draw.
    draw_equipment_layer(game, game.equipment_sprites, c.sprite_number, 0, 0, 0, false, c.primary,
                         c.secondary, 1.0f, nullptr);
    EXPECT_TRUE(sheet->draws().empty()) << c.sprite_number << " " << c.primary;
  }
  // A number with no sheet draws the do-nothing sprite.
  draw_equipment_layer(game, game.equipment_sprites, 41, 0, 0, 0, false, 0, 0, 1.0f, nullptr);
  EXPECT_TRUE(sheet->draws().empty());
}

TEST(GhostParams, PaleAdditiveUnbatched) {
  for (float alpha : {0.3f, 0.8f, 1.0f}) {
    // The alpha given comes out unchanged, so the 0.45 of a ghost layer is not applied in here.
    const sprite::SpriteDrawParams p = make_ghost_draw_params(alpha);
    EXPECT_FLOAT_EQ(p.alpha, alpha);
    EXPECT_TRUE(p.tint);
    EXPECT_EQ((std::array<int, 3>{p.tint_r, p.tint_g, p.tint_b}),
              (std::array<int, 3>{200, 240, 255}));
    EXPECT_EQ(p.blend_mode, 1u);
    EXPECT_TRUE(p.no_depth_list);
    EXPECT_FLOAT_EQ(p.scale, 1.0f);
    EXPECT_FLOAT_EQ(p.dissolve, -1.0f);
  }
}

TEST(OverrideGuard, RestoresThePreviousOverrideOnEveryWayOut) {
  auto& over = sprite::sprite_draw_override;
  ASSERT_FALSE(over.active);
  sprite::SpriteDrawParams outer;
  outer.alpha = 0.25f;
  sprite::SpriteDrawParams inner;
  inner.alpha = 0.75f;
  {
    SpriteOverrideGuard a(outer);
    EXPECT_TRUE(over.active);
    try {
      SpriteOverrideGuard b(inner);
      EXPECT_FLOAT_EQ(over.params.alpha, 0.75f);
      // Unwinding destroys b before the handler runs, so the outer parameters must already be back
      // after the catch.
      throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(over.active);
    EXPECT_FLOAT_EQ(over.params.alpha, 0.25f);
  }
  EXPECT_FALSE(over.active);
  EXPECT_FLOAT_EQ(over.params.alpha, 1.0f);
}

}  // namespace
