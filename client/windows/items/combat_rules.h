// Weapon-kind rules, attack ranges and what a spell cast may target.
#pragma once

#include "client/core/game_link.h"

class CombatRules : public GameLink {
 public:
  static CombatRules& instance();
  // The skill the equipped weapon trains; -1 while no weapon's skill is known.
  int weapon_skill_index() const;
  // How many tiles away the equipped weapon reaches; 1 (hand to hand) while
  // no weapon's reach is known.
  int attack_range() const;
  // The attack kind code an attack request carries; 1, the plain blow, while
  // no weapon's kind is known.
  int attack_kind() const;
  // True when the player's skill of the equipped weapon is at 100 or more.
  bool weapon_mastered() const;

 private:
  CombatRules() = default;
};
