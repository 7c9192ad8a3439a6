#include "client/windows/items/combat_rules.h"

CombatRules& CombatRules::instance() {
  static CombatRules service;
  return service;
}

// Weapon kinds do not name their skill yet, so no weapon counts as mastered.
int CombatRules::weapon_skill_index() const { return -1; }
