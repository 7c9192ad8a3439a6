// The development server's spectating: watching a live duel puts the player
// into observer mode on the arena map, where the duel's demo fighters walk
// apart (past where one screen shows both) and back while the room record
// (own slot 0xFE, fighting) and their places are sent; the spectator's Exit
// (command 2935) ends observer mode and sends the player home.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/windows/arena/arena_records.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdLeaveObserver = 2935;
inline constexpr std::uint16_t kObserverNotice = 2930;
inline constexpr std::size_t kObserverNoticeSize = 8;
// One step of every fighter; they stand this many tiles either side of the
// middle at their closest and farthest (26 tiles, 832 px, apart), and wait
// this many steps at each end.
inline constexpr std::uint64_t kWatchStepMs = 600;
inline constexpr int kWatchNearTiles = 2;
inline constexpr int kWatchFarTiles = 13;
inline constexpr int kWatchHoldSteps = 6;
inline constexpr std::int16_t kWatchFightSeconds = 180;
inline constexpr std::int16_t kWatchResultSeconds = 5;
// Player ids past the crowd's.
inline constexpr std::uint16_t kFirstWatchedFighterId = 1300;

// A duel of the live list: its arena, the rounds each team has won and the
// fighters, team A's first.
struct LiveDuel {
  std::uint8_t arena = 0;
  std::uint8_t team_a_rounds = 0;
  std::uint8_t team_b_rounds = 0;
  std::vector<std::string> team_a;
  std::vector<std::string> team_b;
};

struct ArenaWatch {
  bool active = false;
  // The server has this connection in observer mode (watching or "/spec").
  bool observing = false;
  ArenaRoomRecord room = empty_arena_room();
  // The fighters' map objects, by member slot.
  std::vector<CrowdMember> fighters;
  int middle_x = 0;
  // Tiles from the middle, and whether the fighters walk apart (+1) or back.
  int spread = kWatchNearTiles;
  int going = 1;
  int hold = 0;
  std::uint64_t next_step_ms = 0;
  std::uint64_t next_second_ms = 0;
  std::uint16_t hit_sequence = 0;
};

struct WatchAnswer {
  // Sent before the map enter, if any.
  std::vector<Bytes> before_map;
  // "" no map change, kArenaMapKey the arena, "back" the demo map.
  std::string enter_map;
  // View block entries of the map enter (relative to the player's block).
  std::vector<Bytes> map_objects;
  std::vector<Bytes> messages;
  std::string record;
};

// Notice 2930: observer mode on or off.
Bytes observer_notice(bool on);
// The fighters' tiles as the positions record (3238) sends them.
Bytes watched_positions_bytes(const ArenaWatch& watch);

// Observer on, the arena map with the fighters beside the player's tile,
// the room and the fighters' places. The fighters' row is the nearest one to
// the player's where their whole walk is walkable and free of NPCs.
WatchAnswer start_watch(ArenaWatch& watch, const LiveDuel& duel, const DemoMap& map, Tile player,
                        std::uint64_t now_ms, const std::vector<NpcPlace>& npcs = {});
// The fighters' steps, a hit every other second, the room each second; when
// the time is up the result, and after it the way home.
WatchAnswer step_watch(ArenaWatch& watch, std::uint64_t now_ms);
// Exit: observer off and, while observing, the way home.
WatchAnswer leave_observer(ArenaWatch& watch);

}  // namespace qm::dev_world
