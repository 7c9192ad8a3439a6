// The sandstorm overlay without a GL context: its random stream, intensity,
// gusts, wind, the vertices of its passes, its whirlwinds and the pixels of
// its generated textures.
#include "client/effects/weather/sandstorm_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "client/effects/weather/light_focus.h"
#include "client/effects/weather/sandstorm_textures.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/screen_layout.h"
#include "tests/support/fresh_statics.h"

namespace {

// Feeds invented clock times, or frame structs filled in by hand, to the sandstorm code and checks
// the resulting numbers. Time passes through step_sandstorm, which moves the intensity, while
// build_sandstorm_passes turns a frame into vertex lists and advances the scroll and the
// whirlwinds. Both work on the one state that sandstorm_overlay() returns, so a test that compares
// two runs calls reset_sandstorm_overlay() between them. Screen layout, light focus and world turn
// view are shared in the same way and act as hidden inputs. The texture tests stand apart: they
// read plain RGBA byte arrays.
constexpr float kTwelveDegrees = 0.20943952f;

class SandstormOverlayTest : public ::testing::Test {
 protected:
  // The layout is shared by the whole process and some tests resize it, so it is put back to its
  // defaults both before and after a test. The position checks count on the default 800 by 600.
  SandstormOverlayTest() {
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }
  ~SandstormOverlayTest() override {
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }

  // Frames every 100 ms from `from` to `to`, both included.
  static void run(bool sandstorm, std::uint32_t from, std::uint32_t to) {
    // A spacing of 100 ms equals the longest step the overlay accepts, so a call advances the
    // storm by a full 0.1 s and the expected intensity is a matter of counting calls.
    for (std::uint32_t now = from; now <= to; now += 100) step_sandstorm(sandstorm, 0, 0, now);
  }

  // Skips the clock: dt goes straight to the pass builder. With dt 0 nothing drifts or scrolls, so
  // positions can be compared exactly between builds.
  static SandstormFrame frame(float dt, float strength, bool night) {
    SandstormFrame f;
    f.dt = dt;
    f.strength = strength;
    f.wind_angle = kTwelveDegrees;
    f.night = night;
    return f;
  }

  qm::test::FreshStatics fresh;
};

// The first state is 20261117 * 48271 mod 2147483647 = 919319322. The expected fraction is that
// state divided by 127, rounded down, over 16777216: 919319322 / 127 gives 7238734, or about
// 0.431. The fraction is then stretched over the requested range.
TEST_F(SandstormOverlayTest, StormRandomDrawsFromItsSeed) {
  // Park-Miller 48271 from 20261117: states 919319322, 860910654, 1062126137.
  EXPECT_FLOAT_EQ(storm_random(0.0f, 1.0f), 7238734.0f / 16777216.0f);
  EXPECT_FLOAT_EQ(storm_random(10.0f, 20.0f), 10.0f + 10.0f * (6778824.0f / 16777216.0f));
  EXPECT_FLOAT_EQ(storm_random(-1.0f, 1.0f), -1.0f + 2.0f * (8363197.0f / 16777216.0f));
  // Three draws moved the state exactly three steps. Extra or missing draws would shift the
  // numbers that come after, and with them the layout of the whirlwinds.
  EXPECT_EQ(sandstorm_overlay().random_state, 1062126137u);
  reset_sandstorm_overlay();
  EXPECT_FLOAT_EQ(storm_random(0.0f, 1.0f), 7238734.0f / 16777216.0f);
  // The range is half open: the lower bound may come up, the upper one may not.
  for (int i = 0; i < 5000; ++i) {
    const float u = storm_random(0.7f, 1.3f);
    ASSERT_GE(u, 0.7f);
    ASSERT_LT(u, 1.3f);
  }
}

TEST_F(SandstormOverlayTest, IntensityRisesInEightSecondsAndFallsInFour) {
  step_sandstorm(true, 0, 0, 1000);
  EXPECT_FLOAT_EQ(sandstorm_overlay().intensity, 0.0f);  // first frame: dt 0
  // Rising takes 0.1 / 8 = 0.0125 a frame. The frames up to 8900 make 79 steps, or 0.9875. The
  // 80th, at 9000, reaches 1 up to float rounding, and one more shows that it stops there.
  run(true, 1100, 8900);
  EXPECT_LT(sandstorm_overlay().intensity, 1.0f);
  run(true, 9000, 9100);
  EXPECT_FLOAT_EQ(sandstorm_overlay().intensity, 1.0f);

  // Falling takes 0.1 / 4 = 0.025 a frame: 39 frames up to 13000 leave about 0.025, the 40th uses
  // it up, and the extra one must not go below zero.
  run(false, 9200, 13000);
  EXPECT_GT(sandstorm_overlay().intensity, 0.0f);
  run(false, 13100, 13200);
  EXPECT_FLOAT_EQ(sandstorm_overlay().intensity, 0.0f);
}

TEST_F(SandstormOverlayTest, LongFramesStepAtMostATenthOfASecond) {
  step_sandstorm(true, 0, 0, 1000);
  // The gap of 5 s counts as 0.1 s, so the intensity gains only 0.1 / 8 = 0.0125 after a stall
  // instead of jumping.
  EXPECT_FLOAT_EQ(step_sandstorm(true, 0, 0, 6000), 0.1f);
  EXPECT_FLOAT_EQ(sandstorm_overlay().intensity, 0.0125f);
  EXPECT_FLOAT_EQ(step_sandstorm(true, 0, 0, 6050), 0.05f);
  EXPECT_FLOAT_EQ(step_sandstorm(true, 0, 0, 100), 0.1f);  // clock went back
}

TEST_F(SandstormOverlayTest, StormFrontRaisesTheIntensityFasterToItsFactor) {
  // A view factor of 0.7: 18 - 0.7 * 12 = 9.6 tiles from the view's centre tile.
  set_light_focus(1, 12.5f + 9.6f, 9.5f, 18, 12, 1000);
  // The first frame only records the time, so the intensity seen below comes from the single 0.1 s
  // step at 1100: 0.04, a rate of 0.4 per second against 0.125 for the weather.
  step_sandstorm(false, 0, 0, 1000);
  step_sandstorm(false, 0, 0, 1100);
  EXPECT_NEAR(sandstorm_overlay().intensity, 0.04f, 1e-5f);
  // At 0.04 a frame the factor 0.7 is reached after 18 steps, at 2800. The remaining frames show
  // that the front's factor is a ceiling, not just a speed.
  for (std::uint32_t now = 1200; now <= 4000; now += 100) {
    set_light_focus(1, 12.5f + 9.6f, 9.5f, 18, 12, now);
    step_sandstorm(false, 0, 0, now);
  }
  EXPECT_NEAR(sandstorm_overlay().intensity, 0.7f, 1e-5f);

  // With the sandstorm weather the target is 1 and the slow rate stays.
  reset_sandstorm_overlay();
  // After the reset this is a first frame again, with dt 0, so exactly one step is measured below.
  step_sandstorm(true, 0, 0, 5000);
  set_light_focus(1, 12.5f + 9.6f, 9.5f, 18, 12, 5000);
  step_sandstorm(true, 0, 0, 5100);
  EXPECT_NEAR(sandstorm_overlay().intensity, 0.0125f, 1e-6f);
}

TEST_F(SandstormOverlayTest, WithoutATargetOnlyTheStateIsStepped) {
  // A null renderer still steps the intensity but stops before textures, gusts and passes, which
  // is why the gust clock stays at zero.
  draw_sandstorm_overlay(nullptr, true, false, 0, 0, 1000);
  draw_sandstorm_overlay(nullptr, true, false, 0, 0, 1100);
  EXPECT_GT(sandstorm_overlay().intensity, 0.0f);
  EXPECT_FALSE(sandstorm_overlay().textures_tried);
  EXPECT_FLOAT_EQ(sandstorm_overlay().gust_clock, 0.0f);
  // Set by hand, because no passes are built without a renderer. Once the intensity is back at
  // zero the flag must be cleared, so that the next storm places its whirlwinds afresh around the
  // current view.
  sandstorm_overlay().whirlwinds_initialised = true;
  for (std::uint32_t now = 1200; now <= 2000; now += 100) {
    draw_sandstorm_overlay(nullptr, false, false, 0, 0, now);
  }
  EXPECT_FLOAT_EQ(sandstorm_overlay().intensity, 0.0f);
  EXPECT_FALSE(sandstorm_overlay().whirlwinds_initialised);
}

TEST_F(SandstormOverlayTest, GustRisesHoldsAndFalls) {
  const struct {
    float g;
    float pulse;
  } cases[] = {{-0.1f, 0.0f}, {0.0f, 0.0f}, {0.8f, 0.5f}, {1.6f, 1.0f}, {3.5f, 1.0f},
               {4.4f, 0.5f},  {5.2f, 0.0f}, {5.3f, 0.0f}};
  // The pulse climbs from 0 to 1.6, is still full at 3.5, is halfway down at 4.4 and ends at 5.2.
  // Times before the start or past the end give 0, not a negative value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g);
    EXPECT_NEAR(gust_pulse(c.g), c.pulse, 1e-5f);
  }
}

TEST_F(SandstormOverlayTest, WindFollowsTheWorldTurnView) {
  EXPECT_FLOAT_EQ(sandstorm_wind_angle(), kTwelveDegrees);
  WorldTurnView& view = world_turn_view();
  view.on = true;
  // Right along x, up along world y: the screen's y runs the other way.
  EXPECT_NEAR(sandstorm_wind_angle(), -kTwelveDegrees, 1e-5f);
  // Turned a quarter: right is world y, up is world -x.
  view.right[0] = 0.0f;
  view.right[1] = 1.0f;
  view.up[0] = -1.0f;
  view.up[1] = 0.0f;
  // The wind (cos 12, sin 12) is projected on the view's axes: along right it gives sin 12, along
  // up -cos 12. Flipping up for the screen's downward y gives atan2(cos 12, sin 12), or 78
  // degrees.
  const float x = std::sin(kTwelveDegrees);
  const float y = std::cos(kTwelveDegrees);
  EXPECT_NEAR(sandstorm_wind_angle(), std::atan2(y, x), 1e-5f);
  // A degenerate view keeps the plain angle.
  view.right[1] = 0.0f;
  // Both axes are now zero in the ground plane, so the projected wind has no direction and an
  // angle taken from it would mean nothing.
  view.up[0] = 0.0f;
  EXPECT_FLOAT_EQ(sandstorm_wind_angle(), kTwelveDegrees);
}

TEST_F(SandstormOverlayTest, NightTintsEveryPassButTheWarmMultiply) {
  SandstormPasses day;
  SandstormPasses night;
  build_sandstorm_passes(frame(0.0f, 1.0f, false), day);
  // Puts the random stream back to its seed, so that both builds spawn the same whirlwinds and
  // puff i by day matches puff i by night.
  reset_sandstorm_overlay();
  build_sandstorm_passes(frame(0.0f, 1.0f, true), night);

  // a = 0.52: the warm multiply, untinted.
  ASSERT_EQ(day.warm.size(), 6u);
  for (const auto* passes : {&day, &night}) {
    const sf::Color warm = passes->warm[0].color;
    EXPECT_EQ(warm, sf::Color(228, 199, 179, 255));
  }
  EXPECT_EQ(day.haze[0].color, sf::Color(190, 120, 72, 73));
  EXPECT_EQ(night.haze[0].color, sf::Color(52, 37, 33, 73));
  // The two streak layers differ in alpha, 140 and 115, whatever the time of day. Night changes
  // the colour but leaves the opacity alone, as the haze and vignette pairs show.
  EXPECT_EQ(day.streaks[0][0].color, sf::Color(190, 120, 72, 140));
  EXPECT_EQ(night.streaks[1][0].color, sf::Color(52, 37, 33, 115));
  EXPECT_EQ(day.vignette[0].color, sf::Color(162, 96, 52, 157));
  EXPECT_EQ(night.vignette[0].color, sf::Color(44, 29, 24, 157));
  ASSERT_FALSE(day.puffs.empty());
  ASSERT_EQ(day.puffs.size(), night.puffs.size());
  // Steps by one quad of six vertices. Night scales red by 70 / 255: a red of 190 becomes 52.
  for (std::size_t i = 0; i < day.puffs.size(); i += 6) {
    EXPECT_EQ(night.puffs[i].color.r,
              static_cast<sf::Uint8>(day.puffs[i].color.r * 70.0f / 255.0f + 0.5f));
  }
}

TEST_F(SandstormOverlayTest, VignetteCoversTheScreenWithBandsWhereItIsWider) {
  const struct {
    int width;
    int height;
    std::size_t band_vertices;
  } cases[] = {{800, 600, 0}, {1200, 600, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    auto& layout = qm::shared::render::get_screen_layout();
    layout.logical_width = c.width;
    layout.logical_height = c.height;
    reset_sandstorm_overlay();
    SandstormPasses passes;
    build_sandstorm_passes(frame(0.0f, 0.5f, false), passes);
    ASSERT_EQ(passes.vignette.size(), 6u);
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    // The vignette is a square of 1.5 screen heights, centred across the width. At 600 high it is
    // 900 wide: it covers x from -50 to 850 on an 800 screen, but only 150 to 1050 on a 1200 one,
    // which leaves two bands of 150 to fill.
    EXPECT_FLOAT_EQ(passes.vignette[0].position.x, w / 2 - 0.75f * h);
    EXPECT_FLOAT_EQ(passes.vignette[0].position.y, -0.3f * h);
    EXPECT_FLOAT_EQ(passes.vignette[2].position.x, w / 2 + 0.75f * h);
    EXPECT_FLOAT_EQ(passes.vignette[2].position.y, 1.2f * h);
    EXPECT_FLOAT_EQ(passes.vignette[2].texCoords.x, 256.0f);
    ASSERT_EQ(passes.vignette_bands.size(), c.band_vertices);
    if (c.band_vertices != 0) {
      EXPECT_FLOAT_EQ(passes.vignette_bands[0].position.x, 0.0f);
      EXPECT_FLOAT_EQ(passes.vignette_bands[2].position.x, 150.0f);
      EXPECT_FLOAT_EQ(passes.vignette_bands[2].position.y, h);
      EXPECT_FLOAT_EQ(passes.vignette_bands[6].position.x, 1050.0f);
      EXPECT_FLOAT_EQ(passes.vignette_bands[8].position.x, w);
    }
  }
}

TEST_F(SandstormOverlayTest, StreaksStayOnTheWorldAndDriftWithTheWind) {
  SandstormFrame f = frame(0.0f, 0.5f, false);
  SandstormPasses at_origin;
  build_sandstorm_passes(f, at_origin);
  // The screen's corners on the wind-turned texture, scale 3.2 for layer 1.
  const float sx = 1.9f * 3.2f;
  const float c = std::cos(kTwelveDegrees);
  const float s = std::sin(kTwelveDegrees);
  // The corner lies at (-400, -300) from the screen's centre. Turned into the wind's axis it is at
  // about -453.6, so the texture coordinate is (-453.6 + 800) / 6.08, roughly 57 texels.
  const float qx = -400.0f * c + -300.0f * s;
  EXPECT_NEAR(at_origin.streaks[0][0].texCoords.x, (qx + 800.0f) / sx, 1e-3f);
  EXPECT_FLOAT_EQ(at_origin.streaks[0][0].position.x, 0.0f);

  // Moving the view along the wind by d moves the texture by d texels-worth.
  f.view_x = static_cast<int>(std::lround(100.0f * c));
  f.view_y = static_cast<int>(std::lround(100.0f * s));
  SandstormPasses moved;
  build_sandstorm_passes(f, moved);
  EXPECT_NEAR(moved.streaks[0][0].texCoords.x - at_origin.streaks[0][0].texCoords.x,
              100.0f / sx, 0.2f);

  // Time scrolls the offset, wrapped at one texture width.
  f.dt = 0.1f;
  build_sandstorm_passes(f, moved);
  // The builds so far had dt 0, so the scroll starts from zero here: layer 0 moves 19.8 and layer
  // 1 moves 36 in 0.1 s.
  EXPECT_NEAR(sandstorm_overlay().scroll[0], 400.0f * (0.6f + 0.3f) * 0.55f * 0.1f, 1e-3f);
  EXPECT_NEAR(sandstorm_overlay().scroll[1], 400.0f * (0.6f + 0.3f) * 1.0f * 0.1f, 1e-3f);
  // At 19.8 a build, layer 0 would pass 39000 without wrapping, yet it must stay below 256 * 6.08
  // = 1556.48. Wrapping by a whole texture width shows no jump and keeps the float small enough to
  // stay precise.
  for (int i = 0; i < 2000; ++i) build_sandstorm_passes(f, moved);
  EXPECT_LT(sandstorm_overlay().scroll[0], 256.0f * sx);
  EXPECT_LT(sandstorm_overlay().scroll[1], 256.0f * 1.9f * 2.0f);
}

TEST_F(SandstormOverlayTest, WhirlwindScaleShrinksWithTheIndex) {
  // The factor on 2.05 is 1.15 for index 0 and 0.85 for index 4. A jitter of 0.12 adds 0.018, and
  // a large index stops at 0.2 instead of turning negative.
  EXPECT_NEAR(whirlwind_scale(0, 0.0f), 2.3575f, 1e-5f);
  EXPECT_NEAR(whirlwind_scale(4, 0.0f), 1.7425f, 1e-5f);
  EXPECT_NEAR(whirlwind_scale(0, 0.12f), 2.05f * 1.168f, 1e-5f);
  EXPECT_FLOAT_EQ(whirlwind_scale(100, 0.0f), 2.05f * 0.2f);
}

TEST_F(SandstormOverlayTest, WhirlwindsSpawnAcrossTheViewAndReturnFromTheLeft) {
  SandstormPasses passes;
  SandstormFrame f = frame(0.0f, 0.5f, false);
  f.view_x = 1000;
  f.view_y = 2000;
  sandstorm_overlay().intensity = 1.0f;
  build_sandstorm_passes(f, passes);
  ASSERT_TRUE(sandstorm_overlay().whirlwinds_initialised);
  const auto& winds = sandstorm_overlay().whirlwinds;
  for (int i = 0; i < kWhirlwindCount; ++i) {
    SCOPED_TRACE(i);
    const Whirlwind& w = winds[static_cast<std::size_t>(i)];
    // Whirlwinds spawn in slots of 160 pixels so that they spread over the 800 wide view, at most
    // 70 from the slot's centre: index 0 lands between 1010 and 1150. Positions are in the world,
    // hence the view offset of 1000.
    EXPECT_NEAR(w.x, 1000.0f + (i + 0.5f) * 160.0f, 70.0f);
    EXPECT_GE(w.y, 2000.0f + 230.0f);
    EXPECT_LT(w.y, 2000.0f + 530.0f);
    EXPECT_GE(w.jitter, -0.12f);
    EXPECT_LT(w.jitter, 0.12f);
  }
  EXPECT_EQ(passes.puffs.size(), 6u * kWhirlwindCount * kWhirlwindPuffs);
  EXPECT_EQ(passes.debris.size(), 6u * kWhirlwindCount * kWhirlwindDebris);
  EXPECT_FLOAT_EQ(passes.puffs[2].texCoords.x, 64.0f);
  EXPECT_FLOAT_EQ(passes.debris[2].texCoords.x, 16.0f);

  // Past the right edge by more than 160 V: back 160 pixels left of the view.
  Whirlwind& first = sandstorm_overlay().whirlwinds[0];
  // The margin grows with the whirlwind's own scale, so a large one is fully off the screen before
  // it is moved. One pixel more puts it past the limit.
  first.x = 1000.0f + 800.0f + 160.0f * whirlwind_scale(0, first.jitter) + 1.0f;
  // A copy, because winds refers to the live state that the next build changes.
  const Whirlwind other = winds[1];
  f.dt = 0.01f;
  build_sandstorm_passes(f, passes);
  EXPECT_FLOAT_EQ(first.x, 1000.0f - 160.0f);
  EXPECT_GE(first.y, 2000.0f + 230.0f);
  EXPECT_LT(first.y, 2000.0f + 530.0f);
  EXPECT_GT(winds[1].x, other.x);  // the others only drift
  EXPECT_FLOAT_EQ(winds[1].y, other.y);
  // The puffs' phases must stay within [0, 1) after time has advanced.
  for (const WhirlwindPuff& p : first.puffs) {
    ASSERT_GE(p.t, 0.0f);
    ASSERT_LT(p.t, 1.0f);
  }
}

TEST_F(SandstormOverlayTest, WhirlwindsAreDrawnFarthestUpFirst) {
  SandstormPasses passes;
  sandstorm_overlay().intensity = 1.0f;
  // This first build spawns the whirlwinds. The heights can be set only afterwards, since spawning
  // would overwrite them, and the second build with dt 0 keeps them.
  build_sandstorm_passes(frame(0.0f, 0.5f, false), passes);
  auto& winds = sandstorm_overlay().whirlwinds;
  const float ys[kWhirlwindCount] = {500.0f, 240.0f, 400.0f, 300.0f, 450.0f};
  for (int i = 0; i < kWhirlwindCount; ++i) winds[static_cast<std::size_t>(i)].y = ys[i];
  build_sandstorm_passes(frame(0.0f, 0.5f, false), passes);
  // The first puff quad belongs to the highest whirlwind (index 1), the last to index 0.
  const auto quad_x = [&passes](std::size_t quad) { return passes.puffs[quad * 6].position.x; };
  // Sorted by y the order is 1, 3, 2, 4, 0. Those lower on the screen come later in the list and
  // so cover the ones behind them.
  EXPECT_LT(std::abs(quad_x(0) - winds[1].x), 200.0f);
  EXPECT_LT(std::abs(quad_x(4 * kWhirlwindPuffs) - winds[0].x), 200.0f);
}

TEST_F(SandstormOverlayTest, WhirlwindsBehindTheEyeAreSkipped) {
  WorldTurnView& view = world_turn_view();
  view.on = true;
  view.forward[0] = 0.0f;
  view.forward[1] = -1.0f;
  view.forward[2] = 0.0f;
  // Looking along -y from y = -100000 gives the whirlwinds a depth of about -100000. Projecting a
  // negative depth would mirror them onto the screen, so they are dropped, while the haze needs no
  // projection and stays.
  view.eye_y = -100000.0f;  // every whirlwind lies behind the eye
  SandstormPasses passes;
  sandstorm_overlay().intensity = 1.0f;
  build_sandstorm_passes(frame(0.0f, 0.5f, false), passes);
  EXPECT_TRUE(passes.puffs.empty());
  EXPECT_TRUE(passes.debris.empty());
  EXPECT_EQ(passes.haze.size(), 6u);

  // In front, seen from above: drawn with a scale from the projection.
  view.forward[1] = 0.0f;
  view.forward[2] = -1.0f;
  view.eye_y = 0.0f;
  // Looking straight down, a point on the ground is 724 in front of the eye, so the depth is
  // positive and the whirlwinds come back.
  view.eye_height = 724.0f;
  build_sandstorm_passes(frame(0.0f, 0.5f, false), passes);
  EXPECT_EQ(passes.puffs.size(), 6u * kWhirlwindCount * kWhirlwindPuffs);
}

TEST_F(SandstormOverlayTest, NoiseTextureIsRepeatableValueNoise) {
  const std::vector<std::uint8_t> a = noise_texture_pixels(4, 11);
  ASSERT_EQ(a.size(), 256u * 256u * 4u);
  EXPECT_EQ(a, noise_texture_pixels(4, 11));
  EXPECT_NE(a, noise_texture_pixels(5, 77));
  // The colour stays white and the noise sits in alpha alone, so the vertex colour decides the
  // tint.
  for (std::size_t i = 0; i < a.size(); i += 4) {
    ASSERT_EQ(a[i], 255);
    ASSERT_EQ(a[i + 1], 255);
    ASSERT_EQ(a[i + 2], 255);
  }
  // Pixel (0, 0) sits on every octave's first grid value.
  std::uint32_t state = 11;
  auto next = [&state] {
    // The 64-bit product keeps its full value before the mask takes it modulo 2^31. Seed 11 gives
    // 1401261800 first, a fraction of about 0.6525.
    state = static_cast<std::uint32_t>((1103515245ull * state + 12345ull) & 0x7FFFFFFFull);
    return state / 2147483648.0;
  };
  double sum = 0.0;
  double amplitudes = 0.0;
  double amplitude = 1.0;
  for (int octave = 0; octave < 4; ++octave) {
    const int c = 4 << octave;
    const double first = next();
    // An octave fills a grid of c * c values, 16 for the first and 64 for the second. The unused
    // ones must still be drawn, or the next octave would start at the wrong number.
    for (int i = 1; i < c * c; ++i) next();
    sum += first * amplitude;
    amplitudes += amplitude;
    amplitude *= 0.55;
  }
  // Stretches the contrast: averages up to 0.42 turn fully clear, and those from about 0.805 fully
  // opaque.
  const double fraction = std::clamp((sum / amplitudes - 0.42) * 2.6, 0.0, 1.0);
  EXPECT_EQ(a[3], static_cast<std::uint8_t>(fraction * 255.0 + 0.5));
  // Streaky: both clear and opaque texels, and values between.
  int clear = 0;
  int opaque = 0;
  int between = 0;
  for (std::size_t i = 3; i < a.size(); i += 4) {
    if (a[i] == 0) ++clear;
    else if (a[i] == 255) ++opaque;
    else ++between;
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(between, 0);
}

TEST_F(SandstormOverlayTest, VignetteIsClearInTheMiddleAndDarkInTheCorners) {
  const std::vector<std::uint8_t> v = vignette_texture_pixels();
  ASSERT_EQ(v.size(), 256u * 256u * 4u);
  const auto alpha = [&v](int x, int y) { return v[(static_cast<std::size_t>(y) * 256 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(128, 128), 0);
  EXPECT_EQ(alpha(0, 0), 255);
  EXPECT_EQ(alpha(255, 255), 255);
  // Alpha is a ramp over the distance from the centre, flat at 0 up to 0.2 and full from 1. Along
  // the middle row, column 110 is 0.14 out and clear, column 64 is 0.50 out and near 94. The
  // corners lie beyond 1 and are clamped to 255.
  EXPECT_GT(alpha(0, 128), alpha(64, 128));
  EXPECT_GT(alpha(64, 128), alpha(110, 128));
  // Column 204's centre lies 0.598 out: (0.598 - 0.2) / 0.8 of full.
  EXPECT_NEAR(alpha(204, 128), (204.5 / 128.0 - 1.0 - 0.2) / 0.8 * 255.0, 1.0);
}

TEST_F(SandstormOverlayTest, DiscAlphaFallsWithDistance) {
  const struct {
    int side;
    bool soft;
    std::uint8_t centre_min;
    std::uint8_t edge;
  } cases[] = {{64, true, 245, 0}, {16, false, 255, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    const std::vector<std::uint8_t> d = disc_texture_pixels(c.side, c.soft);
    ASSERT_EQ(d.size(), static_cast<std::size_t>(c.side) * c.side * 4);
    const auto alpha = [&d, &c](int x, int y) {
      return d[(static_cast<std::size_t>(y) * c.side + x) * 4 + 3];
    };
    const int mid = c.side / 2;
    // With an even side the centre falls between texels, so the middle one is already half a texel
    // off in both directions. That costs the soft disc a little, about 249 of 255, hence the lower
    // bound of 245.
    EXPECT_GE(alpha(mid, mid), c.centre_min);
    EXPECT_EQ(alpha(0, 0), c.edge);
    // Equal neighbours are allowed because a disc may have a flat core. The check after the loop
    // makes sure that it fades at all.
    for (int x = mid + 1; x < c.side; ++x) EXPECT_LE(alpha(x, mid), alpha(x - 1, mid)) << x;
    EXPECT_LT(alpha(c.side - 1, mid), alpha(mid, mid));
  }
  // The soft puff drops steeply past half its radius.
  const std::vector<std::uint8_t> puff = disc_texture_pixels(64, true);
  const auto at = [&puff](int x) { return puff[(32u * 64u + static_cast<std::size_t>(x)) * 4 + 3]; };
  // The soft falloff has two straight parts that meet at half the radius, where 1 - 1.1 * 0.5 =
  // 0.45. Column 47 is on the inner part, at about 119, and column 56 on the outer one, at about
  // 54.
  EXPECT_NEAR(at(32 + 15), (1.0 - 1.1 * (15.5 / 32.0)) * 255.0, 1.5);
  EXPECT_NEAR(at(32 + 24), (0.45 - 0.9 * (24.5 / 32.0 - 0.5)) * 255.0, 1.5);
}

}  // namespace
