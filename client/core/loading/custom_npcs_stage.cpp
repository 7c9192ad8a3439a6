// Kept apart from the manifest reader so the reader builds without the game.
#include "client/core/game.h"
#include "client/core/loading/custom_npcs.h"
#include "client/world/map/map_data.h"

namespace qm::loading {

std::int32_t run_custom_npcs_stage(CGame& game) {
  NpcFrameTable* frames = game.map_data ? &game.map_data->frame_table : nullptr;
  return load_custom_npcs(game, frames);
}

}  // namespace qm::loading
