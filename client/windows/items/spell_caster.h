// Starting a spell from the spell book, the hotbar and the spell keys: the
// checks that may refuse it, the cast request and the casting action; and a
// spell's mana cost after the worn items' reductions.
#pragma once

#include "client/core/game_link.h"

class CGame;

// The set Call of the Gods (spell 98) needs: the worn head, body, arms and
// leggings pieces through the equipment positions.
bool wears_godly_mage_set(const CGame& game);

class SpellCaster : public GameLink {
 public:
  static SpellCaster& instance();

  // Casts spell 0..99 when every check passes; a refusal that has a text
  // posts it.
  void cast_spell(int spell);
  // The mana the spell costs now, at least 1.
  int mana_cost(int spell) const;

  // The spell of the last cast_spell call, whatever its outcome (-1 none):
  // what the keys and the hotbar asked for.
  int last_requested_spell() const { return last_spell_; }

 private:
  SpellCaster() = default;
  void post(const char* text) const;
  bool hands_hold_weapon() const;
  bool flag_carrier() const;
  int last_spell_ = -1;
};
