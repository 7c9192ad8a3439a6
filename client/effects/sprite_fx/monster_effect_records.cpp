/*
 * Keeps both records in one function-local static and clears them by overwriting each with
 * defaults.
 */
#include "client/effects/sprite_fx/monster_effect_records.h"

std::array<MonsterEffectRecord, 2>& monster_effect_records() {
  static std::array<MonsterEffectRecord, 2> records{};
  return records;
}

void clear_monster_effect_records() { monster_effect_records().fill(MonsterEffectRecord{}); }
