// The player's carried light and the exploration of dark maps, as the
// lighting reads them.
#pragma once

#include <cstdint>

// 0..1: rises over 1800 ms once lit, falls over 1600 ms once put out.
float carried_light_factor(std::int64_t now_ms);
bool carried_light_on(std::int64_t now_ms);
// True until the light shines fully.
bool carried_light_incomplete(std::int64_t now_ms);
// The server's notice: lit or out, and the inventory slot of the light.
void set_carried_light(bool lit, int slot, std::int64_t now_ms);
// A buffer with a glow round the centre while the light is being lit, else null.
const std::uint8_t* carried_light_flare(int buffer_width, int buffer_height, int screen_width,
                                        int screen_height, float centre_x, float centre_y,
                                        std::int64_t now_ms);
// Whitens the buffer round the centre by the carried light.
void cut_carried_light(std::uint8_t* buffer, int buffer_width, int buffer_height, int screen_width,
                       int screen_height, float centre_x, float centre_y, std::int64_t now_ms);
// 0..1 once the dark map's exploration reached 98 %.
float explored_fade();
