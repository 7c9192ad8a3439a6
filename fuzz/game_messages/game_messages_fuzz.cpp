// Feeds arbitrary bytes to the game screen's message table for the ids whose
// handlers live with the screen: the first byte picks the id, the rest is the
// message, copied to a buffer exactly as long so any read past it is caught.
// One game object with a map window, a local player and a warehouse persists
// across inputs, as it does across messages in play.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/world_event_handlers.h"

namespace {

constexpr std::array<std::uint32_t, 5> kIds = {
    world_events::kMsgWorldEvent, world_events::kMsgObjectAppearLeave,
    world_events::kMsgGroundObject, world_events::kMsgSpectatorShift,
    world_events::kMsgWarehouseTakeOut,
};

struct World {
  World() : game(0, 0), screen(&game) {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 100);
    player.object_id = 7;
    player.tile_x = 140;
    player.tile_y = 140;
    player.name = "Hero";
    game.player = &player;
    game.item_table.resize(7000);
    for (int id = 1; id < 40; ++id) {
      game.item_table[static_cast<std::size_t>(id)] = std::make_unique<CItem>();
      game.item_table[static_cast<std::size_t>(id)]->stackable = id % 2;
    }
    game.magic_table[20] = std::make_unique<CMagic>();
    game.magic_table[20]->name = "Bolt";
    world_events::effect_name_table()[5] = "Howl";
  }
  void restock() {
    for (int slot = 0; slot < 8; ++slot) {
      if (game.warehouse[static_cast<std::size_t>(slot)] == nullptr) {
        auto item = std::make_unique<CItem>();
        item->id = static_cast<std::int16_t>(slot * 5 + 1);
        game.warehouse[static_cast<std::size_t>(slot)] = std::move(item);
      }
    }
    game.effects->clear();
  }
  CGame game;
  Screen_OnGame screen;
  CPlayer player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{123456}; });
    return new World();
  }();
  if (size == 0) return 0;
  world->restock();
  const std::uint32_t id = kIds[data[0] % kIds.size()];
  std::vector<std::uint8_t> message(data + 1, data + size);
  const std::uint8_t* bytes = message.empty() ? nullptr : message.data();
  if (!world->screen.on_game_message(id, 0, bytes, message.size())) __builtin_trap();
  // Keep the window where the world can reach it: spectator shifts move it.
  world->game.map_data->set_pivot(100, 100);
  world->player.tile_x = 140;
  world->player.tile_y = 140;
  return 0;
}
