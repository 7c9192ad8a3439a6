#include "client/windows/items/spell_caster.h"

SpellCaster& SpellCaster::instance() {
  static SpellCaster service;
  return service;
}

void SpellCaster::cast_spell(int spell) {
  if (spell >= 0 && spell < 100) last_spell_ = spell;
}
