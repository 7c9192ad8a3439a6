// The high-definition spell list as loading needs it: which spells have a
// sprite pack and how many sheets each one names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spell_hd {

inline constexpr std::int32_t kSpellCount = 102;
inline constexpr std::int32_t kMaxSheets = 32;

struct SpellEntry {
  std::int32_t id = 0;
  std::int32_t frames = 0;      // effect frames ("n")
  std::int32_t sheet_count = 0; // highest sheet named by a part's frames, plus one
};

struct ParsedSpells {
  bool parse_error = false;
  std::string error;               // the parser's text when parse_error
  std::vector<SpellEntry> spells;  // in key order; only those worth a pack
};

// Reads the document; spells with an id outside 0..101, without "parts",
// with no frames, or naming no or more than 32 sheets are left out. A value
// of the wrong type is a parse error like broken syntax.
ParsedSpells parse_spells(std::string_view text);

// The sheet key of sheet `index` of spell `id` in the effect table.
constexpr std::int32_t sheet_key(std::int32_t id, std::int32_t index) { return 3000 + id * 32 + index; }

}  // namespace spell_hd
