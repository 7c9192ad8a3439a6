// The screen and ground directions of the moon beams and the sun, turned with
// the world-turn view; each keeps its flat default when the view cannot place it.
#pragma once

#include "client/effects/lighting/ground_casting.h"

struct WorldTurnView;

struct SunDirections {
  GroundPoint screen;  // the way the sunlight travels across the screen
  GroundPoint rays;    // across the rays, on the ground
};

// (cos 42°, sin 42°) and (−sin 42°, cos 42°).
SunDirections default_sun_directions();
// The sun stands 42° from the screen's image of the world x axis.
SunDirections sun_directions(const WorldTurnView& view);
// The default beam direction taken on the ground at the focus and measured
// again on the screen.
GroundPoint moon_beam_direction(const WorldTurnView& view);
