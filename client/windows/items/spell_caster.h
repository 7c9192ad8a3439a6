// Casting a spell from the spell book or a shortcut.
#pragma once

class CGame;

class SpellCaster {
 public:
  static SpellCaster& instance();

  void set_game(CGame* game) { game_ = game; }
  CGame* game() const { return game_; }

 private:
  SpellCaster() = default;
  CGame* game_ = nullptr;
};
