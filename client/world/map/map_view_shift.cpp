// The object window follows the player one tile at a time, moving its cells
// in place, and a map entry empties it.
#include <chrono>
#include <cstdio>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/world/map/map_data.h"

namespace {

constexpr int kClientLog = 0;
// A shift of exactly 2000 us is not slow; the test is strictly greater.
constexpr std::int64_t kSlowShiftUs = 2000;
// A summary line is due at shifts 200, 400 and so on. If that shift was itself slow, the slow line
// takes its place and carries the average and maximum too.
constexpr std::int64_t kSummaryEvery = 200;

// The steady clock does not jump back when the system time is changed, so the difference of two
// readings cannot be negative.
std::int64_t steady_microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One clock serves all CMapData objects; the returned reference lets set_shift_clock replace it.
CMapData::MicrosecondClock& shift_clock() {
  static CMapData::MicrosecondClock clock = steady_microseconds;
  return clock;
}

// The two outer rings are always emptied: the objects of the uncovered tiles
// come with the message that caused the shift.
bool in_outer_rings(int offset) {
  // With a window of 81 cells a side, offsets 0, 1, 79 and 80 are outer and 2 to 78 are inner.
  return offset <= 1 || offset >= kObjectWindowSize - 2;
}

}  // namespace

void CMapData::set_shift_clock(MicrosecondClock clock) {
  shift_clock() = clock != nullptr ? clock : steady_microseconds;
}

void CMapData::reset_shift_statistics() {
  shift_count = 0;
  shift_total_us = 0;
  shift_max_us = 0;
}

// Empty means -1 for both NPC types and 255 for the corpse fade, not 0. ground_object_start_ms,
// ground_object_drift, item_label_start_ms and corpse_direction are not written here, so they
// outlive a reset.
void MapCell::reset() {
  object_id = 0;
  corpse_id = 0;
  object_type = 0;
  corpse_type = 0;
  npc_type = -1;
  corpse_npc_type = -1;
  name.clear();
  corpse_name.clear();
  item_label.clear();
  corpse_fade = 255;
  corpse_time_ms = 0;
  ground_item_id = 0;
  ground_item.fill(0);
  item_label_duration_ms = 0;
  item_glow_until_ms = 0;
  item_rarity = 0;
  item_colour = 0;
  item_dye = 0;
  ground_object_kind = 0;
  ground_object_frame = 0;
  text_slot = 0;
  corpse_text_slot = 0;
  status_start_ms = 0;
  status_kind = 0;
  status_frame = 0;
  status_frame_count = 0;
  appearance.fill(0);
  corpse_appearance.fill(0);
  action_args.fill(0);
  drawing.fill(0);
  corpse_drawing.fill(0);
  animation.clear();
  motion.clear();
}

void CMapData::shift_view(std::uint8_t direction) {
  const std::int64_t started = shift_clock()();
  const PixelOffset step = direction_tile_step(direction);
  const int dx = step.x;
  const int dy = step.y;
  // Pivot and cells move by the same step, which keeps objects on their tiles: what was at offset
  // h + dx from the old pivot is at offset h from the new one.
  pivot_x = static_cast<std::int16_t>(pivot_x + dx);
  pivot_y = static_cast<std::int16_t>(pivot_y + dy);

  // Walking against the shift reads every source cell before it is
  // overwritten, so no second buffer is needed.
  const int last = kObjectWindowSize - 1;
  // With dx = 1 the loop climbs from 0 and cell h takes from h + 1, not yet written; with dx = -1
  // it descends from the last cell. An axis with step 0 may run either way.
  const int h_first = dx >= 1 ? 0 : last;
  const int h_step = dx >= 1 ? 1 : -1;
  const int l_first = dy >= 1 ? 0 : last;
  const int l_step = dy >= 1 ? 1 : -1;
  for (int hi = 0, h = h_first; hi < kObjectWindowSize; ++hi, h += h_step) {
    for (int li = 0, l = l_first; li < kObjectWindowSize; ++li, l += l_step) {
      const int sx = h + dx;
      const int sy = l + dy;
      MapCell& dest = cells[static_cast<std::size_t>(h * kObjectWindowSize + l)];
      // A direction without a step still empties the rings, but the inner cells are left as they
      // are.
      if (sx < 0 || sx > last || sy < 0 || sy > last || in_outer_rings(h) || in_outer_rings(l)) {
        dest.reset();
      } else if (dx != 0 || dy != 0) {
        dest = cells[static_cast<std::size_t>(sx * kObjectWindowSize + sy)];
      }
    }
  }

  // Read before the counting and logging below, so their cost is not part of the figure.
  const std::int64_t elapsed = shift_clock()() - started;
  ++shift_count;
  shift_total_us += elapsed;
  if (elapsed > shift_max_us) shift_max_us = elapsed;
  // The count was raised just above, so the divisor is at least 1. The fraction is dropped: 1000
  // us over 3 shifts gives 333.
  const std::int64_t average = shift_total_us / shift_count;
  if (!qm::logger::is_enabled(qm::logger::log)) return;
  char line[192];
  if (elapsed > kSlowShiftUs) {
    int living = 0;
    int corpses = 0;
    int items = 0;
    for (const MapCell& cell : cells) {
      // Objects and corpses are counted by name, so one with an empty name is left out.
      if (!cell.name.empty()) ++living;
      if (!cell.corpse_name.empty()) ++corpses;
      if (cell.ground_item_id != 0) ++items;
    }
    std::snprintf(line, sizeof line,
                  "[PERF-SHIFT] slow=%lldus vivos=%d cadaveres=%d items=%d (max=%lldus avg=%lldus n=%lld)",
                  static_cast<long long>(elapsed), living, corpses, items,
                  static_cast<long long>(shift_max_us), static_cast<long long>(average),
                  static_cast<long long>(shift_count));
    qm::logger::write(kClientLog, qm::logger::log, line);
  } else if (shift_count % kSummaryEvery == 0) {
    std::snprintf(line, sizeof line, "[PERF-SHIFT] resumen n=%lld avg=%lldus max=%lldus ultimo=%lldus",
                  static_cast<long long>(shift_count), static_cast<long long>(average),
                  static_cast<long long>(shift_max_us), static_cast<long long>(elapsed));
    qm::logger::write(kClientLog, qm::logger::log, line);
  }
}

void CMapData::reset_for_map_enter() {
  pivot_x = kNoView;
  pivot_y = kNoView;
  local_step_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  local_step_lag_ms = 0;
  for (MapCell& cell : cells) cell.reset();
  // The id tables go with the cells, or an id would still lead to its tile on the previous map.
  x_by_id.fill(0);
  y_by_id.fill(0);
  sweep_reset_ms = 0;
  sweep_call_ms = 0;
  sweep_x = 0;
  sweep_y = 0;
  sweep_drift = 0;
}
