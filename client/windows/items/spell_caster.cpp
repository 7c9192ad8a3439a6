#include "client/windows/items/spell_caster.h"

SpellCaster& SpellCaster::instance() {
  static SpellCaster service;
  return service;
}
