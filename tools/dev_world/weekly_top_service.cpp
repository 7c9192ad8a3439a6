/*
 * Finds room for two figures beside the arrival and writes them into notice 3218. The placement
 * searches outward in square rings and returns a pair of tiles, which the notice and the record
 * then both use. Each figure's look starts as the shared demo look and is adjusted for the body
 * pictures and its own helm colour. Without a free pair the search returns nothing, and there are
 * no tiles to build a notice from.
 */
#include "tools/dev_world/weekly_top_service.h"

#include <algorithm>
#include <array>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/demo_look.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::size_t kCountAt = 10;
constexpr std::size_t kEntriesAt = 14;
// Entries follow each other without gaps: the first starts at 14, the second at 123, and the
// message ends at 232.
constexpr std::size_t kEntryBytes = 109;
constexpr std::size_t kNameField = 11;
constexpr std::size_t kMapField = 12;
constexpr std::size_t kLookAt = 41;
// The helm's colour within the worn look.
constexpr std::size_t kHelmColourAt = 17;
// The worn entries: item id, then the picture drawn on the figure.
constexpr std::size_t kWornEntriesAt = 28;
// Eight entries of four bytes cover offsets 28 to 59 of the look.
constexpr std::size_t kWornEntries = 8;

struct Figure {
  std::uint8_t rank;
  std::uint16_t gender;
  std::uint16_t appearance;
  std::uint8_t direction;
  std::uint8_t badge;
  std::uint32_t eks;
  std::uint16_t achievements;
  // Signed, as the second figure's value is below zero.
  std::int32_t points_x10;
  std::uint8_t helm_colour;
};

constexpr std::array<Figure, 2> kFigures{{
    {1, 1, 1, 5, 1, 412, 37, 18734, 3},
    {2, 2, 2, 3, 2, 268, 21, -15, 2},
}};

// The worn look with each piece's picture on the body, not its icon, since
// the world draws the figure from its worn sheets.
std::array<std::uint8_t, kLookSize> worn_look(std::uint8_t helm_colour) {
  std::array<std::uint8_t, kLookSize> look = demo_worn_look();
  for (std::size_t e = 0; e < kWornEntries; ++e) {
    std::uint8_t* at = look.data() + kWornEntriesAt + e * 4;
    // The id is put together low byte first and read as signed. Entries of zero or less are
    // skipped and keep the bytes they had.
    const auto item = static_cast<std::int16_t>(at[0] | (at[1] << 8));
    if (item > 0) net::put_u16(at + 2, static_cast<std::uint16_t>(demo_worn_appearance(item)));
  }
  look[kHelmColourAt] = helm_colour;
  return look;
}

bool free_of(const std::vector<NpcPlace>& taken, Tile tile) {
  // A distance below 2 means the same tile or one of its eight neighbours, diagonals included.
  return std::none_of(taken.begin(), taken.end(),
                      [&](const NpcPlace& other) { return chebyshev(other.tile, tile) < 2; });
}

bool open(const DemoMap& map, Tile tile) {
  return map.walkable(tile.x, tile.y) && !hidden_behind_obstacle(map, tile);
}

}  // namespace

std::optional<std::pair<Tile, Tile>> place_weekly_top(const DemoMap& map, Tile arrival,
                                                       const std::vector<NpcPlace>& taken) {
  for (const int ring : {2, 3, 4, 5, 6}) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        const Tile first{arrival.x + dx, arrival.y + dy};
        const Tile second{first.x + 1, first.y};
        // The loops walk the full square, but only its edge passes, so nearer tiles are not tried
        // again. The second tile needs its own test: with the first at (-2, 0) it would stand at
        // (-1, 0), right beside the arrival, while (-2, -2) and (-1, -2) pass.
        if (chebyshev(first, arrival) != ring || chebyshev(second, arrival) < 2) continue;
        if (!open(map, first) || !open(map, second)) continue;
        if (!free_of(taken, first) || !free_of(taken, second)) continue;
        // The first fit wins, so the nearest ring is preferred and, within it, the topmost row and
        // then the leftmost tile.
        return std::pair{first, second};
      }
    }
  }
  return std::nullopt;
}

Bytes weekly_top_bytes(const std::pair<Tile, Tile>& tiles, const char* map_key) {
  qm::test::MessageBuilder m(net::kMsgNotify, kWeeklyTopNotice);
  m.u8(kCountAt, static_cast<std::uint8_t>(kFigures.size()));
  const std::array<Tile, 2> at_tiles{tiles.first, tiles.second};
  for (std::size_t i = 0; i < kFigures.size(); ++i) {
    const Figure& f = kFigures[i];
    const std::size_t at = kEntriesAt + i * kEntryBytes;
    m.u8(at, f.rank).u8(at + 1, static_cast<std::uint8_t>(player_type_of(f.gender, f.appearance)));
    m.u8(at + 2, f.direction).u8(at + 3, f.badge);
    m.u16(at + 4, static_cast<std::uint16_t>(at_tiles[i].x)).u16(at + 6, static_cast<std::uint16_t>(at_tiles[i].y));
    m.u32(at + 8, f.eks).u16(at + 12, f.achievements).i32(at + 14, f.points_x10);
    // The name fills 11 bytes from 18 to 28 and the map key 12 bytes from 29 to 40, so the look
    // starts directly behind them at 41.
    m.text(at + 18, kWeeklyTopNames[i], kNameField).text(at + 29, map_key, kMapField);
    const std::array<std::uint8_t, kLookSize> look = worn_look(f.helm_colour);
    for (std::size_t k = 0; k < look.size(); ++k) m.u8(at + kLookAt + k, look[k]);
  }
  m.length(kEntriesAt + kFigures.size() * kEntryBytes);
  return m.bytes();
}

std::string weekly_top_record(const std::pair<Tile, Tile>& tiles) {
  return "weekly-top " + std::to_string(tiles.first.x) + "," + std::to_string(tiles.first.y) + " " +
         std::to_string(tiles.second.x) + "," + std::to_string(tiles.second.y);
}

}  // namespace qm::dev_world
