/*
 * Derives fog zones from pure arithmetic on cell, map hash and time, so nothing about a zone is
 * stored between frames. collect_fog_zones supplies the clock and map hash to
 * collect_fog_zones_at, which walks the cells around a rectangle, asks fog_zone_for_cell for each,
 * keeps the zones that reach the rectangle and sorts them by distance to the focus. The candidates
 * pass through one shared buffer, cleared at the start of each collection.
 */
#include "client/effects/lighting/fog_zones.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/core/server_time_sync.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/mix32.h"

namespace {

constexpr double kLargestReach = 582.4;  // 1.4 × the largest radius, 416
// Rows and columns visited per call, whatever rectangle a caller passes.
constexpr std::int64_t kMaxCellSpan = 64;

// The low 24 bits divided by 2^24 give a value from 0 up to but not including 1.
double unit(std::uint32_t v) { return static_cast<double>(mix32(v) & 0xFFFFFFu) / 16777216.0; }

std::vector<FogZone>& zone_buffer() {
  // Kept between calls so that its capacity is reused; the contents last only until the next
  // collection.
  static std::vector<FogZone> zones;
  return zones;
}

std::int64_t cell_index(double coordinate) {
  const double cell = std::floor(coordinate / kFogCellSize);
  // The negated tests also catch NaN, which lands on the lower bound. The bounds keep the cast
  // defined, and leave room to add kMaxCellSpan and still fit the 32-bit cell index.
  if (!(cell > -1e9)) return -1000000000;
  if (!(cell < 1e9)) return 1000000000;
  return static_cast<std::int64_t>(cell);
}

}  // namespace

std::optional<FogZone> fog_zone_for_cell(std::int32_t cell_x, std::int32_t cell_y,
                                         std::uint32_t map_hash, double t) {
  if (!std::isfinite(t)) return std::nullopt;
  const std::uint32_t seed = (static_cast<std::uint32_t>(cell_x) * 73856093u) ^
                             (map_hash * 83492791u) ^
                             (static_cast<std::uint32_t>(cell_y) * 19349663u);
  // Each cell gets its own offset into the cycle, so zones do not all change at once. With an
  // offset of 120 s and t = 500, s = 620, k = 2, p = 20 and the strength w is 20 / 40 = 0.5.
  const double s = unit(seed + 77u) * kFogCycleSeconds + t;
  const double k = std::floor(s / kFogCycleSeconds);
  const double p = s - kFogCycleSeconds * k;
  const double w = std::min({1.0, p / 40.0, (kFogCycleSeconds - p) / 40.0});
  const std::uint32_t cycle = static_cast<std::uint32_t>(static_cast<std::int64_t>(k));
  // The cycle number enters the hash, so a cell draws a new chance, place and size each cycle; the
  // change falls where w is 0 and is not seen.
  const std::uint32_t c = ((cycle + 1u) * 0x9E3779B1u) ^ seed;
  if (unit(c) >= 0.35 || w <= 0.001) return std::nullopt;
  FogZone zone;
  // The centre stays between 0.15 and 0.85 of the cell on both axes, and the radius runs from 192
  // up to 416.
  zone.x = static_cast<float>((unit(c + 1u) * 0.7 + cell_x + 0.15) * kFogCellSize);
  zone.y = static_cast<float>((unit(c + 2u) * 0.7 + cell_y + 0.15) * kFogCellSize);
  zone.radius = static_cast<float>((unit(c + 3u) * 7.0 + 6.0) * 32.0);
  zone.strength = static_cast<float>(w);
  return zone;
}

int collect_fog_zones_at(float left, float top, float right, float bottom, float focus_x,
                         float focus_y, std::uint32_t map_hash, double t,
                         std::array<FogZone, kFogZonesMax>& out) {
  std::vector<FogZone>& zones = zone_buffer();
  zones.clear();
  // A zone centred outside the rectangle can still reach into it, so the search is widened by the
  // largest reach on each side.
  const std::int64_t row_first = cell_index(top - kLargestReach);
  const std::int64_t row_last = std::min(cell_index(bottom + kLargestReach), row_first + kMaxCellSpan);
  const std::int64_t col_first = cell_index(left - kLargestReach);
  const std::int64_t col_last = std::min(cell_index(right + kLargestReach), col_first + kMaxCellSpan);
  for (std::int64_t i = row_first; i <= row_last; ++i) {
    for (std::int64_t j = col_first; j <= col_last; ++j) {
      const std::optional<FogZone> zone = fog_zone_for_cell(
          static_cast<std::int32_t>(j), static_cast<std::int32_t>(i), map_hash, t);
      if (!zone) continue;
      const float m = 1.4f * zone->radius;
      if (left < zone->x + m && right > zone->x - m && top < zone->y + m && bottom > zone->y - m) {
        zones.push_back(*zone);
      }
    }
  }
  auto distance = [focus_x, focus_y](const FogZone& z) {
    const float dx = z.x - focus_x;
    const float dy = z.y - focus_y;
    return dx * dx + dy * dy;
  };
  std::sort(zones.begin(), zones.end(),
            [&distance](const FogZone& a, const FogZone& b) { return distance(a) < distance(b); });
  // Cut only after sorting, so the nearest zones survive; entries of out past the count keep their
  // old values.
  const int count = static_cast<int>(std::min<std::size_t>(zones.size(), kFogZonesMax));
  std::copy_n(zones.begin(), count, out.begin());
  return count;
}

int collect_fog_zones(float left, float top, float right, float bottom, float focus_x,
                      float focus_y, std::array<FogZone, kFogZonesMax>& out) {
  const double t = static_cast<double>(get_server_time_ms()) / 1000.0;
  return collect_fog_zones_at(left, top, right, bottom, focus_x, focus_y, tracked_map_hash(), t,
                              out);
}
