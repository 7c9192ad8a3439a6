// The development world's caster: "/dev caster" stands a monster of owner
// type 97 near the player, facing them, and at once has it breathe fire at
// the player's tile and call an orb volley onto the eight tiles around the
// player. Typed again, it comes back near the player and acts again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kCasterLine = "/dev caster";
inline constexpr int kCasterDistance = 4;
inline constexpr std::uint16_t kCasterObjectId = kFirstDemoNpcId + kCasterKind;
inline constexpr std::uint16_t kCasterBreathNotice = 3147;
inline constexpr std::uint16_t kCasterVolleyNotice = 3148;

// The caster while it stands on the player's map: shown with the NPCs.
struct StandingCaster {
  bool present = false;
  NpcPlace place;
};

struct CasterAnswer {
  std::vector<Bytes> messages;
  // What the record says, e.g. "caster 36,30".
  std::string record;
};

// The first free, walkable tile kCasterDistance from `player` in sight (the
// same row first, east before west, then rows further up and down): the
// monster there, its breath at the player and its volley around the player.
// One standing already moves there (its own tile is free to `free` then).
// No tile: the answer is empty, the record says so, and one standing stays
// where it was.
CasterAnswer answer_caster_line(StandingCaster& caster, const DemoMap& map, Tile player,
                                const std::function<bool(Tile)>& free);

Bytes caster_breath_bytes(Tile at, Tile target, std::uint8_t direction);
Bytes caster_volley_bytes(Tile at, const std::vector<Tile>& targets);

}  // namespace qm::dev_world
