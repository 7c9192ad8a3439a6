// The development world's boss: "/dev boss" stands the Black Demon six tiles
// from the player, far enough that the people around the arrival keep their
// places, and each attack aimed at it takes a tenth of its health, which the
// view blocks tell the client. Beside it the same line stands the rift boss,
// the Viderid, three tiles from the player, badly hurt and attacking.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

inline constexpr int kVideridDistance = 3;
inline constexpr std::uint8_t kVideridHealthPercent = 25;
inline constexpr std::uint16_t kVideridObjectId = kFirstDemoNpcId + kVideridKind;
// Its attack is told again this often, so the client keeps playing it.
inline constexpr std::uint64_t kVideridAttackMs = 1500;

struct StandingViderid {
  bool present = false;
  NpcPlace place;
  std::uint64_t last_attack_ms = 0;
  // Killed: it lies where it fell, attacks no more and leaves the view
  // blocks, which would stand it up again.
  bool dead = false;
};

// Stands the Viderid at kVideridHealthPercent on the first free tile three
// tiles from `player` (the same row first, west before east, then rows
// further up and down, then the ring's top and bottom) where no tree or
// house in front hides it. One standing already is taken away first (its
// own tile is free to `free` then). The answer puts it on the client's map
// and starts its attack on the player. No tile: it is gone, and the answer
// only takes it off the client's map.
BossAnswer stand_viderid(StandingViderid& viderid, const DemoMap& map, Tile player,
                         const std::function<bool(Tile)>& free, std::uint64_t now_ms);

// Its attack again once kVideridAttackMs have passed since the last, facing
// the player wherever they stand now; none while it is not standing.
std::optional<Bytes> viderid_attack(StandingViderid& viderid, Tile player, std::uint64_t now_ms);

// An attack aimed at the standing Viderid (by its object or its tile) takes
// kBossHitPercent of its health, answered with the blow's damage event; the
// blow that takes the last is answered with its death event instead, so the
// client lays its body down, which it draws as a burst of lightning. None
// for any other attack, or once it is dead.
inline constexpr std::int32_t kVideridHit = 40;
std::optional<Bytes> strike_viderid(StandingViderid& viderid, const MotionRequest& request);

// The death event of `object_id` falling on `at` from `damage`.
Bytes object_death_bytes(std::uint16_t object_id, Tile at, std::uint8_t direction, std::int32_t damage);

}  // namespace qm::dev_world
