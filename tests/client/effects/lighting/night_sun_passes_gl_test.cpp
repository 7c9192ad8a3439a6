// The night composite and the sun pass under a real OpenGL context (Xvfb):
// both programs compile, and what they leave in a real renderer's scene buffer.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/server_time_sync.h"
#include "client/effects/lighting/fog_zones.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/night_composite.h"
#include "client/effects/lighting/sun_pass.h"
#include "client/effects/lighting/world_lights.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/sfml_renderer.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::SFMLRenderer;

struct Totals {
  double r = 0, g = 0, b = 0;
};

// Sums every third pixel in both directions, which is enough for averages and ratios. The sums
// depend on the image size, so compare only images of equal size.
Totals totals(const sf::Image& img) {
  Totals t;
  const sf::Vector2u size = img.getSize();
  for (unsigned y = 0; y < size.y; y += 3) {
    for (unsigned x = 0; x < size.x; x += 3) {
      const sf::Color c = img.getPixel(x, y);
      t.r += c.r;
      t.g += c.g;
      t.b += c.b;
    }
  }
  return t;
}

// Returns the worst single-channel difference over all pixels, leaving alpha out. The loop runs
// over the size of `a`, so `b` must be at least as large.
int largest_difference(const sf::Image& a, const sf::Image& b) {
  int most = 0;
  const sf::Vector2u size = a.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
      // The 8-bit channels are promoted to int before the subtraction, so 10 - 12 gives -2 and
      // abs() sees 2, not a wrapped value.
      most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  }
  return most;
}

class NightSunGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([] { return std::int64_t{123456}; });
    // The fog zones follow the server clock; held still, frames repeat exactly.
    set_server_time_clocks({[] { return std::int64_t{5000}; },
                            [] { return std::int64_t{1700000000000}; }});
    renderer = std::make_unique<SFMLRenderer>();
    // A failed ASSERT here makes gtest skip the test body, so no test draws without its textures.
    ASSERT_TRUE(renderer->create_render_textures());
    game.renderer = renderer.get();
    // With the camera here, the 800 by 600 view spans world 3200..4000 by 2400..3000 and its
    // middle is (3600, 2700). The fog test depends on these numbers.
    game.camera.x = 3200;
    game.camera.y = 2400;
  }
  void TearDown() override {
    // The game only borrows the renderer. `renderer` is declared after `game` and so is destroyed
    // first; without this line the game would be left holding a dangling pointer.
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
    set_server_time_clocks({});
    reset_server_time_sync();
    qm::shared::reset_process_statics();
  }

  // Half a neutral grey, half a warm orange, so a tint shows in the ratios.
  sf::Image paint_scene() {
    renderer->begin_frame();
    const int w = renderer->logical_width(), h = renderer->logical_height();
    const RgbaColor grey{140, 140, 140, 255};
    const RgbaColor warm{200, 120, 60, 255};
    renderer->fill_rect(0, 0, w / 2, h, &grey);
    // The right part takes w - w / 2 so that an odd width leaves no unpainted column: 801 splits
    // into 400 and 401.
    renderer->fill_rect(w / 2, 0, w - w / 2, h, &warm);
    return frame();
  }
  sf::Image frame() {
    // SFML needs display() before the texture shows what was drawn. The image is a copy, so later
    // passes don't change frames that were grabbed earlier.
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::unique_ptr<SFMLRenderer> renderer;
};

// Replaces the fixture's server clocks with a wall clock standing at `seconds`, given to the clock
// in milliseconds. `ms` is captured by value because the lambda outlives this call; TearDown
// removes it.
void hold_server_clock(double seconds) {
  const auto ms = static_cast<std::int64_t>(seconds * 1000.0);
  set_server_time_clocks({[] { return std::int64_t{5000}; }, [ms] { return ms; }});
}

TEST_F(NightSunGl, BothProgramPairsCompile) {
  EXPECT_TRUE(night_composite_ready());
  EXPECT_TRUE(sun_pass_ready());
}

TEST_F(NightSunGl, AmountZeroLeavesTheSceneUnchanged) {
  const sf::Image before = paint_scene();
  ASSERT_TRUE(draw_night_composite(&game, 0.0f));
  EXPECT_LE(largest_difference(before, frame()), 1);
  draw_sun_pass(&game, 0.0f);
  // Compared with the same untouched image again, so the rounding of both passes together may not
  // exceed one step in a channel.
  EXPECT_LE(largest_difference(before, frame()), 1);
}

TEST_F(NightSunGl, NightDarkensAndTurnsTheSceneBlue) {
  const Totals day = totals(paint_scene());
  ASSERT_TRUE(draw_night_composite(&game, 1.0f));
  const Totals night = totals(frame());
  EXPECT_LT(night.r + night.g + night.b, 0.9 * (day.r + day.g + day.b));
  // By day the two halves give blue to red of about (140 + 60) / (140 + 200) = 0.59, so the night
  // has to lift it above roughly 0.71. Darkening all channels equally would not pass.
  EXPECT_GT(night.b / night.r, 1.2 * day.b / day.r);
}

TEST_F(NightSunGl, WorldLightBrightensItsSpot) {
  // Far from the player's circle at the centre, so only the light differs.
  const unsigned sx = 120, sy = 480;
  paint_scene();
  ASSERT_TRUE(draw_night_composite(&game, 1.0f));
  const sf::Color dark = frame().getPixel(sx, sy);

  // Radius 80 at (120, 480). The later probe at x = 320 is 200 pixels away, well outside it.
  push_light(static_cast<int>(sx), static_cast<int>(sy), 80, 100, 255, 230, 180, 0.0f, 1.0f);
  paint_scene();
  ASSERT_TRUE(draw_night_composite(&game, 1.0f));
  const sf::Image lit = frame();
  const sf::Color spot = lit.getPixel(sx, sy);
  EXPECT_GT(spot.r + spot.g + spot.b, dark.r + dark.g + dark.b + 60);
  // Outside its radius the light adds nothing.
  const sf::Color far = lit.getPixel(sx + 200, sy);
  paint_scene();
  // Empties the list after painting, so this third night has no light and gives the reference for
  // the far pixel.
  clear_light_lists();
  ASSERT_TRUE(draw_night_composite(&game, 1.0f));
  const sf::Color far_dark = frame().getPixel(sx + 200, sy);
  EXPECT_NEAR(far.r + far.g + far.b, far_dark.r + far_dark.g + far_dark.b, 6);
}

// Lights are pushed in logical pixels, while the grabbed image is in render pixels. At scale 2 the
// light at (120, 480) must appear at (240, 960) in the image.
TEST_F(NightSunGl, LightLandsOnTheSameLogicalSpotAtEveryRenderScale) {
  renderer->set_render_scale(2);
  ASSERT_TRUE(renderer->is_ready());
  const int s = renderer->render_scale();
  ASSERT_EQ(s, 2);
  push_light(120, 480, 60, 100, 255, 255, 255, 0.0f, 1.0f);
  paint_scene();
  ASSERT_TRUE(draw_night_composite(&game, 1.0f));
  const sf::Image img = frame();
  const sf::Color spot = img.getPixel(120 * s, 480 * s);
  // The mirror spot on the other side of the screen has no light.
  const sf::Color mirror = img.getPixel(120 * s, 120 * s);
  EXPECT_GT(spot.r + spot.g + spot.b, mirror.r + mirror.g + mirror.b + 60);
}

TEST_F(NightSunGl, SunWarmsAndBrightensDaylight) {
  const Totals flat = totals(paint_scene());
  draw_sun_pass(&game, 1.0f);
  const Totals sunny = totals(frame());
  // The flat scene has red to blue of about 340 / 200 = 1.7; any warming has to raise that.
  EXPECT_GT(sunny.r / sunny.b, flat.r / flat.b);
  // The painted grey is even; the sun's side (top left) comes out brighter.
  const sf::Image img = frame();
  // Both samples are at x = 40, inside the grey half, so the paint is identical and the difference
  // comes from the pass alone.
  const sf::Color sun_side = img.getPixel(40, 40);
  const sf::Color away = img.getPixel(40, 560);
  EXPECT_GT(sun_side.r + sun_side.g + sun_side.b, away.r + away.g + away.b + 15);
}

TEST_F(NightSunGl, WithoutASceneBufferTheCompositeReportsFailure) {
  game.renderer = nullptr;
  EXPECT_FALSE(draw_night_composite(&game, 1.0f));
  draw_sun_pass(&game, 1.0f);  // nothing to grade, nothing to crash
  EXPECT_FALSE(draw_night_composite(nullptr, 1.0f));
  draw_sun_pass(nullptr, 1.0f);
}

// The flat frame is graded first as the reference. Every spoiled view must then give the same
// picture to within one step, which also rules out NaN spreading into the pixels.
TEST_F(NightSunGl, NonFiniteTurnedViewFallsBackToTheFlatView) {
  paint_scene();
  ASSERT_TRUE(draw_night_composite(&game, 1.0f));
  draw_sun_pass(&game, 0.6f);
  const sf::Image flat = frame();

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    void (*spoil)(WorldTurnView&, float);
    float value;
  } cases[] = {
      {"forward NaN", [](WorldTurnView& v, float x) { v.forward[1] = x; }, nan},
      {"right inf", [](WorldTurnView& v, float x) { v.right[0] = x; }, inf},
      {"up NaN", [](WorldTurnView& v, float x) { v.up[2] = x; }, nan},
      {"eye inf", [](WorldTurnView& v, float x) { v.eye_height = x; }, -inf},
      {"focal NaN", [](WorldTurnView& v, float x) { v.f = x; }, nan},
  };
  for (const auto& c : cases) {
    // Starts each case from a default view, so that exactly one field is bad and a failure points
    // at the field named in `what`.
    world_turn_view() = WorldTurnView{};
    world_turn_view().on = true;
    world_turn_view_forced() = true;
    c.spoil(world_turn_view(), c.value);
    paint_scene();
    ASSERT_TRUE(draw_night_composite(&game, 1.0f)) << c.what;
    draw_sun_pass(&game, 0.6f);
    EXPECT_LE(largest_difference(flat, frame()), 1) << c.what;
  }
}

TEST_F(NightSunGl, FogZoneInViewGreysTheGroundItCovers) {
  // Find a server time whose fog lies fully grown over the middle of the
  // screen, and one with no zone in reach at all.
  const float left = 3200, top = 2400, right = 4000, bottom = 3000;
  const std::uint32_t hash = tracked_map_hash();
  double foggy = -1, clear = -1;
  FogZone zone;
  // Probes 30000 seconds in steps of 7 and stops once both times are found. -1 marks a time not
  // yet found, which no probed time can equal since they start at 1.0e6.
  for (double t = 1.0e6; t < 1.0e6 + 30000 && (foggy < 0 || clear < 0); t += 7) {
    std::array<FogZone, kFogZonesMax> zones{};
    const int n = collect_fog_zones_at(left, top, right, bottom, 3600, 2700, hash, t, zones);
    if (n == 0 && clear < 0) clear = t;
    // Only the first zone is considered. Its centre must be within 200 pixels of the screen centre
    // on both axes, which keeps the sample point below on the screen.
    if (n > 0 && foggy < 0 && zones[0].strength >= 1.0f &&
        std::abs(zones[0].x - 3600) < 200 && std::abs(zones[0].y - 2700) < 200)
      foggy = t, zone = zones[0];
  }
  ASSERT_GE(foggy, 0);
  ASSERT_GE(clear, 0);

  // An even grey scene: the night turns it blue, the fog's grey evens it out.
  const RgbaColor grey{140, 140, 140, 255};
  // Paints and grades one frame at server time `t`. The scene is identical on both calls, so the
  // fog is what separates the two images.
  const auto grade_at = [&](double t) {
    hold_server_clock(t);
    renderer->begin_frame();
    renderer->fill_rect(0, 0, renderer->logical_width(), renderer->logical_height(), &grey);
    EXPECT_TRUE(draw_night_composite(&game, 1.0f));
    return frame();
  };
  const sf::Image without = grade_at(clear);
  const sf::Image with = grade_at(foggy);

  // The zone's core, pulled away from the player's clear circle.
  const float dx = zone.x - 3600, dy = zone.y - 2700;
  const float away = std::sqrt(dx * dx + dy * dy);
  // Scales (dx, dy) to a step of 60 pixels away from the player: for (60, 80), away is 100, push
  // is 0.6 and the step is (36, 48). A zone almost at the centre gets no step, which avoids
  // dividing by zero.
  const float push = away > 1.0f ? 60.0f / away : 0.0f;
  // Subtracting the camera position turns world into screen pixels. With an offset under 200 and a
  // step of at most 60, x stays within 140..660 and y within 40..560, so the cast never sees a
  // negative value.
  const auto x = static_cast<unsigned>(zone.x - 3200 + dx * push);
  const auto y = static_cast<unsigned>(zone.y - 2400 + dy * push);
  const sf::Color a = without.getPixel(x, y), b = with.getPixel(x, y);
  // The paint has equal red and blue, so any excess of blue is the night's tint. The fog must
  // reduce that excess by more than 5.
  EXPECT_GT(a.b - a.r, 20);
  EXPECT_LT(b.b - b.r, a.b - a.r - 5) << x << "," << y;
}

TEST_F(NightSunGl, TurnedViewLookingAboveTheHorizonStillGrades) {
  // The eye looks level: the upper half of the screen sees sky, no ground.
  WorldTurnView& view = world_turn_view();
  view.on = true;
  world_turn_view_forced() = true;
  view.origin_x = 3200;
  view.origin_y = 2400;
  view.focus_x = 400;
  view.focus_y = 300;
  view.eye_x = 3600;
  view.eye_y = 2000;
  view.eye_height = 300;
  view.forward[0] = 0.0f;
  view.forward[1] = 1.0f;
  // With no vertical part in `forward`, a ray through the middle runs parallel to the ground and
  // those above it climb, so they have no ground point to shade by.
  view.forward[2] = 0.0f;
  view.right[0] = 1.0f;
  view.right[1] = 0.0f;
  view.right[2] = 0.0f;
  view.up[0] = 0.0f;
  view.up[1] = 0.0f;
  view.up[2] = 1.0f;
  const Totals day = totals(paint_scene());
  ASSERT_TRUE(draw_night_composite(&game, 1.0f));
  const Totals night = totals(frame());
  EXPECT_LT(night.r + night.g + night.b, day.r + day.g + day.b);
  draw_sun_pass(&game, 1.0f);
  const sf::Image img = frame();
  // Row 100 is in the sky half. The pixel must still be fully opaque after both passes, whatever
  // its colour.
  const sf::Color c = img.getPixel(400, 100);
  EXPECT_EQ(c.a, 255);
}

}  // namespace
