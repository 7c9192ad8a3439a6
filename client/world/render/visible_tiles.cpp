/*
 * Fills one shared vector with the tile offsets the world pass walks through. With HD sprites
 * enabled it casts the widened screen onto the ground, keeps the tiles whose origin lies inside
 * that quad and sorts them by depth; otherwise, or when the cast fails, it lists the caller's
 * rectangle. Callers get a reference to the shared vector, so the next call overwrites what they
 * hold, and without a lock the calls must not overlap.
 */
#include "client/world/render/visible_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/view_ground.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"

namespace {

constexpr int kTile = 32;
// In pixels: 3000 / 32 is about 94 tiles each way, which gives the 190 tiles a side mentioned
// below.
constexpr float kGroundLimit = 3000.0f;
// Beyond the screen so objects standing just outside still reach in.
constexpr float kMarginLeft = 160.0f;
constexpr float kMarginTop = 48.0f;
constexpr float kMarginRight = 160.0f;
constexpr float kMarginBottom = 360.0f;
// A ground cast bounded by the limit spans at most ~190 tiles a side; a
// wider range means a broken cast, which must not stall the frame.
constexpr int kMaxSpan = 512;

// Carries the depth beside the tile, so it is computed once per tile and not in each comparison.
struct SortEntry {
  float key = 0.0f;
  VisitEntry entry;
};

// A function-local static exists from its first use, and clearing it keeps its capacity for the
// next frame.
std::vector<VisitEntry>& visit_list() {
  static std::vector<VisitEntry> list;
  return list;
}

std::vector<SortEntry>& sort_list() {
  static std::vector<SortEntry> list;
  return list;
}

// Logged once per run of failing frames, not every frame.
bool g_cast_failure_logged = false;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  visit_list().clear();
  sort_list().clear();
  g_cast_failure_logged = false;
});

// Both ends are included: columns -1..1 and rows 0..1 give six entries, starting with (-1, 0). A
// last value below its first gives none.
void build_flat(std::vector<VisitEntry>& list, int first_column, int last_column, int first_row,
                int last_row) {
  for (int dy = first_row; dy <= last_row; ++dy) {
    for (int dx = first_column; dx <= last_column; ++dx) {
      list.push_back({static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)});
    }
  }
}

// Points on an edge count as inside: zero products take no side.
bool inside_quad(const std::array<float, 4>& x, const std::array<float, 4>& y, float px,
                 float py) {
  // Products of both signs put the point on different sides of two edges, so it is outside;
  // accepting either sign alone makes the winding irrelevant. For the square (0,0), (10,0),
  // (10,10), (0,10), point (15,5) gives 50 on the first edge and -50 on the second. The test needs
  // a convex quad with its corners in order.
  bool positive = false;
  bool negative = false;
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    const float cross = (x[n] - x[k]) * (py - y[k]) - (y[n] - y[k]) * (px - x[k]);
    if (cross > 0.0f) positive = true;
    if (cross < 0.0f) negative = true;
  }
  return !(positive && negative);
}

bool build_projected(std::vector<VisitEntry>& list, int view_pixel_x, int view_pixel_y) {
  const auto& layout = qm::shared::render::get_screen_layout();
  std::array<float, 4> x{};
  std::array<float, 4> y{};
  if (!project_view3d(-kMarginLeft, -kMarginTop,
                      static_cast<float>(layout.logical_width) + kMarginRight,
                      static_cast<float>(layout.logical_height) + kMarginBottom, x.data(),
                      y.data(), kGroundLimit)) {
    return false;
  }
  for (int k = 0; k < 4; ++k) {
    // Must come before the minimum and maximum: NaN breaks their comparisons, and a non-finite
    // bound cannot be cast to int.
    if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return false;
  }
  const auto [min_x, max_x] = std::minmax_element(x.begin(), x.end());
  const auto [min_y, max_y] = std::minmax_element(y.begin(), y.end());
  const double vx = view_pixel_x;
  const double vy = view_pixel_y;
  // Rounded outward so partly covered tiles stay in: a left edge at -40 gives -1.25 and column -2,
  // a right edge at 70 gives 2.19 and column 3.
  const double first_column = std::floor((*min_x + vx) / kTile);
  const double last_column = std::ceil((*max_x + vx) / kTile);
  const double first_row = std::floor((*min_y + vy) / kTile);
  const double last_row = std::ceil((*max_y + vy) / kTile);
  // Tested while still double, before the casts to int. A start within 30000 plus a span of at
  // most 512 ends at 30512, which fits the 16-bit offsets.
  if (last_column - first_column > kMaxSpan || last_row - first_row > kMaxSpan ||
      std::abs(first_column) > 30000 || std::abs(first_row) > 30000) {
    return false;
  }

  const auto& view = qm::shared::render::view_projection_state();
  std::vector<SortEntry>& sorted = sort_list();
  sorted.clear();
  for (int i = static_cast<int>(first_row); i <= static_cast<int>(last_row); ++i) {
    for (int j = static_cast<int>(first_column); j <= static_cast<int>(last_column); ++j) {
      const float px = static_cast<float>(j * kTile - view_pixel_x);
      const float py = static_cast<float>(i * kTile - view_pixel_y);
      if (!inside_quad(x, y, px, py)) continue;
      // Distance along the view direction from the eye to the tile's origin. The ground has height
      // 0, so the vertical part is just minus the eye's height.
      const float depth = (px + view.world_origin_x - view.eye_x) * view.forward.x +
                          (py + view.world_origin_y - view.eye_y) * view.forward.y -
                          view.eye_z * view.forward.z;
      // Negated so that an ascending sort puts far tiles first: depths 900 and 400 become -900 and
      // -400.
      sorted.push_back({-depth, {static_cast<std::int16_t>(j), static_cast<std::int16_t>(i)}});
    }
  }
  // Stable, so tiles of equal depth keep their row order and do not swap places from frame to
  // frame.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
  for (const SortEntry& s : sorted) list.push_back(s.entry);
  return true;
}

}  // namespace

const std::vector<VisitEntry>& build_visible_tile_list(int first_column, int last_column,
                                                       int first_row, int last_row,
                                                       int view_pixel_x, int view_pixel_y) {
  std::vector<VisitEntry>& list = visit_list();
  list.clear();
  if (qm::shared::render::hd_sprites_enabled()) {
    if (build_projected(list, view_pixel_x, view_pixel_y)) {
      // A success rearms the log line for the next run of failures.
      g_cast_failure_logged = false;
      return list;
    }
    // A cast that gives no usable ground keeps the world drawn the flat way.
    list.clear();
    if (!g_cast_failure_logged) {
      g_cast_failure_logged = true;
      qm::logger::write(0, qm::logger::log, "[World] ground cast failed; flat tile order");
    }
  }
  build_flat(list, first_column, last_column, first_row, last_row);
  return list;
}
