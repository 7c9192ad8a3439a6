// The day/night transition between light levels.
#pragma once

#include <cstdint>

struct LightTransition {
  bool active = false;
  std::uint32_t start_ms = 0;
};

LightTransition& light_transition();
// Starts (flag 1) or resets (flag 0) the transition.
void set_light_transition(int flag, std::uint32_t start_ms);
