// The development world's boss: "/dev boss" stands the Black Demon six tiles
// from the player, far enough that the people around the arrival keep their
// places, and each attack aimed at it takes a tenth of its health, which the
// view blocks tell the client.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/game_requests.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kBossLine = "/dev boss";
inline constexpr int kBossDistance = 6;
inline constexpr std::uint8_t kBossHitPercent = 10;
inline constexpr std::uint16_t kBossObjectId = kFirstDemoNpcId + kBlackDemonKind;

struct BossAnswer {
  std::vector<Bytes> messages;
  // What the record says, e.g. "boss 41,30".
  std::string record;
};

// Stands the boss, at full health, on the first free tile six tiles from
// `player` (the same row first, east before west, then rows further up and
// down, then the ring's top and bottom), where no tree or house in front
// hides it; `free` says whether nothing else stands on a walkable tile. A
// boss already standing is taken away first, so the line may be typed again.
// The answer puts it on the client's map; `npcs` gains it. No tile: nothing
// changes and the answer is empty.
BossAnswer stand_boss(std::vector<NpcPlace>& npcs, const DemoMap& map, Tile player,
                      const std::function<bool(Tile)>& free);

// An attack aimed at the boss among `npcs` (by its object or its tile)
// lowers its health by a tenth, never below 0, where it stays. True when
// the attack struck it.
bool strike_boss(std::vector<NpcPlace>& npcs, const MotionRequest& request);

// The boss among `npcs`; nullptr when none stands.
const NpcPlace* standing_boss(const std::vector<NpcPlace>& npcs);

}  // namespace qm::dev_world
