// What the loading stages share: a sprite set as one table row (archive,
// first key, count, follows-quality, optional colour key over what landed),
// and the guarded direct steps.
#pragma once

#include <cstdint>
#include <span>

#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"

namespace qm::loading {

struct StageSet {
  const char* archive;
  std::int32_t first;
  std::int16_t count;
  bool follows_quality;
  bool keyed = false;  // colour-key (with near-white) each stored sprite
  Rgb colour{};
};

// A monster or NPC set into the block of owner type `type`.
constexpr StageSet npc_set(const char* archive, std::int32_t type, std::int16_t count = 40) {
  return {archive, qm::loading_keys::npc_block_key(type), count, true};
}
constexpr StageSet npc_set_keyed(const char* archive, std::int32_t type, Rgb colour,
                                 std::int16_t count = 40) {
  return {archive, qm::loading_keys::npc_block_key(type), count, true, true, colour};
}

// make_sprite of each row in order, then its colour key.
void make_sprite_sets(SpriteTablesState& tables, std::span<const StageSet> sets);
// make_tile_spr of each row in order, then its colour key.
void make_tile_sets(SpriteTablesState& tables, std::span<const StageSet> sets);

// A fixed list as a guarded step: a standard exception is one
// "Failed to load '{}': {}" WARN line. True when it ran.
bool run_guarded_list(SpriteTablesState& tables, const FixedList& list);
// The one-image NPC block of `npc_type` (from kNpcBlocks), guarded.
void run_npc_block(SpriteTablesState& tables, std::int32_t npc_type);
// The body-part sheet of `archive` (from kPartSheets) and its companion.
void run_part_sheet(SpriteTablesState& tables, const char* archive);

}  // namespace qm::loading
