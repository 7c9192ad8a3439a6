// The dev world's effect triggers: chat lines "/dev <word>" that send the
// notice the server would send when the effect happens in play, so each
// world effect can be watched on demand. One table holds every line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

struct EffectTriggerAnswer {
  std::vector<Bytes> messages;
  // What the record says under the dev stage, e.g. "levelup 6".
  std::string record;
};

// Who typed the line: their sheet, the tile they stand on, and how the
// client is shown them (the lines that change the character's status send
// it again).
struct EffectTriggerPlayer {
  PlayerSheet& sheet;
  Tile tile;
  PlayerView view{};
  // Tiles other figures stand on, which laid objects keep off.
  std::vector<Tile> taken{};
};

struct EffectTrigger {
  std::string_view line;
  // What the line does, as the README's table says it.
  std::string_view what;
  EffectTriggerAnswer (*answer)(EffectTriggerPlayer& player);
};

inline constexpr std::string_view kLevelUpLine = "/dev levelup";
inline constexpr std::string_view kStrikeLine = "/dev strike";
inline constexpr std::string_view kFissureLine = "/dev fissure";
// The world event's cast (0x0FA314DB, 0x0A0D) carries the effect type as its
// kind: 255 is the lightning strike, 60 the falling fire stone.
inline constexpr std::int16_t kStrikeEffect = 255;
inline constexpr std::int16_t kFireStoneEffect = 60;
// The strike lands this many tiles east of the player.
inline constexpr int kStrikeOffsetX = 2;
// The client opens a fissure under one fire stone landing in six.
inline constexpr int kFireStones = 6;
inline constexpr std::string_view kBurnLine = "/dev burn";
// The ground-object event (0x12A01001, 3860) of a burning object (kind 13),
// laid one tile west of the player: a burning map keeps its 3D buildings on
// fire while no crusade runs.
inline constexpr std::int16_t kBurningGroundObject = 13;
inline constexpr int kBurnOffsetX = -1;
// Each of these two lines sets its condition on the character, and clears it
// when typed again; the player's own object event carries the status block.
inline constexpr std::string_view kFreezeLine = "/dev freeze";
inline constexpr std::string_view kPoisonLine = "/dev poison";
inline constexpr std::string_view kShockLine = "/dev shock";
// The cast of effect 257 on a tile shocks the object standing there.
inline constexpr std::int16_t kShockEffect = 257;
inline constexpr std::string_view kLinksLine = "/dev links";
// A mana stone north or south of the player, mana collectors on its row
// east of it: the nearer within the stone's reach of five tiles, the farther
// out of it. The first row of these whose three tiles nobody stands on; the
// first row when all are taken.
inline constexpr std::array<int, 6> kLinkStoneOffsetsY = {-3, -4, 3, 4, -5, 5};
inline constexpr std::array<int, 2> kLinkCollectorOffsetsX = {3, 6};
// Ids past the crusade's structures (kFirstStructureObjectId).
inline constexpr std::uint16_t kLinkStoneObjectId = 12500;
inline constexpr std::uint16_t kFirstLinkCollectorObjectId = 12501;

// Every trigger, in the order they were added.
std::span<const EffectTrigger> effect_triggers();

// The answer of the trigger whose line this is; none for any other line.
std::optional<EffectTriggerAnswer> answer_effect_trigger(std::string_view line, EffectTriggerPlayer& player);

// The level-up notice (2838): the new level and the six attributes.
Bytes level_up_notice_bytes(const PlayerSheet& sheet);

// The cast event of effect `kind` from `from` towards `to` (tiles, or map
// pixels for the types that start at a pixel), `value` its parameter word.
Bytes effect_cast_event_bytes(std::int16_t kind, Tile from, Tile to, std::int16_t value);
Bytes ground_object_event_bytes(Tile tile, std::int16_t kind);
// The player's own object event (type 100, the form the client refreshes its
// character from), standing on `tile` with the view's status block.
Bytes player_status_event_bytes(const PlayerView& view, Tile tile);
// The same carrying the player's look (the 68-byte drawing block), as the
// server sends it when what the player wears changes.
Bytes player_status_event_bytes(const PlayerView& view, Tile tile, const std::array<std::uint8_t, 68>& look);

}  // namespace qm::dev_world
