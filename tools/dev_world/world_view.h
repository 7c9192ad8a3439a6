// The demo world as the client is shown it: where the NPCs stand around the
// player, the map-enter message with its view block, and the answers to the
// player's motion requests.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// Player object ids lie below 10000, NPC ids from there on.
inline constexpr std::uint16_t kPlayerObjectId = 101;
inline constexpr std::uint16_t kFirstDemoNpcId = 10001;
inline constexpr std::int32_t kPlayerHitPoints = 100;
// The player faces south on arrival.
inline constexpr std::uint8_t kArrivalDirection = 5;
// The way the NPCs face in the view block.
inline constexpr std::uint8_t kNpcDirection = 5;
// The player stands this many tiles right of and below the origin of every
// view block (map enter and motion answers alike).
inline constexpr int kViewBlockPlayerX = 12;
inline constexpr int kViewBlockPlayerY = 9;
// ... and this far from the map-enter message's own origin.
inline constexpr int kMapEnterPlayerX = 19;
inline constexpr int kMapEnterPlayerY = 17;

inline constexpr std::uint16_t kMotionConfirm = 1001;
inline constexpr std::uint16_t kMotionReject = 1010;
inline constexpr std::size_t kMotionRejectSize = 168;

struct Tile {
  int x = 0;
  int y = 0;
  bool operator==(const Tile&) const = default;
};

// Steps between two tiles for a walker that also moves diagonally.
inline int chebyshev(Tile a, Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// An NPC of the demo world: its object id, its kind (index into
// kDemoNpcKinds) and its tile.
struct NpcPlace {
  std::uint16_t object_id = 0;
  std::size_t kind = 0;
  Tile tile;
  // What the view block tells the client of its health, 0..100.
  std::uint8_t health_percent = 100;
  bool operator==(const NpcPlace&) const = default;
};

// The player as the view block and the motion answers describe them.
struct PlayerView {
  std::uint16_t object_id = kPlayerObjectId;
  std::uint16_t player_type = 1;
  std::uint8_t direction = kArrivalDirection;
  std::string name;
  Tile tile;
  // Status byte 28 of the map enter and the motion reject: the client's
  // game-master mode.
  bool game_master = false;
  // Conditions the client draws on the character ("/dev freeze", "/dev poison").
  bool frozen = false;
  bool poisoned = false;
  // "/dev berserk": the berserk flag the client draws its glow or aura by.
  bool berserk = false;
  // The mount the player is drawn riding (0 on foot): the view block's
  // player entry and the player's own object events carry it.
  std::uint8_t mount = 0;
};

// The player's status block (70 bytes: the map enter's, the view block's,
// the object event's and the motion reject's): game-master mode and the
// frozen and poisoned conditions and the berserk flag.
inline constexpr std::size_t kPlayerStatusBytes = 70;
inline constexpr std::size_t kStatusBerserkByte = 3;
inline constexpr std::size_t kStatusFrozenByte = 4;
inline constexpr std::size_t kStatusIconsByte = 9;
inline constexpr std::uint8_t kPoisonedIconBit = 0x01;
std::array<std::uint8_t, kPlayerStatusBytes> player_status_block(const PlayerView& player);

// The body model (1..6) of a character's gender and appearance, as the
// character list draws it; out-of-range values take the first model.
std::uint16_t player_type_of(std::uint16_t gender, std::uint16_t appearance);

// The walkable tile nearest to `wanted` (itself when walkable); false when the
// map has none.
bool nearest_open_tile(const DemoMap& map, Tile wanted, Tile& found);

// A tree or a house on the row below is drawn over a figure standing here:
// the player could neither see nor click it.
bool hidden_behind_obstacle(const DemoMap& map, Tile tile);

// One NPC of each kind placed around players (kNpcKindsAroundPlayer) on
// walkable tiles two to four steps from `player` (the blacksmith and the city
// hall officer five or six), in a fixed order so every run places them
// alike; fewer when the map has no room.
std::vector<NpcPlace> place_npcs(const DemoMap& map, Tile player);

// The tile every view block's entries are counted from, for a player on `player`.
Tile view_block_origin(Tile player);

// Map enter on the demo map: the player on their tile, the view block holding
// the player, the NPCs and `more` (entries already relative to the block's origin).
// `map_key` names another map the generator wrote (the arena's copy); null
// is the demo map.
// The weather byte of a map's enter message: rain (2, steady) on the 3D
// hunting ground, clear elsewhere.
inline constexpr std::uint8_t kDemo3dWeather = 2;
std::uint8_t map_weather(const char* map_key);
Bytes map_enter_bytes(const PlayerView& player, const std::vector<NpcPlace>& npcs,
                      const std::vector<Bytes>& more = {}, const char* map_key = nullptr);

// 1001: the player stands on `now_at`; the view shifts by `direction` (0: no
// shift). The block names the NPCs again: the client drops NPCs near the
// player that the server stops naming while the player moves.
Bytes motion_confirm_bytes(Tile now_at, std::uint8_t direction, std::uint32_t counter,
                           const std::vector<NpcPlace>& npcs, const std::vector<Bytes>& more = {});
// The items lying beside the arrival tile, as "item present" world events:
// an upgraded Strong sword right of the player and a stack of potions left.
std::vector<Bytes> arrival_ground_items(Tile arrival);

// The map's NPC marks: the quest officer standing near the player, marked
// by his NPC type negated, as the guide map and the city guide find quest
// officers; no mark when the map had no room for him.
inline constexpr std::uint32_t kNpcMarkList = 0x05080406;
Bytes npc_marks_bytes(const std::vector<NpcPlace>& npcs);

// 1010: the player stays where the server has them.
Bytes motion_reject_bytes(const PlayerView& player, std::uint32_t counter);

// The byte of a player's appearance block (68 bytes, the view block's and the
// object event's) that names the mount the player rides; 0 on foot.
inline constexpr std::size_t kAppearanceMountByte = 26;

// Cora, who stands on her warhorse near the start so a rider is seen on
// arrival: a player id clear of the player's, Lucia's (900) and the crowd's.
inline constexpr std::uint16_t kRiderObjectId = 901;
inline constexpr std::string_view kRiderName = "Cora";
inline constexpr std::uint16_t kRiderPlayerType = 4;
inline constexpr std::uint8_t kRiderMount = 4;

struct MountedRider {
  bool present = false;
  Tile tile;
  bool stands_on(Tile at) const { return present && tile == at; }
};

// On a walkable tile two steps from `player` (three when the ring has no
// room), off and not next to every tile in `taken`, with nothing on the row
// below that would hide her; absent when none is free.
MountedRider place_mounted_rider(const DemoMap& map, Tile player, const std::vector<NpcPlace>& taken);

// Her view block entry relative to `origin`, the mount byte in her
// appearance; nothing while she is absent.
void append_rider_entry(std::vector<Bytes>& entries, Tile origin, const MountedRider& rider);

}  // namespace qm::dev_world
