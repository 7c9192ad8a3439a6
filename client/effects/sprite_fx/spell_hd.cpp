/*
 * Loads the listed spells from disk into three places that share one spell id: the sprites go into
 * the caller's effect table, the records and light keys into process-wide tables. A load empties
 * both of those tables, reads the list, opens each spell's pack and stores a record only when its
 * pack registered, then reads the lights. The query functions combine a record's sprite count with
 * the keys from sprite_key to find a spell's sprites, so they give useful answers only after a
 * load.
 */
#include "client/effects/sprite_fx/spell_hd.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "client/assets/data_file.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/base/static_reset.h"
#include "client/core/sprite_tables.h"
#include "client/world/player/player_record.h"

namespace spell_hd {

namespace sprite = qm::shared::sprite;

namespace {

constexpr const char* kListFile = "/effects/spells_hd/spells_hd.json";
constexpr const char* kLightFile = "/effects/spells_hd/spell_lights.json";

void print(const std::string& what, const std::string& reason) {
  qm::console::write_line("[spell_hd] " + what + ": " + reason + "\n");
}

// Pads the id to three digits: 7 gives effects/spells_hd/s007.vrn.
std::string pack_name(std::int32_t id) {
  char name[40];
  std::snprintf(name, sizeof name, "effects/spells_hd/s%03d.vrn", static_cast<int>(id));
  return name;
}

// The "_hd.vrn" twin of the pack when it exists, else the pack itself.
std::string preferred_pack(const std::string& name) {
  // Cuts the four characters of ".vrn" before adding the new ending, so s012.vrn becomes
  // s012_hd.vrn. The name must end in that extension.
  const std::string twin = name.substr(0, name.size() - 4) + "_hd.vrn";
  if (sprite::path_exists(sprite::get_sprite_folder() + "/" + twin)) return twin;
  return name;
}

bool in_table(std::int32_t id) { return id >= 0 && id < kSpellCount; }

std::uint64_t table_key(std::int32_t id, std::int32_t index) {
  return static_cast<std::uint64_t>(sprite_key(id, index));
}

// Lights are optional: a missing or invalid file returns early and leaves the table as
// load_definitions reset it.
void load_lights() {
  std::string text;
  if (!qm::shared::data::read_file_string(sprite::get_sprite_folder() + kLightFile, text)) return;
  const ParsedLights parsed = parse_lights(text);
  if (!parsed.valid) return;
  for (const std::string& error : parsed.skipped) print("spell_lights.json", error);
  LightKeyTable& table = light_keys();
  table.step = parsed.step;
  int lit = 0;
  for (const auto& [id, keys] : parsed.spells) {
    // The id is used as an index without a check here, so parse_lights has to deliver ids within
    // the table.
    table.spells[static_cast<std::size_t>(id)] = keys;
    if (!keys.empty()) ++lit;
  }
  qm::console::write_line("[spell_hd] luz de noche de " + std::to_string(lit) + " magias\n");
}

}  // namespace

std::array<spell_def, kSpellCount>& definitions() {
  static std::array<spell_def, kSpellCount> table;
  return table;
}

LightKeyTable& light_keys() {
  static LightKeyTable table;
  return table;
}

namespace {
// Puts both tables back to their defaults on a static reset; the sprites belong to the caller's
// table and are not touched.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  definitions() = {};
  light_keys() = {};
});
}  // namespace

void register_pack_sprites(sprite::PakFile& pak, spell_def& record, SpriteTable& effect_sprites, std::int32_t id) {
  // The count is checked before the first sprite is made, so a pack that is too short leaves the
  // effect table unchanged.
  if (record.sprite_count < 0 || pak.sprite_count() < static_cast<std::uint32_t>(record.sprite_count)) return;
  for (std::int32_t i = 0; i < record.sprite_count; ++i) {
    // The archive reader applies an entry's HD marker (scale 2..8) itself.
    if (sprite::ISprite* made = pak.create_sprite(static_cast<std::uint32_t>(i), false)) {
      effect_sprites.set(table_key(id, i), made);
    } else {
      // Removes the entry an earlier load may have left under this key, so a spell never shows an
      // old sheet among its new ones.
      effect_sprites.erase(table_key(id, i));
    }
  }
  record.loaded = true;
}

// Every load starts from empty tables so a reload never keeps a record whose
// sprites the new list no longer names.
int load_definitions(SpriteTable& effect_sprites) {
  definitions() = {};
  light_keys() = {};
  std::string text;
  if (!qm::shared::data::read_file_string(sprite::get_sprite_folder() + kListFile, text)) return 0;
  ParsedSpells parsed = parse_spells(text);
  if (parsed.parse_error) {
    print("spells_hd.json", parsed.error);
    return 0;
  }
  if (!parsed.has_spells) return 0;
  for (const std::string& error : parsed.skipped) print("spells_hd.json", error);
  int stored = 0;
  for (SpellEntry& spell : parsed.spells) {
    const std::string name = pack_name(spell.id);
    // The exception is caught per spell, so one broken pack costs only its own spell and the loop
    // goes on.
    try {
      sprite::with_pak(preferred_pack(name), [&](sprite::PakFile& pak) {
        register_pack_sprites(pak, spell.def, effect_sprites, spell.id);
      });
    } catch (const std::exception& error) {
      print(name, error.what());
    }
    // Covers both a pack that threw and one that was too short; the record stays in its default
    // state.
    if (!spell.def.loaded) continue;
    definitions()[static_cast<std::size_t>(spell.id)] = std::move(spell.def);
    ++stored;
  }
  qm::console::write_line("[spell_hd] " + std::to_string(stored) + " magias en HD\n");
  // Reached only when the spell list was read and held spells, so without a list no lights are
  // loaded either.
  load_lights();
  return stored;
}

void preload(const SpriteTable& effect_sprites, std::int32_t id) {
  if (!in_table(id)) return;
  const spell_def& record = definitions()[static_cast<std::size_t>(id)];
  for (std::int32_t i = 0; i < record.sprite_count; ++i) {
    sprite::ISprite* found = effect_sprites.get(table_key(id, i));
    // Sprites already loaded are skipped, so repeated calls for the same spell start nothing new
    // for them.
    if (found != nullptr && !found->is_loaded()) found->load_async(false);
  }
}

bool sprites_ready(const SpriteTable& effect_sprites, std::int32_t id) {
  // An id outside the table has nothing to wait for and counts as ready. Inside the table a
  // missing sprite counts as not ready, and preload cannot change that, since it skips missing
  // entries.
  if (!in_table(id)) return true;
  const spell_def& record = definitions()[static_cast<std::size_t>(id)];
  for (std::int32_t i = 0; i < record.sprite_count; ++i) {
    const sprite::ISprite* found = effect_sprites.get(table_key(id, i));
    if (found == nullptr || !found->is_loaded()) return false;
  }
  return true;
}

sprite::ISprite* find_sprite(const SpriteTable& effect_sprites, std::int32_t id, std::int32_t index) {
  if (!in_table(id) || index < 0 || index >= kMaxSheets) return nullptr;
  return effect_sprites.get(table_key(id, index));
}

// Spell 12's keys form one run from sprite_key(12, 0): with 5 sheets registered, offsets 0 to 4
// match. Before a load the count is 0, so the range is empty and no key is kept.
bool keeps_resident(const CPlayer* player, std::int32_t sprite_number) {
  constexpr std::int32_t first = sprite_key(kKeptSpell, 0);
  if (sprite_number < first || sprite_number >= first + kept_spell_sheet_count()) return false;
  return player != nullptr && player->spells_known[kKeptSpell] > 0;
}

std::int32_t kept_spell_sheet_count() {
  const spell_def& record = definitions()[kKeptSpell];
  return record.loaded ? record.sprite_count : 0;
}

}  // namespace spell_hd

bool keeps_hd_spell_sheet(const CPlayer* player, std::int32_t key) { return spell_hd::keeps_resident(player, key); }
