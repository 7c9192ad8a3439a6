// Least form: the styled tiles are kept per map; every non-zero style byte
// counts as a style until the portal effects that draw them say which exist.
#include "client/effects/world_fx/teleport_styles.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "client/base/logger.h"
#include "client/base/static_reset.h"

namespace qm::client::teleport_fx {
namespace {

constexpr int kSlots = 32;

// Holds one map at a time: map_key names the map that all the tiles belong to.
struct StyleTable {
  std::string map_key;
  std::map<std::pair<int, int>, std::uint8_t> styles;
};

StyleTable& table() {
  static StyleTable t;
  return t;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { table() = StyleTable{}; });

bool is_known_style(std::uint8_t style) { return style != 0; }

}  // namespace

void set_styles(const std::string& map_key, bool reset, int count, const std::int16_t* x,
                const std::int16_t* y, const std::uint8_t* styles) {
  StyleTable& t = table();
  // Runs before the null check below, so a reset that brings no coordinates still empties the
  // table and takes over the new key.
  if (reset || map_key != t.map_key) {
    t.styles.clear();
    t.map_key = map_key;
  }
  if (x == nullptr || y == nullptr) return;
  // A negative count becomes 0, and a count of 40 reads only the first 32 entries.
  count = std::clamp(count, 0, kSlots);
  int dropped = 0;
  for (int i = 0; i < count; ++i) {
    const std::pair<int, int> tile{x[i], y[i]};
    if (styles == nullptr || !is_known_style(styles[i])) {
      // Erasing also frees a place, so a later new tile in the same call can fit into a table that
      // was full.
      t.styles.erase(tile);
      continue;
    }
    // Looked up before the size test so that a full table still accepts a new style for a tile it
    // already holds.
    const auto known = t.styles.find(tile);
    if (known != t.styles.end()) {
      known->second = styles[i];
    } else if (t.styles.size() < kMaxStyledTiles) {
      t.styles.emplace(tile, styles[i]);
    } else {
      ++dropped;
    }
  }
  // One line per call with the total, not one per dropped tile.
  if (dropped > 0 && qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(1, qm::logger::warn,
                      "[teleport] " + std::to_string(dropped) +
                          " casillas con estilo nuevas descartadas: tope de " +
                          std::to_string(kMaxStyledTiles));
  }
}

bool has_styled_tile(const std::string& map_key, int x, int y) {
  const StyleTable& t = table();
  return map_key == t.map_key && t.styles.count({x, y}) != 0;
}

}  // namespace qm::client::teleport_fx
