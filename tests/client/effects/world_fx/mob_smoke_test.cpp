// The lava and ice monsters' smoke: stepping, emission, caps and drawing.
#include "client/effects/world_fx/mob_smoke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "client/effects/shaders/mob_fx.h"
#include "tests/support/fresh_statics.h"

namespace {

// Emission waits for the generated puff; these tests stand in for the mob
// effects that report it ready.
class MobSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this flag mob_smoke_emit adds nothing, as the end of the seeded generator test
    // shows.
    MobFx::set_puff_ready_for_test(true);
    mob_smoke_slot_init(slot_);
  }

  // Ticks once so the next emission at now + ms has a step.
  void prime(std::uint32_t start_ms, std::uint32_t frame_ms) {
    // The first tick only starts the clock and the second sets the step, capped at 50 ms: a
    // frame_ms of 200 leaves a step of 0.05 s.
    mob_smoke_tick(slot_, start_ms);
    mob_smoke_tick(slot_, start_ms + frame_ms);
  }

  qm::test::FreshStatics statics_;
  MobSmokeSlot slot_;
};

// Keeps the top 24 bits of a draw, which a float holds exactly, so the result is at least 0 and
// below 1. It must match the smoke's own conversion for the exact comparisons below.
float uniform(std::mt19937& rng) { return static_cast<float>(rng() >> 8) / 16777216.0f; }

TEST_F(MobSmoke, ALongFrameStepsAtMostFiftyMilliseconds) {
  mob_smoke_tick(slot_, 1000);
  EXPECT_EQ(slot_.last_ms, 1000u);
  EXPECT_EQ(slot_.step, 0.0f);  // the first tick only starts the clock

  slot_.smoke.push_back({0, 0, 10, -20, 0.5f, 0, 1, 0, 2, 0});
  mob_smoke_tick(slot_, 1200);
  EXPECT_FLOAT_EQ(slot_.step, 0.05f);
  EXPECT_FLOAT_EQ(slot_.smoke[0].age, 0.05f);
  EXPECT_FLOAT_EQ(slot_.smoke[0].x, 0.5f);
  // The drag comes after the move: x went 10 * 0.05 = 0.5 at the old speed, and only then was vx
  // cut.
  EXPECT_FLOAT_EQ(slot_.smoke[0].vx, 10 * 0.985f);
  EXPECT_FLOAT_EQ(slot_.smoke[0].y, -1.0f);
  EXPECT_FLOAT_EQ(slot_.smoke[0].angle, 0.05f);

  mob_smoke_tick(slot_, 1220);
  // The clock had moved to 1200 despite the cap, so the 150 ms cut from the long frame are not
  // made up here.
  EXPECT_FLOAT_EQ(slot_.step, 0.02f);
  // The same millisecond again, or an earlier one: nothing moves, the step stays.
  for (std::uint32_t now : {1220u, 1100u}) {
    mob_smoke_tick(slot_, now);
    EXPECT_FLOAT_EQ(slot_.step, 0.02f);
    EXPECT_FLOAT_EQ(slot_.smoke[0].age, 0.07f);
  }
}

TEST_F(MobSmoke, ParticlesDieByAgeKeepingTheOrderOfTheRest) {
  // x serves as a name tag and the ninth value is the life in seconds. Only lives of 0.03 and 0.04
  // end within the 0.05 s step.
  slot_.smoke = {{1, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 0.03f, 0},
                 {3, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0}};
  slot_.glows = {{1, 0, 0, 0, 0, 0, 0, 0, 0.04f, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0}};
  // A step of zero must remove nothing, even from particles of age 0.
  mob_smoke_advance(slot_, 0.0f);
  EXPECT_EQ(slot_.smoke.size(), 3u);
  mob_smoke_advance(slot_, 0.05f);
  ASSERT_EQ(slot_.smoke.size(), 2u);
  EXPECT_EQ(slot_.smoke[0].x, 1.0f);
  EXPECT_EQ(slot_.smoke[1].x, 3.0f);
  ASSERT_EQ(slot_.glows.size(), 1u);
  EXPECT_EQ(slot_.glows[0].x, 2.0f);
}

TEST_F(MobSmoke, ThePuffsFollowTheSeededGeneratorInOrder) {
  prime(1000, 200);  // a step of 0.05 s: 0.9 puffs of credit per emission
  mob_smoke_emit(slot_, kLavaSmoke, 100, 200, 40, 80, 1200);
  EXPECT_TRUE(slot_.smoke.empty());
  EXPECT_NEAR(slot_.smoke_credit, 0.9f, 1e-6f);
  // The credit reaches 1.8, which pays for one puff and leaves 0.8.
  mob_smoke_emit(slot_, kLavaSmoke, 100, 200, 40, 80, 1200);
  ASSERT_EQ(slot_.smoke.size(), 1u);
  EXPECT_TRUE(slot_.glows.empty());

  // Must have the slot's own seed. The draws line up only because this is the slot's first
  // particle: a glow or an earlier puff would have used some of them.
  std::mt19937 rng(20261005);
  float u[8];
  // The eight draws are taken in the order the emitter uses them. u[5] is not compared, but it has
  // to be drawn so that u[6] and u[7] line up.
  for (float& v : u) v = uniform(rng);
  const float theta = 6.28318530717958647692f * u[0];
  const MobSmokeParticle& p = slot_.smoke[0];
  EXPECT_FLOAT_EQ(p.x, 100 + std::cos(theta) * 16.0f * 0.75f);
  EXPECT_FLOAT_EQ(p.y, 200 - 36.0f + std::sin(theta) * 33.6f * 0.55f);
  EXPECT_FLOAT_EQ(p.vx, (u[2] - 0.5f) * 6 + (8 * u[1] + 6) * std::cos(theta));
  EXPECT_FLOAT_EQ(p.vy, -16.0f * (0.7f * u[3] + 0.5f));
  EXPECT_FLOAT_EQ(p.size, 0.3f + 0.32f * u[4]);
  EXPECT_FLOAT_EQ(p.spin, (u[6] - 0.5f) * 0.8f);
  EXPECT_FLOAT_EQ(p.life, (0.5f * u[7] + 0.75f) * 2.0f);
  EXPECT_EQ(p.spawn_y, 200.0f);

  MobFx::set_puff_ready_for_test(false);
  const std::size_t before = slot_.smoke.size();
  // The 0.8 of credit left over plus another 0.9 would pay for a puff, so the unchanged count
  // comes from the flag alone.
  mob_smoke_emit(slot_, kLavaSmoke, 100, 200, 40, 80, 1250);
  EXPECT_EQ(slot_.smoke.size(), before);
}

TEST_F(MobSmoke, FullListsStopEmissionAndKeepTheirCredit) {
  struct Case {
    const char* name;
    const MobSmokeProfile& profile;
  };
  for (const Case& c : {Case{"lava", kLavaSmoke}, Case{"ice", kIceSmoke}}) {
    SCOPED_TRACE(c.name);
    // Empties the lists and resets the clock and credit, so the ice run doesn't start with the
    // lava run's full lists.
    mob_smoke_slot_init(slot_);
    prime(1000, 200);
    // Many monsters in one millisecond: each emission uses the last step.
    constexpr int kCalls = 6000;
    for (int i = 0; i < kCalls; ++i) mob_smoke_emit(slot_, c.profile, 100, 200, 40, 80, 1200);
    EXPECT_EQ(slot_.smoke.size(), kMobSmokeCap);
    EXPECT_EQ(slot_.glows.size(), kMobGlowCap);
    // The rest of the credit is kept (within the float sum's rounding).
    const float smoke_total = kCalls * 0.05f * c.profile.smoke_rate;
    const float glow_total = kCalls * 0.05f * c.profile.glow_rate;
    EXPECT_NEAR(slot_.smoke_credit, smoke_total - kMobSmokeCap, smoke_total * 0.002f);
    EXPECT_NEAR(slot_.glow_credit, glow_total - kMobGlowCap, glow_total * 0.002f);
  }
}

TEST_F(MobSmoke, SmokeSpritesFadeTintAndPickStripFrames) {
  slot_.last_ms = 5000;
  // Age 1.6 of 2 s: 80 % of its life.
  slot_.smoke = {{130, 250, 0, 0, 0.5f, 1.0f, 0, 1.6f, 2.0f, 260}, {0, 0, 0, 0, 0.5f, 0, 0, 0, 2.0f, 0}};
  std::vector<MobSmokeSprite> out;

  MobPuffShape strip;
  strip.generated_ready = true;
  strip.generated_side = 64;
  strip.strip_loaded = true;
  strip.frame_side = 64;
  strip.frame_count = 4;  // a 256 x 64 strip
  mob_smoke_sprites(slot_, kLavaSmoke, strip, 100, 200, 5000, out);
  ASSERT_EQ(out.size(), 1u);  // the newborn one is still invisible
  const MobSmokeSprite& s = out[0];
  EXPECT_TRUE(s.from_strip);
  // 80 % of four frames is 3.2, so the frame is number 3, the last, which starts 192 pixels in.
  EXPECT_EQ(s.src_x, 3 * 64);
  EXPECT_EQ(s.src_w, 64);
  EXPECT_FLOAT_EQ(s.origin_x, 32.0f);
  EXPECT_FLOAT_EQ(s.scale_x, 0.5f);
  EXPECT_FLOAT_EQ(s.x, 30.0f);
  EXPECT_FLOAT_EQ(s.y, 50.0f);
  EXPECT_FLOAT_EQ(s.height, 10.0f);
  EXPECT_FLOAT_EQ(s.rotation_degrees, 1.0f) << "the puff's rotation turns the sprite by that many degrees";
  EXPECT_EQ(s.r, 0x48);
  EXPECT_EQ(s.g, 0x40);
  EXPECT_EQ(s.b, 0x38);
  const float a = std::pow(0.2f, 1.3f) * 0.8f;
  // Cut down, not rounded: 0.2^1.3 * 0.8 is about 0.0987, times 255 is 25.2, stored as 25.
  EXPECT_EQ(s.a, static_cast<std::uint8_t>(a * 255.0f));

  MobPuffShape generated;
  generated.generated_ready = true;
  generated.generated_side = 64;
  // `out` still holds the strip sprite, so a size of one also shows that the call replaces the
  // list and doesn't add to it.
  mob_smoke_sprites(slot_, kLavaSmoke, generated, 100, 200, 5000, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(out[0].from_strip);
  // The generated puff has no frames to show its growth, so its scale grows with age: 2.76 times
  // 0.5 is 1.38, where the strip stayed at 0.5.
  EXPECT_FLOAT_EQ(out[0].scale_x, (1 + 2.2f * 0.8f) * 0.5f);

  mob_smoke_sprites(slot_, kLavaSmoke, MobPuffShape{}, 100, 200, 5000, out);
  EXPECT_TRUE(out.empty());
}

TEST_F(MobSmoke, GlowsDrawTwoLayersThatShrinkAndFade) {
  slot_.last_ms = 5000;
  slot_.glows = {{110, 210, 0, 0, 5.0f, 0, 0, 0.6f, 1.2f, 210}};  // k = 0.5
  MobPuffShape puff;
  puff.generated_ready = true;
  puff.generated_side = 64;
  std::vector<MobSmokeSprite> out;
  mob_glow_sprites(slot_, kLavaSmoke, puff, 100, 200, 5000, out);
  ASSERT_EQ(out.size(), 2u);
  // Half the life is left, so o is 7.5: the outer layer is 22.5 by 9 pixels and the inner one
  // 11.25 wide. Scales are multiplied by the texture's 64 pixels to compare sizes.
  const float o = 1.5f * 5.0f;
  EXPECT_FLOAT_EQ(out[0].scale_x * 64, 3 * o);
  EXPECT_FLOAT_EQ(out[0].scale_y * 64, 1.2f * o);
  EXPECT_EQ(out[0].a, 82);
  EXPECT_EQ(out[0].r, 0xFF);
  EXPECT_EQ(out[0].g, 0x7A);
  EXPECT_FLOAT_EQ(out[1].scale_x * 64, 1.5f * o);
  EXPECT_EQ(out[1].a, 100);
  EXPECT_EQ(out[1].b, 0x78);
  EXPECT_FLOAT_EQ(out[1].x, 10.0f);
  EXPECT_FLOAT_EQ(out[1].height, 0.0f);
}

TEST_F(MobSmoke, ResetAllEmptiesBothSlots) {
  for (int i : {0, 1}) {
    MobSmokeSlot& slot = MobFx::slot(i);
    slot.smoke.push_back({});
    slot.glows.push_back({});
    slot.last_ms = 77;
    slot.smoke_credit = 0.5f;
    slot.glow_credit = 0.25f;
  }
  // Were both indices one slot, the checks below would pass without showing that the second is
  // reset.
  EXPECT_NE(&MobFx::slot(0), &MobFx::slot(1));
  MobFx::reset_all();
  for (int i : {0, 1}) {
    const MobSmokeSlot& slot = MobFx::slot(i);
    EXPECT_TRUE(slot.smoke.empty());
    EXPECT_TRUE(slot.glows.empty());
    EXPECT_EQ(slot.last_ms, 0u);
    EXPECT_EQ(slot.smoke_credit, 0.0f);
    EXPECT_EQ(slot.glow_credit, 0.0f);
  }
}

TEST(MobPuff, TheGeneratedPuffIsDenseInTheMiddleAndClearAtTheRim) {
  const std::vector<std::uint8_t> px = MobFx::puff_alpha_pixels();
  ASSERT_EQ(px.size(), 64u * 64u * 4u);
  // Rows of four-byte pixels with alpha last: (32, 48) is at (48 * 64 + 32) * 4 + 3 = 12419.
  auto alpha = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3]; };
  EXPECT_GT(alpha(32, 32), 240);
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_GT(alpha(32, 32), alpha(32, 48));
  // The corner is clear through its alpha alone; its red stays at full.
  EXPECT_EQ(px[0], 255);
}

}  // namespace
