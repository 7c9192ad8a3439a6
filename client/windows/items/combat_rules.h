// Weapon-kind rules, attack ranges and what a spell cast may target.
#pragma once

#include "client/core/game_link.h"

class CombatRules : public GameLink {
 public:
  static CombatRules& instance();

 private:
  CombatRules() = default;
};
