// What the HUD reads of the local player beyond the record's own fields:
// gauges, flags and roles. The player record inherits it.
#pragma once

#include <cstdint>

struct HudPlayerFields {
  std::int32_t mp = 0;
  std::int32_t sp = 0;
  // Percent, 0..100 when the server behaves.
  std::int32_t hunger = 0;
  std::uint32_t experience = 0;
  std::uint8_t poisoned = 0;
  std::uint8_t combat_mode = 0;
  std::uint8_t safe_attack = 0;
  // 0 or 1.
  std::uint8_t town_side = 0;
  std::int32_t critical_count = 0;
  // 0 none; 1 and 3 build, 2 commands.
  std::int32_t crusade_role = 0;
};
