// The world's light level and the day/night transition between levels.
#pragma once

#include <cstdint>

struct LightTransition {
  bool active = false;
  std::uint32_t start_ms = 0;
};

LightTransition& light_transition();
// The light level the day phase set (1..3).
std::uint8_t light_level();
void set_light_level(std::uint8_t level);
// Starts (flag 1) or resets (flag 0) the transition.
void set_light_transition(int flag, std::uint32_t start_ms);
