// The loader bodies and their member lists.
#include "client/core/loading/sprite_loaders.h"

#include <array>
#include <exception>
#include <string>

#include "client/assets/sprite.h"
#include "client/base/logger.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/loading/store_sprite.h"
#include "client/core/sprite_tables.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;
namespace keys = qm::loading_keys;

// Works on a sprite that already exists, so callers test for null before they dereference. The two
// plain kinds differ in near-white: plain keys it too, plain_without_white passes false to leave
// it alone.
void apply_colour_key(sprite::ISprite& target, ColourKey kind, Rgb c) {
  switch (kind) {
    case ColourKey::none: break;
    case ColourKey::plain: target.set_color_key_and_white(c.r, c.g, c.b); break;
    case ColourKey::flood: target.set_color_key_flood(c.r, c.g, c.b); break;
    case ColourKey::flood_strong: target.set_color_key_flood_strong(c.r, c.g, c.b); break;
    case ColourKey::plain_without_white: target.set_color_key(c.r, c.g, c.b, false); break;
  }
}

// The result refers into the caller's tables, so it lives as long as they do. There is no default
// label: sprites, and a value outside the enumerators, fall through to the return at the end.
SpriteTable& table_of(SpriteTablesState& tables, TableId id) {
  switch (id) {
    case TableId::tiles: return tables.tile_sprites;
    case TableId::effects: return tables.effect_sprites;
    case TableId::item_atlas: return tables.item_sprites;
    case TableId::equipment: return tables.equipment_sprites;
    case TableId::sprites: break;
  }
  return tables.sprites;
}

void load_sprite_range(const PakFile& pak, SpriteTable& table, std::int32_t first,
                       std::int16_t wanted, bool follows_quality) {
  const std::uint32_t count = pak.sprite_count();
  // The signed test comes first, so a zero or negative `wanted` loads nothing and i is never
  // negative when cast. A short archive is no error: with first 152, wanted 16 and 10 entries,
  // keys 152..161 are stored and 162..167 are left as they were.
  for (std::int32_t i = 0; i < wanted && static_cast<std::uint32_t>(i) < count; ++i) {
    // The sum is made in unsigned arithmetic and cast back, so it wraps instead of overflowing a
    // signed integer; a negative first still works, -5 and i = 2 giving -3.
    store_sprite(table, static_cast<std::int32_t>(first + static_cast<std::uint32_t>(i)),
                 pak.create_sprite(static_cast<std::uint32_t>(i), follows_quality));
  }
}

// Unlike load_sprite_range this does not look at the archive's count, so a short sheet shows up as
// an exception from create_sprite.
void load_part_sheet(const PakFile& pak, SpriteTable& sprites, std::int32_t first) {
  for (std::int32_t group = 0; group < keys::kPartGroups; ++group) {
    for (std::int32_t column = 0; column < keys::kPartColumns; ++column) {
      // Entries are packed 12 to a group while keys step by 15. Group 2, column 3 reads entry 27
      // and is stored at first + 33; column 12 of the group stays free for load_pose12_column.
      const auto entry = static_cast<std::uint32_t>(keys::kPartColumns * group + column);
      store_sprite(sprites, first + keys::kPartGroupStride * group + column,
                   pak.create_sprite(entry, true));
    }
  }
}

void load_pose12_column(const PakFile& pak, SpriteTable& sprites, std::int32_t first) {
  const std::uint32_t count = pak.sprite_count();
  // The last group's pose key, first + 12 + 105 = first + 117. Entry 8 would land on first + 132,
  // so the loop stops there even if the archive holds more and cannot run into keys beyond the
  // sheet.
  const std::int32_t last = first + keys::kPartCompanionColumn +
                            keys::kPartGroupStride * (keys::kPartGroups - 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int32_t key =
        first + keys::kPartCompanionColumn + keys::kPartGroupStride * static_cast<std::int32_t>(i);
    if (key > last) break;
    store_sprite(sprites, key, pak.create_sprite(i, true));
  }
}

namespace {

// `first` is the sheet's own base, the value both loading steps take. A sheet with its poses spans
// first .. first + 117, so male underwear ends at 1517, clear of male hair at 1600.
constexpr std::array<PartSheet, 4> kPartSheetList{{
    {"players/female-underwear", keys::kFemaleUnderwearBase, keys::kFemaleUnderwearBase + 12},
    {"players/female-hair", keys::kFemaleHairBase, keys::kFemaleHairBase + 12},
    {"players/male-underwear", keys::kMaleUnderwearBase, keys::kMaleUnderwearBase + 12},
    {"players/male-hair", keys::kMaleHairBase, keys::kMaleHairBase + 12},
}};

// The first keys are written out but must equal npc_block_key(npc_type): type 92 gives 16440 + 56
// * 92 = 21592. The effect5 row fills 40 of its block's 56 keys, 18400..18439.
constexpr std::array<NpcBlock, 6> kNpcBlockList{{
    {"npcs/mailofficer", 92, 21592, 56, true, ColourKey::plain, {255, 0, 255}},
    {"npcs/auctionhouse", 93, 21648, 56, false, ColourKey::flood, {0, 0, 0}},
    {"npcs/questofficer1", 94, 21704, 56, false, ColourKey::plain, {0, 0, 0}},
    {"npcs/questofficer2", 95, 21760, 56, false, ColourKey::plain, {255, 255, 255}},
    {"npcs/questofficer3", 96, 21816, 56, false, ColourKey::plain, {0, 0, 0}},
    {"effects/effect5", 35, 18400, 40, false, ColourKey::none, {0, 0, 0}},
}};

// In these lists a pair is {archive entry, table key}. The order matters when an archive is short,
// because the pairs before the failing one stay loaded.
constexpr FixedPair kBackgroundPairs[] = {{0, keys::kLoadingBackground}};
// Entry 2 appears twice on purpose of the data: keys 55 and 54 each get a sprite created from it,
// not a shared one.
constexpr FixedPair kIntermediatePairs[] = {{1, 52}, {2, 55}, {2, 54}, {4, 53}, {5, 57}, {6, 58}};
constexpr FixedPair kEquipModelPairs[] = {{0, 200}, {1, 218}, {2, 219}, {3, 240}, {4, 258}, {5, 259}};
constexpr FixedPair kNewMapPairs[] = {{0, 35}, {1, 36}, {2, 37}, {3, 38}, {4, 39}};
// Keys do not follow the entry order here: entry 4 goes to 72, entry 5 to 64 and entry 8 to key 0,
// so a key cannot be computed from its entry.
constexpr FixedPair kGameDialogPairs[] = {{0, 60}, {1, 61}, {2, 62}, {3, 63}, {4, 72}, {5, 64},
                                          {6, 67}, {7, 59}, {8, 0},  {9, 70}, {10, 71}};
constexpr FixedPair kSpriteFontPairs[] = {{0, 30}, {1, 31}, {2, 22}, {3, 34}};
constexpr FixedPair kMainMenuPairs[] = {{0, 56}};
constexpr FixedPair kInterfacePairs[] = {{0, 73}};
constexpr FixedPair kEmojiPairs[] = {{0, 90}};
// Keys 51 and 55 also occur in the screen lists above, without a clash: kStructures stores into
// the tile table, those lists into the general one.
constexpr FixedPair kStructurePairs[] = {{1, 51}, {5, 55}};
constexpr FixedPair kEffect5Pairs[] = {{1, 24}, {2, 25}, {3, 26}, {4, 27}, {5, 28}, {6, 29}, {7, 30}};
constexpr FixedPair kAscensionPairs[] = {{4, 207}};
constexpr FixedPair kPetEggPairs[] = {{0, keys::kPetEggsAtlas}};
constexpr FixedPair kTorchPairs[] = {{0, keys::kTorchAtlas}};

}  // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what makes these spans visible elsewhere. They view static arrays, so they stay
// valid for the whole run.
const std::span<const PartSheet> kPartSheets{kPartSheetList};
const std::span<const NpcBlock> kNpcBlocks{kNpcBlockList};

namespace fixed_lists {
// Same archive as kIntermediateScreens, but kept as a list of its own so the background can be
// loaded without the other screens.
const FixedList kLoadingBackground{"interface/intermediate_screens", TableId::sprites, false,
                                   kBackgroundPairs};
const FixedList kIntermediateScreens{"interface/intermediate_screens", TableId::sprites, false,
                                     kIntermediatePairs};
const FixedList kEquipModels{"interface/equip_models", TableId::sprites, false, kEquipModelPairs};
const FixedList kNewMaps{"interface/newmaps", TableId::sprites, false, kNewMapPairs};
const FixedList kGameDialogs{"interface/game_dialogs", TableId::sprites, false, kGameDialogPairs};
const FixedList kSpriteFonts{"interface/sprite_fonts", TableId::sprites, false, kSpriteFontPairs};
const FixedList kMainMenuBackground{"interface/main_menu_bg", TableId::sprites, false,
                                    kMainMenuPairs};
const FixedList kInterface{"interface/interface", TableId::sprites, false, kInterfacePairs};
const FixedList kEmojiAtlas{"interface/emoji_atlas", TableId::sprites, false, kEmojiPairs};
// The one list here that passes follows_quality as true, and the one that goes to the tile table.
const FixedList kStructures{"objects/structures1", TableId::tiles, true, kStructurePairs};
const FixedList kEffect5{"effects/effect5", TableId::effects, false, kEffect5Pairs};
// The one list with an after-key: once its sprite is stored, run_fixed_list keys black on it and
// leaves near-white alone.
const FixedList kAscension{"effects/EffectAscension", TableId::effects, false, kAscensionPairs,
                           ColourKey::plain_without_white, {0, 0, 0}};
const FixedList kPetEggs{"items/pet_eggs", TableId::item_atlas, false, kPetEggPairs};
const FixedList kTorch{"items/torch", TableId::item_atlas, false, kTorchPairs};
}  // namespace fixed_lists

namespace {
// Holds addresses, so kFixedLists leads to the same objects as the names in fixed_lists. A new
// list has to be added here as well, or code that walks kFixedLists will not see it.
const FixedList* const kFixedListPointers[] = {
    &fixed_lists::kLoadingBackground, &fixed_lists::kIntermediateScreens,
    &fixed_lists::kEquipModels,       &fixed_lists::kNewMaps,
    &fixed_lists::kGameDialogs,       &fixed_lists::kSpriteFonts,
    &fixed_lists::kMainMenuBackground, &fixed_lists::kInterface,
    &fixed_lists::kEmojiAtlas,        &fixed_lists::kStructures,
    &fixed_lists::kEffect5,           &fixed_lists::kAscension,
    &fixed_lists::kPetEggs,           &fixed_lists::kTorch,
};
}  // namespace
const std::span<const FixedList* const> kFixedLists{kFixedListPointers};

// The result of the guarded step is ignored, so the companion poses are tried even when the sheet
// itself failed. Both steps get the same first key, since load_pose12_column adds the 12.
void load_part_sheet_with_companion(SpriteTable& sprites, const PartSheet& sheet) {
  guarded_with_pak(sheet.archive, [&](PakFile& pak) { load_part_sheet(pak, sprites, sheet.first); });
  sprite::load_p12_companion(sheet.archive, [&](PakFile& pak) {
    load_pose12_column(pak, sprites, sheet.first);
  });
}

void load_npc_block(const PakFile& pak, SpriteTable& sprites, const NpcBlock& block) {
  const std::uint32_t count = pak.sprite_count();
  for (std::int32_t i = 0; i < block.keys; ++i) {
    // With cycling on and 8 or more entries, 56 keys take entries 0..7 seven times over: key 21592
    // + 9 gets entry 1. A smaller archive falls back to entry 0 for the whole block.
    const std::uint32_t entry =
        block.cycles_eight && count >= 8 ? static_cast<std::uint32_t>(i % 8) : 0;
    sprite::ISprite* made = pak.create_sprite(entry, true);
    // Keying needs an object, so a null sprite skips it but is still handed to store_sprite.
    if (made != nullptr) apply_colour_key(*made, block.colour_key, block.colour);
    store_sprite(sprites, block.first + i, made);
  }
}

void load_fixed_sprites(const PakFile& pak, SpriteTable& table, bool follows_quality,
                        std::span<const FixedPair> pairs) {
  for (const FixedPair& pair : pairs) {
    store_sprite(table, pair.key, pak.create_sprite(pair.entry, follows_quality));
  }
}

// Nothing is caught here, so an archive or entry failure reaches the caller; guarded_with_pak is
// the variant that turns it into a warning.
void run_fixed_list(SpriteTablesState& tables, const FixedList& list) {
  SpriteTable& table = table_of(tables, list.table);
  sprite::with_pak(list.archive, [&](PakFile& pak) {
    load_fixed_sprites(pak, table, list.follows_quality, list.pairs);
    if (list.after == ColourKey::none) return;
    // Keying is a second pass over the table, after the whole list is stored. If a pair throws in
    // the first pass, this one does not run and the sprites already stored stay unkeyed.
    for (const FixedPair& pair : list.pairs) {
      // Widening to 64 bits before the unsigned cast keeps the sign, so a negative key maps to one
      // fixed large value. An empty slot is skipped.
      if (sprite::ISprite* stored = table.get(static_cast<std::uint64_t>(std::int64_t{pair.key}))) {
        apply_colour_key(*stored, list.after, list.after_colour);
      }
    }
  });
}

void load_item_atlas(const PakFile& pak, SpriteTable& item_atlas) {
  load_sprite_range(pak, item_atlas, keys::kItemAtlasFirst, keys::kItemAtlasCount, false);
  // The message is built only when the level is on. It reports the archive's size, not what was
  // stored: an archive of 10 entries logs 10 though 3 were loaded.
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      "Item atlas loaded: " + std::to_string(pak.sprite_count()) + " sprites");
  }
}

std::string devil_pendant_archive(int n) { return "pets/devil-pendant" + std::to_string(n + 1); }

// n counts from 0 but archive names from 1: n = 3 loads "pets/devil-pendant4" into 11150..11197.
// make_sprite reports standard and other exceptions from its load instead of passing them on, so
// the keying loop still runs over whatever did load.
void load_devil_pendant(SpriteTablesState& tables, int n) {
  const std::string archive = devil_pendant_archive(n);
  const std::int32_t first = keys::kDevilPendantBase + keys::kDevilPendantStride * n;
  make_sprite(tables, archive.c_str(), first, keys::kDevilPendantCount, false);
  for (std::int32_t i = 0; i < keys::kDevilPendantCount; ++i) {
    if (sprite::ISprite* s = tables.sprites.get(static_cast<std::uint64_t>(std::int64_t{first + i}))) {
      s->set_color_key_flood(0, 0, 0);
    }
  }
}

bool guarded_with_pak(const std::string& name, const sprite::PakBody& body) {
  try {
    sprite::with_pak(name, body);
    return true;
  } catch (const std::exception& error) {
    sprite::warn_load_failure(sprite::kLoadFailedFormat, name, error.what());
    return false;
  }
}

}  // namespace qm::loading
