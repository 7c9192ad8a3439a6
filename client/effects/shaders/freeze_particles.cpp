// Ice particles around a frozen character and frost on the ground under it.
// (Placeholder until the particles land.)
#include "client/effects/shaders/freeze_fx.h"

namespace freeze_fx {

void spawn_burst(state_t&) {}
void spawn_shatter(state_t&) {}
void update(state_t&, std::uint32_t) {}
void draw_overlay(CGame&, std::uint16_t, int, int) {}
void tick(CGame&) { ++frame_counter(); }
void draw_ground_decal(CGame&, bool, const sf::Texture&, float, float, float, float, float) {}

}  // namespace freeze_fx
