#include "client/effects/world_fx/levelup_animation.h"

// The client ships no level-up sheet, so the caller always draws its own pillar.
bool draw_levelup_animation(CGame*, int, int, std::uint32_t) { return false; }
