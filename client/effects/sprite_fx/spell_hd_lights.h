// Lights of high-definition spell effects and of the effect manager's own
// effects, shaped once for the world light list.
#pragma once

class CGame;

namespace spell_hd {

// One light per playing effect with light keys, while the current map is dark.
void push_night_lights(const CGame* game);

// x, y in logical screen pixels (relative to the view). Nothing for an
// intensity at or below 0, a point the 3D view hides, or a level that
// rounds to 0.
void push_light(const CGame* game, float x, float y, float intensity, float red, float green, float blue,
                float size);
// push_light, only while the current map is dark.
void push_light_if_dark(const CGame* game, float x, float y, float intensity, float red, float green,
                        float blue, float size);

}  // namespace spell_hd
