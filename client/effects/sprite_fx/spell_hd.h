// High-definition spell effects: each listed spell's sheets go into the
// effect table, and the idle sweep keeps the sheets of spell 12 while the
// player knows it.
#pragma once

#include <cstdint>

class CPlayer;
class SpriteTable;

namespace spell_hd {

inline constexpr std::int32_t kKeptSpell = 12;

// Reads spells_hd.json below the sprite folder and loads each listed spell's
// pack into `effect_sprites`. A missing file loads nothing and says nothing;
// a broken one and a failing pack each get a console line. Returns the
// number of spells loaded.
int load_definitions(SpriteTable& effect_sprites);

// Sheets of spell 12 the last load registered (0 before any load).
std::int32_t kept_spell_sheet_count();

}  // namespace spell_hd

// True for the sheets of spell 12 while the player exists and has learned it.
bool keeps_hd_spell_sheet(const CPlayer* player, std::int32_t key);
