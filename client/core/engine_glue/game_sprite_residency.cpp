// The game object's two periodic residency jobs over its own tables, map
// window and player record.
#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/map3d/scene/gpu_memory_tier.h"
#include "client/map3d/view/switch_state.h"
#include "client/media/audio_manager.h"
#include "client/core/engine_glue/sprite_residency.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/windows/mounts/mount_data.h"

namespace {

// The fields are filled by position and all four have the same pointer type, so a swapped pair
// would still compile and send keys to the wrong table. The pointers lead into the game object and
// must not outlive it.
qm::shared::net::ResidencyTables residency_tables(CGame& game) {
  return {&game.sprites, &game.tile_sprites, &game.effect_sprites, &game.equipment_sprites};
}

}  // namespace

void CGame::unload_idle_sprites() {
  // The clock is cut to 32 bits because the sweep compares times by wrapping difference.
  qm::shared::net::unload_idle_sprites(residency_tables(*this), map3d::gpu_memory_tier(),
                                       static_cast<std::uint32_t>(qm::shared::get_time_ms()),
                                       [this](std::int32_t key) { return keeps_hd_spell_sheet(player, key); });
  // Shares this periodic call, so changing how often the sweep runs also changes how often the
  // audio manager is updated.
  AudioManager::instance().update();
}

void CGame::preload_visible_sprites() {
  // Tier 0 gets no preload. It is also the tier whose idle sheets the sweep drops soonest, after
  // 30 seconds.
  if (!map_data || map3d::gpu_memory_tier() < 1) return;
  const bool bleed = map3d::is_active();
  qm::shared::net::VisiblePreload pass(residency_tables(*this), &find_mount_def, bleed);
  const int origin_x = map_data->pivot_x;
  const int origin_y = map_data->pivot_y;
  // Walks the square window row by row from the pivot. Cells the map does not give and cells with
  // object type 0 add nothing.
  for (int dy = 0; dy < kObjectWindowSize; ++dy) {
    for (int dx = 0; dx < kObjectWindowSize; ++dx) {
      const MapCell* cell = map_data->cell_at(origin_x + dx, origin_y + dy);
      if (cell == nullptr || cell->object_type == 0) continue;
      pass.visit_object(cell->object_type, cell->drawing.data());
    }
  }
  if (player == nullptr) {
    // Needed even without a player record: NPC types and mounts gathered during the walk are
    // queued only in finish.
    pass.finish(nullptr);
    return;
  }
  const PlayerMountState& mount = mount_state;
  // The own mount comes from mount_state, while other players' mounts are read from their
  // appearance blocks. The view borrows the appearance pointer and is used only for the finish
  // call.
  const qm::shared::net::OwnPlayerView own{player->player_type, player->appearance.data(),
                                           mount.summoned, mount.mount_type};
  pass.finish(&own);
}

void CGame::preload_player_sprites(std::int16_t type, const std::uint8_t* block, int poses,
                                   bool bleed) {
  qm::shared::net::preload_player_sprites(residency_tables(*this), type, block, poses, bleed);
}

void CGame::preload_mount_sprites(std::int32_t mount, bool female, bool bleed) {
  qm::shared::net::preload_mount_sprites(residency_tables(*this), find_mount_def(mount), female,
                                         bleed);
}
