// Least form of the portal tiles: the kind table, the tiles of one map and
// the preview, walked for the teleport effect; drawing them comes later.
#include "client/effects/world_fx/portal_fx.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::portal_fx {
namespace {

struct KindRow {
  int kind;
  int r;
  int g;
  int b;
};
// Rows are found by their kind field, not by position, so the gap at 3 is harmless and 3 is not a
// valid kind.
constexpr std::array<KindRow, 4> kKinds{{{1, 176, 233, 255},
                                         {2, 155, 146, 255},
                                         {4, 76, 217, 255},
                                         {5, 178, 157, 255}}};
constexpr int kSlots = 32;

// The tiles belong to map_name and the preview to its own preview_map, so changing one map's tiles
// leaves the preview alone. The coordinate key allows one kind per tile.
struct Portals {
  std::string map_name;
  std::map<std::pair<int, int>, int> tiles;
  int preview_kind = 0;
  int preview_x = 0;
  int preview_y = 0;
  std::string preview_map;
  std::int32_t preview_counter = 0;
};

Portals& portals() {
  static Portals p;
  return p;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { portals() = Portals{}; });

const KindRow* row_of(int kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

}  // namespace

bool is_kind(int kind) { return row_of(kind) != nullptr; }

// An unknown kind leaves r, g and b untouched.
bool kind_colour(int kind, int& r, int& g, int& b) {
  const KindRow* row = row_of(kind);
  if (row == nullptr) return false;
  r = row->r;
  g = row->g;
  b = row->b;
  return true;
}

// On the same map without reset the call merges: listed tiles are set or removed and the others
// stay. The arrays must hold count entries, of which at most 32 are read.
void set_map_tiles(const std::string& map_name, bool reset, int count, const std::int16_t* x,
                   const std::int16_t* y, const std::uint8_t* kinds) {
  Portals& p = portals();
  if (reset || map_name != p.map_name) {
    p.tiles.clear();
    p.map_name = map_name;
  }
  // This comes after the clearing, so a reset without coordinates simply empties the map.
  if (x == nullptr || y == nullptr) return;
  count = std::clamp(count, 0, kSlots);
  for (int i = 0; i < count; ++i) {
    const std::pair<int, int> tile{x[i], y[i]};
    // An unknown kind removes the tile: sending (5, 7) with 4 adds it, sending it again with 0
    // takes it away. Null kinds remove every listed tile.
    if (kinds != nullptr && is_kind(kinds[i])) {
      p.tiles[tile] = kinds[i];
    } else {
      p.tiles.erase(tile);
    }
  }
}

int place_preview(CGame& game, int kind) {
  Portals& p = portals();
  if (game.player == nullptr || !is_kind(kind)) {
    // Zero is not in the kind table, so for_each_portal_tile then skips the preview. The counter
    // does not move on a refusal.
    p.preview_kind = 0;
    return 0;
  }
  ++p.preview_counter;
  p.preview_kind = kind;
  p.preview_x = game.player->x;
  p.preview_y = game.player->y;
  p.preview_map = game.map_key;
  return kind;
}

std::int32_t preview_counter() { return portals().preview_counter; }

// Stored tiles come first, in order of x then y, then the preview; a preview on a stored tile is
// reported as well. fn must not call set_map_tiles, which could erase the entry being walked.
void for_each_portal_tile(CGame& game, const PortalTileFn& fn) {
  if (game.player == nullptr || game.map_data == nullptr || !fn) return;
  const Portals& p = portals();
  if (game.map_key == p.map_name) {
    for (const auto& [tile, kind] : p.tiles) fn(kind, tile.first, tile.second);
  }
  if (is_kind(p.preview_kind) && game.map_key == p.preview_map) {
    fn(p.preview_kind, p.preview_x, p.preview_y);
  }
}

}  // namespace qm::client::portal_fx
