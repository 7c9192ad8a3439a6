// The frozen field's wall and its Slimes for the server, from the same rule
// the generator draws the field by.
#include "tools/dev_world/icebound_map.h"

#include <string>

#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

// Past the crowd's monsters, so the two never share an id.
constexpr std::uint16_t kFirstIceSlimeId = kFirstCrowdMonsterId + kMaxCrowd;
constexpr std::size_t kSlimeKind = 0;

}  // namespace

DemoMap icebound_map() {
  DemoMap map = DemoMap::open_field(kIceboundMapSize, kIceboundMapSize);
  for (int y = 0; y < kIceboundMapSize; ++y) {
    for (int x = 0; x < kIceboundMapSize; ++x) map.set_blocked(x, y, icebound_tile_blocked(x, y));
  }
  return map;
}

Crowd icebound_slimes() {
  std::vector<CrowdMember> slimes;
  for (const Tile home : kIceSlimeHomes) {
    CrowdMember m;
    m.object_id = static_cast<std::uint16_t>(kFirstIceSlimeId + slimes.size());
    m.npc_kind = kSlimeKind;
    m.name = kDemoNpcKinds[kSlimeKind].view_name;
    m.home = home;
    m.tile = home;
    m.direction = kArrivalDirection;
    slimes.push_back(std::move(m));
  }
  return Crowd::of(std::move(slimes));
}

}  // namespace qm::dev_world
