/*
 * Finds room for a 2×2 portal beside the player, remembers it for the connection and builds the
 * tile notices. The dev line stores the tiles in DevPortal and sends the same tiles to the client,
 * so what is drawn and what contains() tests agree. Gates use the same notice layout in a shorter
 * form.
 */
#include "tools/dev_world/portal_line.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr int kSlots = 32;
constexpr std::size_t kXOffset = 8;
constexpr std::size_t kYOffset = 72;
constexpr std::size_t kNamesOffset = 136;
constexpr std::size_t kNameBytes = 11;
constexpr std::size_t kKindsOffset = 488;

// The corner is the tile with the lowest x and y; the block grows east and south from it.
std::vector<Tile> block_from(Tile corner) {
  return {corner, {corner.x + 1, corner.y}, {corner.x, corner.y + 1}, {corner.x + 1, corner.y + 1}};
}

// The way in (the tiles between) and the whole block must be walkable.
bool reachable(Tile player, int step, int distance, const std::vector<Tile>& block,
               const std::function<bool(Tile)>& open) {
  // The nearest column belongs to the block, so only tiles strictly between are tested here: one
  // tile at distance 2.
  for (int d = 1; d < distance; ++d) {
    if (!open({player.x + step * d, player.y})) return false;
  }
  return std::all_of(block.begin(), block.end(), open);
}

}  // namespace

bool DevPortal::contains(const std::string& map, Tile tile) const {
  return map == map_key && std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

std::vector<Tile> portal_tiles(Tile player, const std::function<bool(Tile)>& open) {
  // A figure standing near the player closes the nearest blocks; a step or
  // two farther keeps the portal walkable.
  for (int distance = kPortalDistance; distance <= kPortalFarthest; ++distance) {
    const std::vector<Tile> east = block_from({player.x + distance, player.y});
    if (reachable(player, 1, distance, east, open)) return east;
    // The extra 1 makes the block's east column the near one. For a player at x = 10 and distance
    // 2 the columns are 7 and 8.
    const std::vector<Tile> west = block_from({player.x - distance - 1, player.y});
    if (reachable(player, -1, distance, west, open)) return west;
  }
  // With no open block the nearest east one is returned anyway, so the result has four tiles in
  // every case and front() in answer_portal_line is valid.
  return block_from({player.x + kPortalDistance, player.y});
}

Bytes portal_tiles_notice(const std::vector<Tile>& tiles) {
  qm::test::MessageBuilder m(net::kMsgNotify, kPortalTilesNotice);
  // Each array has 32 places; a further tile would write into the next array, so extra tiles are
  // dropped.
  const int count = std::min<int>(static_cast<int>(tiles.size()), kSlots);
  m.u8(6, 1).u8(7, static_cast<std::uint8_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto n = static_cast<std::size_t>(i);
    m.i16(kXOffset + 2 * n, static_cast<std::int16_t>(tiles[n].x));
    m.i16(kYOffset + 2 * n, static_cast<std::int16_t>(tiles[n].y));
    m.text(kNamesOffset + kNameBytes * n, "arena", kNameBytes);
    m.u8(kKindsOffset + n, kDevPortalKind);
  }
  return m.length(kPortalTilesNoticeSize).bytes();
}

Bytes gate_tiles_notice(const std::vector<Tile>& tiles, std::string_view destination) {
  qm::test::MessageBuilder m(net::kMsgNotify, kPortalTilesNotice);
  const int count = std::min<int>(static_cast<int>(tiles.size()), kSlots);
  m.u8(6, 1).u8(7, static_cast<std::uint8_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto n = static_cast<std::size_t>(i);
    m.i16(kXOffset + 2 * n, static_cast<std::int16_t>(tiles[n].x));
    m.i16(kYOffset + 2 * n, static_cast<std::int16_t>(tiles[n].y));
    m.text(kNamesOffset + kNameBytes * n, std::string(destination), kNameBytes);
  }
  // The length ends at 488, just where the kind bytes would begin.
  return m.length(kKindsOffset).bytes();
}

std::optional<PortalAnswer> answer_portal_line(std::string_view line, const std::string& map_key,
                                               Tile player, const std::function<bool(Tile)>& open,
                                               DevPortal& portal) {
  if (line != kPortalLine) return std::nullopt;
  // A second "/dev portal" replaces the earlier portal, map and tiles together.
  portal.map_key = map_key;
  portal.tiles = portal_tiles(player, open);
  PortalAnswer answer;
  answer.messages.push_back(portal_tiles_notice(portal.tiles));
  const Tile first = portal.tiles.front();
  answer.record = "portal at " + std::to_string(first.x) + "," + std::to_string(first.y);
  return answer;
}

}  // namespace qm::dev_world
