// Arbitrary bytes as spells_hd.json through the spell list reader; every
// spell it keeps must name a usable id and sheet count.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/effects/sprite_fx/spell_hd_definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const spell_hd::ParsedSpells parsed =
      spell_hd::parse_spells(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.parse_error && !parsed.spells.empty()) __builtin_trap();
  for (const spell_hd::SpellEntry& spell : parsed.spells) {
    if (spell.id < 0 || spell.id >= spell_hd::kSpellCount) __builtin_trap();
    if (spell.frames <= 0) __builtin_trap();
    if (spell.sheet_count < 1 || spell.sheet_count > spell_hd::kMaxSheets) __builtin_trap();
  }
  return 0;
}
