#include "client/effects/sprite_fx/spell_hd.h"

#include <cstdio>
#include <exception>
#include <string>

#include "client/assets/data_file.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/core/sprite_tables.h"
#include "client/effects/sprite_fx/spell_hd_definitions.h"
#include "client/world/player/player_record.h"

namespace spell_hd {

namespace sprite = qm::shared::sprite;

namespace {

constexpr const char* kListFile = "/effects/spells_hd/spells_hd.json";

std::int32_t g_kept_sheets = 0;

void print(const std::string& what, const std::string& reason) {
  qm::console::write_line("[spell_hd] " + what + ": " + reason + "\n");
}

std::string pack_name(std::int32_t id) {
  char name[40];
  std::snprintf(name, sizeof name, "effects/spells_hd/s%03d.vrn", static_cast<int>(id));
  return name;
}

// The "_hd.vrn" twin of the pack when it exists, else the pack itself.
std::string preferred_pack(const std::string& name) {
  const std::string twin = name.substr(0, name.size() - 4) + "_hd.vrn";
  if (sprite::path_exists(sprite::get_sprite_folder() + "/" + twin)) return twin;
  return name;
}

// All sheets or none: a pack with fewer entries than the list names registers nothing.
bool register_sheets(sprite::PakFile& pak, const SpellEntry& spell, SpriteTable& table) {
  if (pak.sprite_count() < static_cast<std::uint32_t>(spell.sheet_count)) return false;
  for (std::int32_t i = 0; i < spell.sheet_count; ++i) {
    const auto key = static_cast<std::uint64_t>(sheet_key(spell.id, i));
    if (sprite::ISprite* made = pak.create_sprite(static_cast<std::uint32_t>(i), false)) {
      table.set(key, made);
    } else {
      table.erase(key);
    }
  }
  return true;
}

}  // namespace

int load_definitions(SpriteTable& effect_sprites) {
  g_kept_sheets = 0;
  std::string text;
  if (!qm::shared::data::read_file_string(sprite::get_sprite_folder() + kListFile, text)) return 0;
  const ParsedSpells parsed = parse_spells(text);
  if (parsed.parse_error) {
    print("spells_hd.json", parsed.error);
    return 0;
  }
  int stored = 0;
  for (const SpellEntry& spell : parsed.spells) {
    const std::string name = pack_name(spell.id);
    bool loaded = false;
    try {
      sprite::with_pak(preferred_pack(name), [&](sprite::PakFile& pak) {
        loaded = register_sheets(pak, spell, effect_sprites);
      });
    } catch (const std::exception& error) {
      print(name, error.what());
    }
    if (!loaded) continue;
    ++stored;
    if (spell.id == kKeptSpell) g_kept_sheets = spell.sheet_count;
  }
  qm::console::write_line("[spell_hd] " + std::to_string(stored) + " magias en HD\n");
  return stored;
}

std::int32_t kept_spell_sheet_count() { return g_kept_sheets; }

}  // namespace spell_hd

bool keeps_hd_spell_sheet(const CPlayer* player, std::int32_t key) {
  constexpr std::int32_t first = spell_hd::sheet_key(spell_hd::kKeptSpell, 0);
  if (key < first || key >= first + spell_hd::kept_spell_sheet_count()) return false;
  return player != nullptr && player->spells_known[spell_hd::kKeptSpell] > 0;
}
