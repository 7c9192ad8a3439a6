// The night composite: one full-screen shader pass that turns the finished
// scene of an outdoor map into a moonlit one, with the world lights, moon
// beams, fog zones and the dusk tint. Built once; skipped when not ready.
#pragma once

class CGame;
struct NightCompositeState;

// Built on the first call; `ready` false when shaders are unavailable or the
// program or the lights texture cannot be made (never retried).
NightCompositeState& get_night_composite();
bool night_composite_ready();
// False when not ready or the renderer has no scene buffer.
bool draw_night_composite(CGame* game, float amount);
