/*
 * Shows the structures in war.built to the client as NPC objects, through single object events and
 * through view block entries. An object's id comes from its index in that list, so appearing,
 * viewing and removal agree on it only while entries keep their places. Removal events must be
 * made before the list is emptied, and starting a new war empties it too.
 */
#include "tools/dev_world/crusade_structure_objects.h"

#include <algorithm>
#include <string>

#include "tests/support/world_messages.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

constexpr std::uint8_t kHasObject = 0x01;
// Structures do not turn; they face the viewer.
constexpr std::uint8_t kStructureDirection = 5;
// A position outside every object window: the client lets the object go.
constexpr std::int16_t kNowhere = -1;
constexpr int kArrowTower = 36;
constexpr int kCannonTower = 37;

// Returns null for a type the table does not list; callers then send an empty name.
const DemoStructureKind* kind_of(std::uint8_t type) {
  const auto found = std::find_if(kDemoStructureKinds.begin(), kDemoStructureKinds.end(),
                                  [&](const DemoStructureKind& k) { return k.npc_type == type; });
  return found == kDemoStructureKinds.end() ? nullptr : &*found;
}

// Serves both appearing and removal: only the position differs, a real tile or kNowhere.
Bytes object_event(std::uint16_t id, std::int16_t x, std::int16_t y, std::uint8_t type) {
  const DemoStructureKind* kind = kind_of(type);
  return npc_move_bytes(id, x, y, type, kStructureDirection, kind != nullptr ? kind->view_name : "");
}

bool on_map(const BuiltStructure& b, std::string_view map) { return b.map == map; }

}  // namespace

// Index 3 gives 12003. The index is not checked here; the id range is laid out for
// kMaxBuiltStructures entries.
std::uint16_t built_structure_object_id(std::size_t index) {
  return static_cast<std::uint16_t>(kFirstStructureObjectId + index);
}

Bytes structure_appear_bytes(const DemoCrusade& war, std::size_t index) {
  // An index past the list gives an empty message, which is not an event to send.
  if (index >= war.built.size()) return {};
  const BattlefieldStructure& s = war.built[index].structure;
  return object_event(built_structure_object_id(index), s.x, s.y, s.kind);
}

bool structure_stands_on(const DemoCrusade& war, std::string_view map, Tile tile) {
  return std::any_of(war.built.begin(), war.built.end(), [&](const BuiltStructure& b) {
    return on_map(b, map) && b.structure.x == tile.x && b.structure.y == tile.y;
  });
}

// The reach is inclusive and diagonals count as one step: with reach 2, a tower at (50, 50) is
// within reach of (52, 51) but not of (53, 50).
bool tower_within(const DemoCrusade& war, std::string_view map, Tile tile, int reach) {
  return std::any_of(war.built.begin(), war.built.end(), [&](const BuiltStructure& b) {
    return on_map(b, map) && (b.structure.kind == kArrowTower || b.structure.kind == kCannonTower) &&
           chebyshev({b.structure.x, b.structure.y}, tile) <= reach;
  });
}

void append_structure_entries(std::vector<Bytes>& entries, Tile player, const DemoCrusade& war, std::string_view map) {
  if (!war.active) return;
  const Tile origin = view_block_origin(player);
  // Walks the whole list by index, not just this map's entries, because the id must match the one
  // sent when the structure appeared.
  for (std::size_t i = 0; i < war.built.size(); ++i) {
    const BuiltStructure& b = war.built[i];
    if (!on_map(b, map)) continue;
    const int dx = b.structure.x - origin.x;
    const int dy = b.structure.y - origin.y;
    // Entries hold offsets from the block's origin, and both edges belong to the block: an offset
    // of exactly 2 * kViewBlockPlayerX is still listed.
    if (dx < 0 || dy < 0 || dx > 2 * kViewBlockPlayerX || dy > 2 * kViewBlockPlayerY) continue;
    const DemoStructureKind* kind = kind_of(b.structure.kind);
    qm::test::ViewNpcRecord record;
    record.object_id = built_structure_object_id(i);
    record.npc_type = b.structure.kind;
    record.direction = kStructureDirection;
    record.name = kind != nullptr ? kind->view_name : "";
    record.health_percent = 100;
    entries.push_back(qm::test::view_entry(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy), kHasObject,
                                           {qm::test::view_npc(record)}));
  }
}

std::vector<Bytes> drop_built_structures(DemoCrusade& war, std::string_view map) {
  std::vector<Bytes> gone;
  for (std::size_t i = 0; i < war.built.size(); ++i) {
    if (!on_map(war.built[i], map)) continue;
    gone.push_back(object_event(built_structure_object_id(i), kNowhere, kNowhere, war.built[i].structure.kind));
  }
  // Cleared only after the loop, which needs each entry's index and kind; entries on other maps go
  // as well, without an event.
  war.built.clear();
  return gone;
}

}  // namespace qm::dev_world
