// The "/spec" stroll: a square round about the player, walked clockwise.
#include "tools/dev_world/spectate_service.h"

#include <algorithm>
#include <cctype>

#include "tools/dev_world/arena_watch_service.h"

namespace qm::dev_world {
namespace {

// The facing of a step from `a` to `b` (1 north, clockwise to 8).
std::uint8_t facing(Tile a, Tile b) {
  // The sign of the difference, -1, 0 or 1, so a jump over several tiles still gets one of the
  // eight facings.
  const int dx = (b.x > a.x) - (b.x < a.x);
  const int dy = (b.y > a.y) - (b.y < a.y);
  // Rows run from north to south and columns from west to east. A step from 5,5 to 6,5 has dx 1
  // and dy 0, so row 1, column 2 gives 3, east. The middle 5 serves a step that goes nowhere, as
  // in a round of one tile.
  constexpr std::uint8_t kByStep[3][3] = {{8, 1, 2}, {7, 5, 3}, {6, 5, 4}};
  return kByStep[dy + 1][dx + 1];
}

}  // namespace

std::string spec_target(std::string_view line) {
  constexpr std::string_view kSpec = "/spec";
  // The length test makes the indexing below valid, and the space keeps a longer word such as
  // "/spectate" from matching.
  if (line.size() <= kSpec.size() || line[kSpec.size()] != ' ') return {};
  for (std::size_t i = 0; i < kSpec.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 0x7F can be, hence the
    // cast.
    if (std::tolower(static_cast<unsigned char>(line[i])) != kSpec[i]) return {};
  }
  std::size_t at = kSpec.size();
  while (at < line.size() && line[at] == ' ') ++at;
  std::size_t end = at;
  while (end < line.size() && line[end] != ' ') ++end;
  // For "/spec  Bob now" `at` is 7 and `end` 10, giving "Bob"; with nothing but spaces after the
  // command the result is empty, as for another line.
  return std::string(line.substr(at, end - at));
}

std::vector<Bytes> start_stroll(SpecStroll& stroll, std::string_view name, std::uint16_t player_type,
                                const DemoMap& map, Tile player, std::uint64_t now_ms,
                                const std::vector<NpcPlace>& npcs) {
  // A full reset drops an earlier stroll's round and step, and leaves the stroll inactive if no
  // tile is found below.
  stroll = SpecStroll{};
  const int r = kStrollRadius;
  // Top edge left to right, right edge down, bottom edge right to left, left edge up.
  std::vector<Tile> ring;
  // Each edge leaves out its last corner, which the next edge starts with, so no tile comes twice:
  // 4 edges of 6 make 24 tiles for radius 3.
  for (int x = -r; x < r; ++x) ring.push_back({player.x + x, player.y - r});
  for (int y = -r; y < r; ++y) ring.push_back({player.x + r, player.y + y});
  for (int x = r; x > -r; --x) ring.push_back({player.x + x, player.y + r});
  for (int y = r; y > -r; --y) ring.push_back({player.x - r, player.y + y});
  for (const Tile& t : ring) {
    const bool npc_there = std::any_of(npcs.begin(), npcs.end(), [&](const NpcPlace& npc) { return npc.tile == t; });
    // Blocked tiles are simply left out, so the walker goes straight from one kept tile to the
    // next, however far apart.
    if (map.walkable(t.x, t.y) && !npc_there) stroll.round.push_back(t);
  }
  if (stroll.round.empty()) return {};
  stroll.active = true;
  stroll.walker.object_id = kStrollerId;
  stroll.walker.player = true;
  stroll.walker.player_type = player_type;
  stroll.walker.name = std::string(name.substr(0, 10));
  stroll.walker.tile = stroll.round.front();
  stroll.walker.home = stroll.walker.tile;
  stroll.next_ms = now_ms + kStrollStepMs;
  return {observer_notice(true), crowd_move_bytes(stroll.walker)};
}

std::vector<Bytes> step_stroll(SpecStroll& stroll, std::uint64_t now_ms) {
  // `active` is set only with a non-empty round, so this test also keeps the modulo below from
  // dividing by zero.
  if (!stroll.active || now_ms < stroll.next_ms) return {};
  // Counted from now and not from the missed time, so a late call gives one step and no burst to
  // catch up.
  stroll.next_ms = now_ms + kStrollStepMs;
  stroll.step = (stroll.step + 1) % stroll.round.size();
  const Tile next = stroll.round[stroll.step];
  // Needs the old tile, so it must come before the walker is moved.
  stroll.walker.direction = facing(stroll.walker.tile, next);
  stroll.walker.tile = next;
  return {crowd_move_bytes(stroll.walker)};
}

}  // namespace qm::dev_world
