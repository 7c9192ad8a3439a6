// SKELETON: temporary bodies the night-and-sun helper replaces and deletes.
#include "client/effects/night_composite.h"
#include "client/effects/sun_pass.h"

// Reports the night composite and the sun pass as not ready and draws neither, while the sun
// amount stays at 1. Each getter returns one empty state object, built on its first call and
// shared by later ones.
struct NightCompositeState {};
struct SunPassState {};

NightCompositeState& get_night_composite() {
  static NightCompositeState state;
  return state;
}
bool night_composite_ready() { return false; }
bool draw_night_composite(CGame*, float) { return false; }
SunPassState& get_sun_pass() {
  static SunPassState state;
  return state;
}
bool sun_pass_ready() { return false; }
void draw_sun_pass(CGame*, float) {}
float sun_amount() { return 1.0f; }
