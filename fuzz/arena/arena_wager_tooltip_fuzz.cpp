// Any bytes as a room record's wagers (padded with zeros to the record's
// size): every member's three wager items get their tooltip built and their
// picture looked up over a small item table with weapons, armour, gems and
// holes, so ids, gem ids and colour indices of any value reach the tables.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "client/core/game.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_wager_item.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_tooltip.h"
#include "fuzz/scratch_home.h"

namespace {

struct World {
  World() {
    qm::fuzz::enter_scratch_home("/tmp/qm-fuzz-wager-XXXXXX");
    game = std::make_unique<CGame>(0, qm::client::kIconResourceId);
    // Every third id up to 60 defined, positions and categories cycling.
    for (int id = 1; id <= 60; id += 3) define(id, id % 16, id % 3, static_cast<std::uint8_t>(id % 8));
    for (int gem = 2000; gem <= 2015; gem += 5) define(gem, 0, 0, 0);
  }
  void define(int id, int position, int category, std::uint8_t kind) {
    if (static_cast<std::size_t>(id) >= game->item_table.size()) return;
    auto d = std::make_unique<CItem>();
    d->id = static_cast<std::int16_t>(id);
    d->name = "Item" + std::to_string(id);
    d->equip_position = static_cast<std::uint8_t>(position);
    d->category = static_cast<std::uint8_t>(category);
    d->item_kind = kind;
    d->damage_mode = static_cast<std::uint8_t>(id & 1);
    d->effect_type = static_cast<std::int16_t>(id % 2 == 0 ? 32 : 0);
    d->colour = static_cast<std::uint8_t>(id * 37);
    d->effect_value = {static_cast<std::int16_t>(id), 32767, -32768, 3, 0, 0};
    d->max_durability = static_cast<std::uint16_t>(id * 10);
    d->weight = static_cast<std::uint16_t>(id * 100);
    game->item_table[static_cast<std::size_t>(id)] = std::move(d);
  }
  std::unique_ptr<CGame> game;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  std::vector<std::uint8_t> bytes(kArenaRoomRecordSize, 0);
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  ArenaRoomRecord room;
  if (!read_arena_room(bytes.data(), bytes.size(), room)) __builtin_trap();
  for (const ArenaMemberRecord& member : room.members) {
    for (const ArenaWagerItem& item : member.wagered_items) {
      ItemTooltip tip;
      const CItem* definition = nullptr;
      const bool built = build_wager_item_tooltip(*world->game, item, tip, definition);
      if (built != (definition != nullptr)) __builtin_trap();
      if (built && tip.empty()) __builtin_trap();
      if (!built && !tip.empty()) __builtin_trap();
      draw_wager_item_icon(*world->game, item, 0, 0);
    }
  }
  return 0;
}
