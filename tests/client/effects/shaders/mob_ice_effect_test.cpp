// The frozen monster look worked out without the GPU: the values one draw
// hands the shader, the frames it leaves to the plain draw, and which maps
// and objects it concerns.
#include "client/effects/shaders/mob_ice_effect.h"

#include <gtest/gtest.h>

#include "client/effects/shaders/shader_gate.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

// Texture size and frame corner are divided by the sheet scale, while width and height arrive in
// logical pixels and pass through unchanged.
TEST(MobIceUniforms, LogicalSizesAndTheFourHourClock) {
  struct Case {
    const char* name;
    unsigned tex_w, tex_h;
    int left, top, width, height;
    std::uint32_t now;
    int scale;
    float size_x, size_y, rect_x, rect_y, time;
  };
  // At scale 2, 512 x 256 becomes 256 x 128 and the corner (128, 64) becomes (64, 32), the same as
  // the ordinary sheet. Scale 0 is raised to 1, which also avoids a division by zero. On the
  // clock, 14402250 - 14400000 leaves 2250 ms, or 2.25 s.
  const Case cases[] = {
      {"ordinary sheet", 256, 128, 64, 32, 40, 50, 1500, 1, 256, 128, 64, 32, 1.5f},
      {"twice the detail halves the texture", 512, 256, 128, 64, 40, 50, 1500, 2, 256, 128, 64, 32,
       1.5f},
      {"a scale below one counts as one", 256, 128, 64, 32, 40, 50, 1500, 0, 256, 128, 64, 32,
       1.5f},
      {"the clock is back to zero at four hours", 256, 128, 0, 0, 8, 8, 14400000, 1, 256, 128, 0,
       0, 0.0f},
      {"and runs on past it", 256, 128, 0, 0, 8, 8, 14402250, 1, 256, 128, 0, 0, 2.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobIceEffect::Uniforms u;
    // ASSERT, because the values in u mean something just when the call returned true.
    ASSERT_TRUE(MobIceEffect::uniforms_for(c.tex_w, c.tex_h, c.left, c.top, c.width, c.height,
                                           c.now, c.scale, u));
    EXPECT_FLOAT_EQ(u.tex_size[0], c.size_x);
    EXPECT_FLOAT_EQ(u.tex_size[1], c.size_y);
    EXPECT_FLOAT_EQ(u.rect[0], c.rect_x);
    EXPECT_FLOAT_EQ(u.rect[1], c.rect_y);
    EXPECT_FLOAT_EQ(u.rect[2], static_cast<float>(c.width));
    EXPECT_FLOAT_EQ(u.rect[3], static_cast<float>(c.height));
    EXPECT_FLOAT_EQ(u.time, c.time);
  }
}

// One bad dimension is enough for a false, which tells the caller to draw the frame plainly; u is
// not read after a refusal.
TEST(MobIceUniforms, DegenerateFramesAndEmptyTexturesAreLeftToThePlainDraw) {
  struct Case {
    const char* name;
    unsigned tex_w, tex_h;
    int width, height;
  };
  const Case cases[] = {
      {"zero width", 64, 64, 0, 10},      {"negative height", 64, 64, 10, -1},
      {"texture without width", 0, 64, 10, 10}, {"texture without height", 64, 0, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobIceEffect::Uniforms u;
    EXPECT_FALSE(MobIceEffect::uniforms_for(c.tex_w, c.tex_h, 0, 0, c.width, c.height, 0, 1, u));
  }
}

// The whole name must match, letter case included: a trailing space, a longer name, a shorter one
// and an empty one are all refused.
TEST(MobIceMaps, OnlyTheExactIceMapName) {
  EXPECT_TRUE(is_icebound_map("icebound"));
  for (const char* other : {"Icebound", "ICEBOUND", "icebound ", "icebound2", "", "ice"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(is_icebound_map(other));
  }
}

TEST(MobIceBody, WithoutTheShaderAMonsterOnTheIceMapIsDrawnPlainly) {
  qm::test::FreshStatics fresh;
  // Closing the gate makes the effect unavailable, so the body has to go down the fallback path.
  qm::client::shader_gate::force_for_test(qm::client::shader_gate::Forced::no_support);
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  auto* body = new qm::test::RecordingSprite(10, 30, 40);
  game.sprites.set(17000, body);
  game.map_key = "icebound";
  // A precondition: were type 30 not hostile, the effect would not apply and a plain draw would
  // prove nothing about the fallback.
  ASSERT_TRUE(is_hostile_monster_type(30));
  game.draw_body_layer(17000, 100, 200, 2, false, 30, false, false, false, false, 0);
  // Exactly one draw: zero would mean the monster vanished, two that it was drawn again on top.
  // ASSERT also protects the index below.
  ASSERT_EQ(body->draws().size(), 1u);
  EXPECT_EQ(body->draws()[0].frame, 2);
}

}  // namespace
