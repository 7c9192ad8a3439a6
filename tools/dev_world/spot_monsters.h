// The monsters the map editor's saved spots put on the demo map: one of the
// spot's kind stands in its zone, shown by the object event and in every
// view block around a player there, and leaves when the spot is deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

struct EditorSpot;

// One object id for each spot id, past the structures and link stones.
inline constexpr std::uint16_t kFirstSpotMonsterId = 13000;
static_assert(kFirstSpotMonsterId + 255 < 30000, "ids stay below the short form's");

struct SpotMonster {
  std::uint8_t spot = 0;
  std::uint16_t object_id = 0;
  Tile tile;
  std::uint16_t npc_type = 0;
  std::string name;
  bool operator==(const SpotMonster&) const = default;
};

// The monster of the spot's kind, on `tile`; the kind's NPC type and name
// come from the editor's monster list (NPC kinds, then bosses).
SpotMonster spot_monster(const EditorSpot& spot, Tile tile);

// The object event that puts the monster on its tile, and the one that
// takes it off the client's map.
Bytes spot_monster_appear_bytes(const SpotMonster& monster);
Bytes spot_monster_gone_bytes(const SpotMonster& monster);

// The view block entries of the monsters inside a block around `player`.
void append_spot_monster_entries(std::vector<Bytes>& entries, Tile player, const std::vector<SpotMonster>& monsters);
bool spot_monster_on(const std::vector<SpotMonster>& monsters, Tile tile);

}  // namespace qm::dev_world
