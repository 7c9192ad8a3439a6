/*
 * Runs the rows and lists that the loading stages describe as data. The set functions load a row
 * and then colour-key what it stored, one row at a time, so a later row never meets an earlier
 * row's key step. The guarded functions turn a standard exception into a log line, and the lookups
 * by type or archive do nothing when no entry matches.
 */
#include "client/core/loading/stages_sets.h"

#include <exception>
#include <string_view>

#include "client/assets/pak_file.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;

namespace {

void key_row(SpriteTable& table, const StageSet& set) {
  if (!set.keyed) return;
  for (std::int32_t i = 0; i < set.count; ++i) {
    // A key without a sprite is skipped, so a partly loaded sheet still has its other sprites
    // keyed.
    if (sprite::ISprite* s = table.get(static_cast<std::uint64_t>(std::int64_t{set.first + i}))) {
      s->set_color_key_and_white(set.colour.r, set.colour.g, set.colour.b);
    }
  }
}

}  // namespace

void make_sprite_sets(SpriteTablesState& tables, std::span<const StageSet> sets) {
  for (const StageSet& set : sets) {
    make_sprite(tables, set.archive, set.first, set.count, set.follows_quality);
    key_row(tables.sprites, set);
  }
}

void make_tile_sets(SpriteTablesState& tables, std::span<const StageSet> sets) {
  for (const StageSet& set : sets) {
    // Tile keys are narrowed to 16 bits here, so `first` must not exceed 32767; the highest in the
    // tile tables is 10406.
    make_tile_spr(tables, set.archive, static_cast<std::int16_t>(set.first), set.count,
                  set.follows_quality);
    key_row(tables.tile_sprites, set);
  }
}

bool run_guarded_list(SpriteTablesState& tables, const FixedList& list) {
  try {
    run_fixed_list(tables, list);
    return true;
  } catch (const std::exception& error) {
    sprite::warn_load_failure(sprite::kLoadFailedFormat, list.archive, error.what());
    return false;
  }
}

void run_npc_block(SpriteTablesState& tables, std::int32_t npc_type) {
  for (const NpcBlock& block : kNpcBlocks) {
    if (block.npc_type != npc_type) continue;
    guarded_with_pak(block.archive, [&](PakFile& pak) { load_npc_block(pak, tables.sprites, block); });
    return;
  }
}

void run_part_sheet(SpriteTablesState& tables, const char* archive) {
  for (const PartSheet& sheet : kPartSheets) {
    // Wrapping one side in string_view compares the text; two plain char pointers would be
    // compared by address.
    if (std::string_view(sheet.archive) == archive) {
      load_part_sheet_with_companion(tables.sprites, sheet);
      return;
    }
  }
}

}  // namespace qm::loading
