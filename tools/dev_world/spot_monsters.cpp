// Spot monsters as objects of the world: the event that shows or moves
// one, the one that takes it away, and its view block entry.
#include "tools/dev_world/spot_monsters.h"

#include <algorithm>

#include "tests/support/world_messages.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/map_editor_service.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

constexpr std::uint8_t kHasObject = 0x01;
// Monsters of a spot face the viewer until something stirs them.
constexpr std::uint8_t kMonsterDirection = 5;
// A position outside every object window: the client lets the object go.
constexpr std::int16_t kNowhere = -1;

Bytes move_to(const SpotMonster& m, std::int16_t x, std::int16_t y) {
  return npc_move_bytes(m.object_id, x, y, m.npc_type, kMonsterDirection, m.name);
}

}  // namespace

SpotMonster spot_monster(const EditorSpot& spot, Tile tile) {
  SpotMonster out;
  out.spot = spot.id;
  out.object_id = static_cast<std::uint16_t>(kFirstSpotMonsterId + spot.id);
  out.tile = tile;
  const std::size_t kind = spot.monster < 0 ? 0 : static_cast<std::size_t>(spot.monster);
  if (kind < kDemoNpcKinds.size()) {
    out.npc_type = static_cast<std::uint16_t>(kDemoNpcKinds[kind].npc_type);
    out.name = kDemoNpcKinds[kind].view_name;
  } else if (kind - kDemoNpcKinds.size() < kDemoBossKinds.size()) {
    const DemoBossKind& boss = kDemoBossKinds[kind - kDemoNpcKinds.size()];
    out.npc_type = static_cast<std::uint16_t>(boss.npc_type);
    out.name = boss.table_name;
  }
  return out;
}

Bytes spot_monster_appear_bytes(const SpotMonster& monster) {
  return move_to(monster, static_cast<std::int16_t>(monster.tile.x), static_cast<std::int16_t>(monster.tile.y));
}

Bytes spot_monster_gone_bytes(const SpotMonster& monster) { return move_to(monster, kNowhere, kNowhere); }

void append_spot_monster_entries(std::vector<Bytes>& entries, Tile player, const std::vector<SpotMonster>& monsters) {
  const Tile origin = view_block_origin(player);
  for (const SpotMonster& m : monsters) {
    const int dx = m.tile.x - origin.x;
    const int dy = m.tile.y - origin.y;
    if (dx < 0 || dy < 0 || dx > 2 * kViewBlockPlayerX || dy > 2 * kViewBlockPlayerY) continue;
    qm::test::ViewNpcRecord record;
    record.object_id = m.object_id;
    record.npc_type = m.npc_type;
    record.direction = kMonsterDirection;
    record.name = m.name;
    record.health_percent = 100;
    entries.push_back(qm::test::view_entry(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy), kHasObject,
                                           {qm::test::view_npc(record)}));
  }
}

bool spot_monster_on(const std::vector<SpotMonster>& monsters, Tile tile) {
  return std::any_of(monsters.begin(), monsters.end(), [&](const SpotMonster& m) { return m.tile == tile; });
}

}  // namespace qm::dev_world
