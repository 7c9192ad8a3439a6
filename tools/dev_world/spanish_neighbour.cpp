// Placing the Spanish-speaking demo character and her answers in the
// client's own view block and chat forms.
#include "tools/dev_world/spanish_neighbour.h"

#include <algorithm>
#include <string>

#include "tests/support/world_messages.h"
#include "tools/dev_world/game_requests.h"

namespace qm::dev_world {

namespace {

constexpr std::uint8_t kHasObject = 0x01;
// The first free tile ends the search, so this order is a preference: distance three, then two,
// then four.
constexpr int kRings[] = {3, 2, 4};
// Channel characters and commands: only plain local speech gets an answer.
constexpr std::string_view kNotSpeech = "!~$%@^/";

}  // namespace

// Each ring is scanned row by row from its lowest x and y, so the same map, player and NPCs give
// the same tile. With the player at 10,10 the first tile tried is 7,7. When no ring has a free
// tile the default value comes back with `present` false, which the other two functions take as
// nothing to do.
SpanishNeighbour place_spanish_neighbour(const DemoMap& map, Tile player, const std::vector<NpcPlace>& npcs) {
  SpanishNeighbour neighbour;
  for (const int ring : kRings) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        const Tile tile{player.x + dx, player.y + dy};
        // The loops cover the whole square and this keeps only its border: for ring 3, 24 of the
        // 49 tiles.
        if (chebyshev(tile, player) != ring || !map.walkable(tile.x, tile.y)) continue;
        // A distance below 2 takes in the NPC's own tile as well as the eight around it.
        const bool by_npc = std::any_of(npcs.begin(), npcs.end(),
                                        [&](const NpcPlace& npc) { return chebyshev(npc.tile, tile) < 2; });
        if (by_npc) continue;
        neighbour.present = true;
        neighbour.tile = tile;
        return neighbour;
      }
    }
  }
  return neighbour;
}

void append_neighbour_entry(std::vector<Bytes>& entries, Tile origin, const SpanishNeighbour& neighbour) {
  if (!neighbour.present) return;
  qm::test::ViewPlayerRecord record;
  record.object_id = kNeighbourObjectId;
  record.player_type = kNeighbourPlayerType;
  record.direction = kArrivalDirection;
  record.name = std::string(kNeighbourName);
  entries.push_back(qm::test::view_entry(static_cast<std::int16_t>(neighbour.tile.x - origin.x),
                                         static_cast<std::int16_t>(neighbour.tile.y - origin.y), kHasObject,
                                         {qm::test::view_player(record)}));
}

std::optional<Bytes> neighbour_answer(SpanishNeighbour& neighbour, std::string_view said) {
  // The search gives npos for an empty line as well as for one of spaces only, and it has to come
  // first because front() on an empty view is undefined.
  if (!neighbour.present || said.find_first_not_of(' ') == std::string_view::npos ||
      kNotSpeech.find(said.front()) != std::string_view::npos) {
    return std::nullopt;
  }
  ChatRequest line;
  line.text = std::string(kNeighbourLines[neighbour.next_line % kNeighbourLines.size()]);
  // Moves on only when an answer is given, so a command does not use up a line; after the seventh,
  // index 6, it returns to 0.
  neighbour.next_line = (neighbour.next_line + 1) % kNeighbourLines.size();
  PlayerView speaker;
  speaker.object_id = kNeighbourObjectId;
  speaker.player_type = kNeighbourPlayerType;
  speaker.name = std::string(kNeighbourName);
  speaker.tile = neighbour.tile;
  return chat_line_bytes(line, 0, speaker);
}

}  // namespace qm::dev_world
