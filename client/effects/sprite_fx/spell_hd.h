// High-definition spell effects: each listed spell's pack goes into the
// effect table, its record and light keys into the tables below, and the
// idle sweep keeps the sprites of spell 12 while the player knows it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/effects/sprite_fx/spell_hd_definitions.h"

class CPlayer;
class SpriteTable;

namespace qm::shared::sprite {
class ISprite;
struct PakFile;
}  // namespace qm::shared::sprite

namespace spell_hd {

inline constexpr std::int32_t kKeptSpell = 12;

// Indexed by spell id; a record is usable only while `loaded`.
std::array<spell_def, kSpellCount>& definitions();

struct LightKeyTable {
  std::array<std::vector<float>, kSpellCount> spells;  // groups of seven
  float step = 40.0f;                                  // ms per key, at least 1
};
LightKeyTable& light_keys();

// Reads spells_hd.json and spell_lights.json below the sprite folder and loads
// each listed spell's pack into `effect_sprites`. A missing list loads nothing
// and says nothing; a broken one, an entry of the wrong type and a failing
// pack each get a console line. Returns the number of spells loaded.
int load_definitions(SpriteTable& effect_sprites);

// The loader of one spell's pack: all sprites or none (`loaded` stays false
// when the pack holds fewer than the record names).
void register_pack_sprites(qm::shared::sprite::PakFile& pak, spell_def& record, SpriteTable& effect_sprites,
                           std::int32_t id);

// Starts the loads of the spell's sprites that are present and not loaded.
void preload(const SpriteTable& effect_sprites, std::int32_t id);
// Every sprite of the spell is present and loaded (true for none).
bool sprites_ready(const SpriteTable& effect_sprites, std::int32_t id);
// Null for a spell or index outside the tables.
qm::shared::sprite::ISprite* find_sprite(const SpriteTable& effect_sprites, std::int32_t id,
                                         std::int32_t index);

// True for the keys of spell 12's sprites while the player exists and has learned it.
bool keeps_resident(const CPlayer* player, std::int32_t sprite_number);

// Sprites of spell 12 the last load registered (0 before any load).
std::int32_t kept_spell_sheet_count();

}  // namespace spell_hd

// The idle sweep's question; forwards to spell_hd::keeps_resident.
bool keeps_hd_spell_sheet(const CPlayer* player, std::int32_t key);
