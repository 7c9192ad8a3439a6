// Weapon-kind rules, attack ranges and what a spell cast may target.
#pragma once

#include "client/core/game_link.h"

class CombatRules : public GameLink {
 public:
  static CombatRules& instance();
  // The skill the equipped weapon trains; -1 while no weapon's skill is known.
  int weapon_skill_index() const;

 private:
  CombatRules() = default;
};
