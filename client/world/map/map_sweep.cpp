// The stale-object sweep: monsters and NPCs near the player that the server
// has stopped naming are leftovers; they go and are asked for again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/world/map/map_data.h"
#include "client/world/map/map_game_links.h"
#include "client/world/map/object_record.h"

namespace links = qm::client::map_links;

namespace {

constexpr int kNetworkLog = 1;
// A longer pause than this between two calls makes the gathered interval worthless, and a new one
// starts without removing anything.
constexpr std::uint32_t kGapMs = 1500;
constexpr std::uint32_t kIntervalMs = 1100;
constexpr int kHalfWidth = 14;
constexpr int kHalfHeight = 10;
constexpr int kMostRemovals = 8;

}  // namespace

// Calls gather how far the player strays from the anchor (sweep_x, sweep_y); once the interval is
// full, one call sweeps around that anchor and sets a new one.
void CMapData::sweep_ghosts(std::int16_t x, std::int16_t y) {
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (sweep_call_ms != 0 && now - sweep_call_ms <= kGapMs && pivot_x != kNoView) {
    // Measured up to the previous call, not to now: with a reset at 5000 and calls at 6050 and
    // 6150, the sweep comes with the call after 6150.
    if (sweep_call_ms - sweep_reset_ms < kIntervalMs) {
      // Within the interval the calls only widen the drift.
      sweep_drift = std::max({sweep_drift, std::abs(sweep_x - x), std::abs(sweep_y - y)});
      sweep_call_ms = now;
      return;
    }
    // Shrinking by the drift leaves only tiles that stayed in range at each measured call. A drift
    // of 3 gives 11 by 7; from 10 on hy is not positive and nothing is swept.
    const int hx = kHalfWidth - sweep_drift;
    const int hy = kHalfHeight - sweep_drift;
    int removed = 0;
    for (int i = sweep_x - hx; hy > 0 && i <= sweep_x + hx && removed < kMostRemovals; ++i) {
      for (int j = sweep_y - hy; j <= sweep_y + hy && removed < kMostRemovals; ++j) {
        MapCell* cell = cell_at(i, j);
        if (cell == nullptr || cell->object_type == 0) continue;
        const std::uint16_t id = cell->object_id;
        if (id < 10000 || id > 29999) continue;
        const auto seen = static_cast<std::uint32_t>(last_seen_ms[id]);
        // Named since the interval began, so still current.
        if (seen >= sweep_reset_ms) continue;
        if (qm::logger::is_enabled(qm::logger::log)) {
          char line[192];
          std::snprintf(line, sizeof line,
                        "[GHOST-SWEEP] obj=%d type=%d en (%d,%d): el server no lo nombra hace %u ms, se saca",
                        int{id}, int{cell->object_type}, i, j, now - seen);
          qm::logger::write(kNetworkLog, qm::logger::log, line);
        }
        links::release_text_slot(cell->text_slot);
        clear_object_record(*cell);
        // The index may already point at another cell holding the same id; only an entry for this
        // cell is erased.
        if (x_by_id[id] == i && y_by_id[id] == j) {
          x_by_id[id] = 0;
          y_by_id[id] = 0;
        }
        links::request_object(game, id);
        ++removed;
      }
    }
  }
  sweep_drift = 0;
  sweep_x = x;
  sweep_y = y;
  sweep_reset_ms = now;
  sweep_call_ms = now;
}
