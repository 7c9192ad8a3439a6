// Weapon-kind rules, attack ranges and what a spell cast may target.
#pragma once

class CGame;

class CombatRules {
 public:
  static CombatRules& instance();

  void set_game(CGame* game) { game_ = game; }
  CGame* game() const { return game_; }

 private:
  CombatRules() = default;
  CGame* game_ = nullptr;
};
