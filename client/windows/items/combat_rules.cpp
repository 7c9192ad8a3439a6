#include "client/windows/items/combat_rules.h"

#include <cstddef>

#include "client/core/game.h"
#include "client/world/player/player_record.h"

namespace {
constexpr int kMasteredSkill = 100;
}

CombatRules& CombatRules::instance() {
  static CombatRules service;
  return service;
}

// Weapon kinds do not name their skill yet, so no weapon counts as mastered.
int CombatRules::weapon_skill_index() const { return -1; }

int CombatRules::attack_range() const { return 1; }

int CombatRules::attack_kind() const { return 1; }

bool CombatRules::weapon_mastered() const {
  const int skill = weapon_skill_index();
  if (skill < 0 || game_ == nullptr || game_->player == nullptr) return false;
  const auto& levels = game_->player->skill_levels;
  return static_cast<std::size_t>(skill) < levels.size() &&
         levels[static_cast<std::size_t>(skill)] >= kMasteredSkill;
}
