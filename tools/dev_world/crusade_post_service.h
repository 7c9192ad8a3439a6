// The development world's crusade duties and commander's post: a duty chosen
// in the duty window (2641) is confirmed through the war notice (2964) with
// construction points to spend (2975); the battlefield's structures and mana
// stones come in chunks (2967, the last 2968) when the role windows ask for
// "2ndmiddle"; the commander's teleport point (2737 -> 3167) and build spot
// (2739 -> 3168) are kept for the war; teleports and recruits are recorded.
// The demo map has its own share of the war for the guide map, and a
// constructor's or commander's build (2646) joins the list of its map.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/crusade_service.h"

namespace qm::dev_world {

inline constexpr std::string_view kCrusadeStage = "crusade";
inline constexpr std::uint16_t kCmdChooseDuty = 2641;
inline constexpr std::uint16_t kCmdCrusadeMapInfo = 2642;
inline constexpr std::uint16_t kCmdRecruit = 2646;
inline constexpr std::uint16_t kCmdSetTeleportPoint = 2737;
inline constexpr std::uint16_t kCmdTeleport = 2738;
inline constexpr std::uint16_t kCmdSetBuildSpot = 2739;

inline constexpr std::uint16_t kStructureChunkNotice = 2967;
inline constexpr std::uint16_t kStructureLastChunkNotice = 2968;
inline constexpr std::uint16_t kTeleportPointNotice = 3167;
inline constexpr std::uint16_t kBuildSpotNotice = 3168;
inline constexpr std::uint16_t kWarValuesNotice = 2975;

inline constexpr std::string_view kCrusadeBattleMap = "2ndmiddle";
// The battlefield is 250 tiles square; marks are kept off its rim.
inline constexpr int kBattlefieldTiles = 250;
inline constexpr int kBattlefieldMin = 30;
inline constexpr int kBattlefieldMax = 220;

// A structure list chunk: map name at 6, first index at 17, count at 19,
// then 6-byte entries (kind, x, y, side) from 20.
inline constexpr std::size_t kStructureMapAt = 6;
inline constexpr std::size_t kStructureMapField = 11;
inline constexpr std::size_t kStructureFirstAt = 17;
inline constexpr std::size_t kStructureCountAt = 19;
inline constexpr std::size_t kStructureEntriesAt = 20;
inline constexpr std::size_t kStructureEntryBytes = 6;
inline constexpr std::size_t kStructuresPerChunk = 6;

// The points a duty comes with: enough for every unit but the dearest, so
// the troops page shows one card greyed out.
inline constexpr std::int16_t kDemoConstructionPoints = 2500;

// Both sides' four kinds of structure and the two mana stones between them.
const std::vector<BattlefieldStructure>& demo_battlefield();
// The whole list in chunks of kStructuresPerChunk, the last one as 2968.
std::vector<Bytes> battlefield_chunks_bytes();
// The demo map's share of the war near the start tile: both cities' shield
// and magic generators, a few towers and two mana stones.
const std::vector<BattlefieldStructure>& demo_home_structures();
// The war's fixed structures of `map` and what was built there since.
std::vector<BattlefieldStructure> crusade_structures_of(const DemoCrusade& war, std::string_view map);
// A list in chunks of kStructuresPerChunk named `map`, the last one as 2968.
std::vector<Bytes> structure_chunks_bytes(std::string_view map, const std::vector<BattlefieldStructure>& all);
// Notice 3168: the build spot's tile and map.
Bytes build_spot_bytes(std::int16_t x, std::int16_t y, std::string_view map);

// What a build needs of the player: where the player stands and on which
// map, the map's size and the player's town (empty for a traveller), and
// what else keeps a tile from holding a structure (the map's own obstacles,
// the player and the other figures); unset, nothing does.
struct CrusadeBuilder {
  std::string map;
  std::string town;
  int tile_x = 0;
  int tile_y = 0;
  int map_width = 0;
  int map_height = 0;
  std::function<bool(int x, int y)> blocked;
};
// A constructor's or commander's structure may stand this far from the
// player per axis, as the client lets it.
inline constexpr int kBuildReach = 10;
// Guard towers keep this many tiles between each other per axis, as the
// client's own spot check asks.
inline constexpr int kStructureTowerSpacing = 2;
// The build spot "/dev crusade spot" sets lies this far east of the player.
inline constexpr int kDevSpotOffset = 3;
inline constexpr std::string_view kCrusadeSpotLine = "/dev crusade spot";
// "/dev crusade point": the army's commander (someone else in the demo)
// marks this teleport point, so a soldier or constructor has one to go to.
inline constexpr std::string_view kCrusadePointLine = "/dev crusade point";
inline constexpr std::int16_t kDevTeleportX = 125;
inline constexpr std::int16_t kDevTeleportY = 125;

struct CrusadeAnswer {
  std::vector<Bytes> messages;
  // Empty when nothing new is worth a line.
  std::string record;
};

// Every answer refuses (no messages) a message too short for its fields and
// anything while no war runs.
//
// A duty of 1 (soldier), 2 (commander) or 3 (constructor).
CrusadeAnswer answer_choose_duty(DemoCrusade& war, const Bytes& message);
// The position command: the list of "2ndmiddle" or of the demo map; other
// maps have no structures here and get nothing.
CrusadeAnswer answer_crusade_map_info(DemoCrusade& war, const Bytes& message);
// The commander's marks: a tile of the battlefield inside its rim.
CrusadeAnswer answer_set_teleport_point(DemoCrusade& war, const Bytes& message);
CrusadeAnswer answer_set_build_spot(DemoCrusade& war, const Bytes& message);
// Any duty of a war teleports, and only to a point set; the demo has no
// battlefield map to move the player to, so it is recorded only.
CrusadeAnswer answer_teleport(DemoCrusade& war, const Bytes& message);
// A commander's recruit of one of the troops page's units.
CrusadeAnswer answer_recruit(DemoCrusade& war, const Bytes& message);
// 2646 carries both: a structure kind (36..39) with the tile in the head is
// a build, answered with the map's list holding it and the structure
// standing on its tile; anything else is a recruit. A tile taken (by the
// map, a figure or a structure) or a tower too near another is refused, as
// the client's spot check refuses it.
CrusadeAnswer answer_build_or_recruit(DemoCrusade& war, const CrusadeBuilder& player, const Bytes& message);
// "/dev crusade spot": the build spot beside the player on the player's map
// and, for a player without a duty, the constructor's duty with its points.
CrusadeAnswer answer_dev_build_spot(DemoCrusade& war, const CrusadeBuilder& player);
CrusadeAnswer answer_dev_teleport_point(DemoCrusade& war);

}  // namespace qm::dev_world
