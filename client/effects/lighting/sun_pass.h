// The sun pass of outdoor maps by day: cloud shadows, rays and glow computed
// at 200×150 and composited over the scene.
#pragma once

class CGame;
struct SunPassState;

SunPassState& get_sun_pass();
bool sun_pass_ready();
// Nothing when the state is not ready.
void draw_sun_pass(CGame* game, float amount);
// The daylight amount 0..1, gliding over 8 s toward 0 in any weather, 1 else.
float sun_amount();
