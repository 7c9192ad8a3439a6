// Arbitrary bytes as spells_hd.json and as spell_lights.json through their
// readers; nothing may throw, and every record kept must be usable as stored.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/effects/sprite_fx/spell_hd_definitions.h"

namespace {

void check_spells(std::string_view text) {
  const spell_hd::ParsedSpells parsed = spell_hd::parse_spells(text);
  // A parse error or a missing spell section must leave both lists empty, skipped records
  // included.
  if (parsed.parse_error && (!parsed.spells.empty() || !parsed.skipped.empty())) __builtin_trap();
  if (!parsed.has_spells && (!parsed.spells.empty() || !parsed.skipped.empty())) __builtin_trap();
  for (const spell_hd::SpellEntry& spell : parsed.spells) {
    const spell_hd::spell_def& def = spell.def;
    if (spell.id < 0 || spell.id >= spell_hd::kSpellCount) __builtin_trap();
    if (def.n <= 0 || spell.frames != def.n) __builtin_trap();
    if (def.sprite_count < 1 || def.sprite_count > spell_hd::kMaxSheets) __builtin_trap();
    // Parsing only describes the sheets, so no record may come out already marked loaded.
    if (spell.sheet_count != def.sprite_count || def.loaded) __builtin_trap();
    int last_order = 0;
    bool any_oct = false;
    for (const spell_hd::part_def& part : def.parts) {
      // Draw keys run 0 for ground multiply, 1 for other ground, 2 for multiply off the ground and
      // 3 for the rest. Parts must be stored in non-falling order, so keys 0, 2, 1 would trap.
      const int order = (part.multiply ? 0 : 1) + (part.ground ? 0 : 2);
      if (order < last_order) __builtin_trap();
      last_order = order;
      if (part.up < 1) __builtin_trap();
      any_oct = any_oct || part.oct >= 0;
      for (const spell_hd::frame_ref& frame : part.frames) {
        if (frame.sprite >= def.sprite_count) __builtin_trap();
      }
    }
    // The flag must match the parts both ways: set when at least one has a non-negative oct, clear
    // otherwise.
    if (any_oct != def.has_oct) __builtin_trap();
  }
}

void check_lights(std::string_view text) {
  const spell_hd::ParsedLights parsed = spell_hd::parse_lights(text);
  // The negated test also traps on NaN, which a plain "less than 1" would let through.
  if (!(parsed.step >= 1.0f)) __builtin_trap();
  if (!parsed.valid && (!parsed.spells.empty() || !parsed.skipped.empty())) __builtin_trap();
  for (const auto& [id, keys] : parsed.spells) {
    if (id < 0 || id >= spell_hd::kSpellCount) __builtin_trap();
    // Keys lie flat in one array, so a remainder would mean a cut-off last key.
    if (keys.size() % spell_hd::kLightKeySize != 0) __builtin_trap();
  }
}

}  // namespace

// Both readers get the whole input, with no byte spent on choosing between them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_spells(text);
  check_lights(text);
  return 0;
}
