// Casting a spell from the spell book or a shortcut.
#pragma once

#include "client/core/game_link.h"

class SpellCaster : public GameLink {
 public:
  static SpellCaster& instance();

  // Starts casting spell 0..99. The casting checks and the cast road are not
  // here yet: the request is only remembered.
  void cast_spell(int spell);
  int last_requested_spell() const { return last_spell_; }

 private:
  SpellCaster() = default;
  int last_spell_ = -1;
};
