// The two effects a monster can hold on the player (such as a stun or a
// charm), drawn over the character until they end or the map changes.
#pragma once

#include <array>
#include <cstdint>

struct MonsterEffectRecord {
  bool active = false;
  std::uint16_t object_id = 0;
  std::int16_t kind = 0;
  std::uint32_t start_ms = 0;
};

std::array<MonsterEffectRecord, 2>& monster_effect_records();
void clear_monster_effect_records();
