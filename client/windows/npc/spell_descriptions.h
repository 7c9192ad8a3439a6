// The magic shop's own descriptions of the common spells, found by name.
#pragma once

#include <string_view>

struct SpellDescription {
  const char* name;
  const char* description;
  const char* formula;
};

// The entry whose name equals `name` without regard to case, null for none.
const SpellDescription* find_spell_description(std::string_view name);
