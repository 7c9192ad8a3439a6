#include "client/windows/items/combat_rules.h"

CombatRules& CombatRules::instance() {
  static CombatRules service;
  return service;
}
