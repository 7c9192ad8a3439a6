// Casting a spell from the spell book or a shortcut.
#pragma once

#include "client/core/game_link.h"

class SpellCaster : public GameLink {
 public:
  static SpellCaster& instance();

 private:
  SpellCaster() = default;
};
