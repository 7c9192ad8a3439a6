// The damage numbers that rise over hit objects.
#pragma once

#include <cstdint>
#include <vector>

struct FloatingDamage {
  std::uint16_t object_id = 0;
  std::int32_t amount = 0;
  std::uint32_t created_ms = 0;
};

std::vector<FloatingDamage>& floating_damage_list();
