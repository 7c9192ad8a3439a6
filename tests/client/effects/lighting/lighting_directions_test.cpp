// The sun's and the moon beams' directions under the world-turn view.
#include "client/effects/lighting/lighting_directions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/map3d/world_turn_view.h"

namespace {

// A camera 500 px above the focus looking straight down; `turned` makes
// world +y run to the screen's right and world +x to the screen's top.
WorldTurnView top_down(bool turned) {
  WorldTurnView v;
  v.on = true;
  v.origin_x = 1000;
  v.origin_y = 2000;
  v.focus_x = 400;
  v.focus_y = 300;
  v.eye_x = 1400;
  v.eye_y = 2300;
  v.eye_height = 500;
  v.cx = 400;
  v.cy = 300;
  v.pivot_row = 300;
  v.f = 500;
  const float forward[3] = {0, 0, -1};
  const float right[3] = {turned ? 0.0f : 1.0f, turned ? 1.0f : 0.0f, 0};
  const float up[3] = {turned ? 1.0f : 0.0f, turned ? 0.0f : -1.0f, 0};
  for (int i = 0; i < 3; ++i) {
    v.forward[i] = forward[i];
    v.right[i] = right[i];
    v.up[i] = up[i];
  }
  return v;
}

void expect_point(const GroundPoint& got, float x, float y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-3f) << what;
  EXPECT_NEAR(got.y, y, 1e-3f) << what;
}

TEST(LightingDirections, UnturnedViewKeepsTheFlatDirections) {
  const WorldTurnView view = top_down(false);
  const SunDirections sun = sun_directions(view);
  const SunDirections flat = default_sun_directions();
  expect_point(flat.screen, 0.7431f, 0.6691f, "default sun");
  expect_point(flat.rays, -0.6691f, 0.7431f, "default rays");
  expect_point(sun.screen, flat.screen.x, flat.screen.y, "sun");
  expect_point(sun.rays, flat.rays.x, flat.rays.y, "rays");
  expect_point(moon_beam_direction(view), 0.5f, 0.8660254f, "beam");
}

TEST(LightingDirections, QuarterTurnTurnsSunRaysAndBeams) {
  const WorldTurnView view = top_down(true);
  const SunDirections sun = sun_directions(view);
  // World x points up the screen, so the sun stands at −90° + 42°.
  expect_point(sun.screen, 0.6691f, -0.7431f, "sun");
  expect_point(sun.rays, -0.6691f, 0.7431f, "rays");
  expect_point(moon_beam_direction(view), 0.8660254f, -0.5f, "beam");
}

TEST(LightingDirections, ViewsThatCannotPlaceTheFocusKeepTheDefaults) {
  struct Case {
    const char* what;
    void (*spoil)(WorldTurnView&);
  };
  const Case cases[] = {
      {"focus behind the eye", [](WorldTurnView& v) { v.forward[2] = 1.0f; }},
      {"focus closer than 16", [](WorldTurnView& v) { v.eye_height = 10.0f; }},
      {"zero focal length", [](WorldTurnView& v) { v.f = 0.0f; }},
  };
  const SunDirections flat = default_sun_directions();
  for (const Case& c : cases) {
    WorldTurnView view = top_down(true);
    c.spoil(view);
    const SunDirections sun = sun_directions(view);
    expect_point(sun.screen, flat.screen.x, flat.screen.y, c.what);
    expect_point(sun.rays, flat.rays.x, flat.rays.y, c.what);
    expect_point(moon_beam_direction(view), 0.5f, 0.8660254f, c.what);
  }
}

TEST(LightingDirections, RaysKeepTheirDefaultWhenTheSunsPointMissesTheGround) {
  // A level camera just above the ground, 600 px behind the focus.
  WorldTurnView view = top_down(false);
  view.eye_x = 1400;
  view.eye_y = 1700;
  view.eye_height = 1;
  const float forward[3] = {0, 1, 0}, right[3] = {1, 0, 0}, up[3] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    view.forward[i] = forward[i];
    view.right[i] = right[i];
    view.up[i] = up[i];
  }
  const SunDirections flat = default_sun_directions();
  // Below the horizon the sun's screen point lands on the ground and the
  // perspective bends the rays away from the flat default.
  const SunDirections grounded = sun_directions(view);
  EXPECT_GT(std::abs(grounded.rays.x - flat.rays.x) + std::abs(grounded.rays.y - flat.rays.y),
            0.01f);
  // Upside down, the same screen step points into the sky.
  view.up[2] = -1.0f;
  const SunDirections sky = sun_directions(view);
  expect_point(sky.screen, flat.screen.x, flat.screen.y, "screen");
  expect_point(sky.rays, flat.rays.x, flat.rays.y, "rays");
}

}  // namespace
