// The scene light the server sets: a mode, a position in tiles and two
// further bytes, with the time it was set.
#pragma once

#include <cstdint>

struct SceneLightSetting {
  std::uint8_t mode = 0;
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t value_a = 0;
  std::uint8_t value_b = 0;
  std::uint32_t set_ms = 0;
  bool set = false;
};

SceneLightSetting& scene_light_setting();
