// The instance grids: binning, the walk over the blocks and cells in view,
// and the cells a plan segment crosses.
#include "client/map3d/scene/instance_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/scene_records.h"
#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// Sorts a map's instances into two plan grids and answers view and segment queries from them. One
// grid bins instances by their centre for the view search, the other bins the standing ones by
// their bounding box for segments; both share one origin and cell size. A query first checks that
// the grid was built from the list it is given and rebuilds it if not. The ids of a cell lie in
// one flat array between two entries of cell_starts, and ids without a cell follow behind the
// binned ones. Queries also write to the grid, which holds their stamps, counters and the last
// view's result.
constexpr std::int32_t kMaxSide = 1024;

bool finite(float v) { return std::isfinite(v); }

struct plan_box {
  float x0, y0, x1, y1;
};

struct bin_layout {
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  float cell = kInstanceCell;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// One cell size for both grids: at least the default, larger on a map so
// wide that the grid would pass its side limit.
bin_layout layout_of(const std::vector<plan_box>& boxes) {
  bin_layout l;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const plan_box& b : boxes) {
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
  // With no boxes the extents are still inverted; the layout then keeps zero width and height,
  // which fill_bins and the queries treat as an empty grid.
  if (x1 < x0 || y1 < y0) return l;
  l.origin_x = x0;
  l.origin_y = y0;
  const float extent = std::max(x1 - x0, y1 - y0);
  // Dividing by one less than the limit leaves room for the + 1 below, which gives the far edge a
  // cell. An extent of 102300 needs cells of at least 100, and 102300 / 100 + 1 is 1024.
  l.cell = std::max(kInstanceCell, extent / static_cast<float>(kMaxSide - 1));
  l.width = std::clamp(static_cast<std::int32_t>((x1 - x0) / l.cell) + 1, 1, kMaxSide);
  l.height = std::clamp(static_cast<std::int32_t>((y1 - y0) / l.cell) + 1, 1, kMaxSide);
  return l;
}

std::int32_t cell_index(float offset, float cell, std::int32_t count) {
  const float q = offset / cell;
  // Negated so that a NaN lands in cell 0 along with negative offsets, before the cast to an
  // integer.
  if (!(q > 0.0f)) return 0;
  return std::min(static_cast<std::int32_t>(q), count - 1);
}

// Bins item k (box boxes[k]) into every cell its box touches; items with a
// box that is not finite go to `loose` instead.
void fill_bins(instance_bins& bins, const bin_layout& l, const std::vector<plan_box>& boxes,
               const std::vector<std::uint32_t>& items, std::vector<std::uint32_t>& loose) {
  bins.origin_x = l.origin_x;
  bins.origin_y = l.origin_y;
  bins.width = l.width;
  bins.height = l.height;
  const std::size_t cells = static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height);
  // Counts go in one place to the right, so the running sum turns them into starts: cells holding
  // 2, 0 and 3 ids give 0, 2, 2, 5, and the last entry is the total.
  bins.cell_starts.assign(cells + 1, 0);
  bins.ids.clear();
  if (cells == 0) return;
  // Both passes must visit the same cells for an item, or the second would write past the room the
  // first one counted.
  const auto each_cell = [&](const plan_box& b, auto&& visit) {
    const std::int32_t cx0 = cell_index(b.x0 - l.origin_x, l.cell, l.width);
    const std::int32_t cx1 = cell_index(b.x1 - l.origin_x, l.cell, l.width);
    const std::int32_t cy0 = cell_index(b.y0 - l.origin_y, l.cell, l.height);
    const std::int32_t cy1 = cell_index(b.y1 - l.origin_y, l.cell, l.height);
    for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
      for (std::int32_t cx = cx0; cx <= cx1; ++cx) visit(static_cast<std::size_t>(cy) * l.width + cx);
    }
  };
  for (std::uint32_t k : items) {
    const plan_box& b = boxes[k];
    if (!finite(b.x0) || !finite(b.y0) || !finite(b.x1) || !finite(b.y1)) {
      loose.push_back(k);
      continue;
    }
    each_cell(b, [&](std::size_t c) { ++bins.cell_starts[c + 1]; });
  }
  for (std::size_t c = 0; c < cells; ++c) bins.cell_starts[c + 1] += bins.cell_starts[c];
  bins.ids.resize(bins.cell_starts[cells]);
  std::vector<std::uint32_t> fill(bins.cell_starts.begin(), bins.cell_starts.end() - 1);
  // Items go in increasing order, so each cell's list stays in index order.
  for (std::uint32_t k : items) {
    const plan_box& b = boxes[k];
    if (!finite(b.x0) || !finite(b.y0) || !finite(b.x1) || !finite(b.y1)) continue;
    each_cell(b, [&](std::size_t c) { bins.ids[fill[c]++] = k; });
  }
}

std::vector<std::uint32_t>& loose_centres() {
  static std::vector<std::uint32_t> list;
  return list;
}

// Compares address and length only: values changed in place go unnoticed and call for
// build_instance_grid.
bool current(const instance_grid& grid, const std::vector<instance_t>& instances) {
  return grid.built && grid.source == instances.data() && grid.source_count == instances.size();
}

}  // namespace

void build_instance_grid(instance_grid& grid, const std::vector<instance_t>& instances) {
  // Starting from a fresh grid also drops the remembered view, whose indices belong to the
  // previous list.
  grid = instance_grid{};
  grid.built = true;
  grid.source = instances.data();
  grid.source_count = instances.size();
  grid.stamps.assign(instances.size(), 0);
  std::vector<plan_box> centres(instances.size());
  std::vector<plan_box> boxes(instances.size());
  std::vector<std::uint32_t> all;
  std::vector<std::uint32_t> standing;
  all.reserve(instances.size());
  for (std::uint32_t i = 0; i < instances.size(); ++i) {
    const instance_t& inst = instances[i];
    const bool sphere_ok = finite(inst.x) && finite(inst.y) && finite(inst.radius);
    // A centre is a box without extent, so a finite one falls into exactly one cell. A radius that
    // is not finite makes the whole box NaN, since it could otherwise spread into the radii of its
    // cell and block.
    centres[i] = sphere_ok ? plan_box{inst.x, inst.y, inst.x, inst.y} : plan_box{NAN, NAN, NAN, NAN};
    boxes[i] = {inst.bounds_min[0], inst.bounds_min[1], inst.bounds_max[0], inst.bounds_max[1]};
    all.push_back(i);
    if (inst.kind <= 1) standing.push_back(i);
  }
  std::vector<plan_box> finite_boxes;
  for (std::uint32_t i : all) {
    if (finite(centres[i].x0)) finite_boxes.push_back(centres[i]);
  }
  for (std::uint32_t i : standing) {
    const plan_box& b = boxes[i];
    if (finite(b.x0) && finite(b.y0) && finite(b.x1) && finite(b.y1)) finite_boxes.push_back(b);
  }
  // One layout spans the centres and the standing boxes, so the binned items of both grids lie
  // inside it and grid.cell serves both.
  const bin_layout l = layout_of(finite_boxes);

  std::vector<std::uint32_t>& loose = loose_centres();
  loose.clear();
  fill_bins(grid.centres, l, centres, all, loose);
  // The view test of a cell needs every sphere of it inside the cell's.
  const std::size_t cells = static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height);
  grid.cell_radius.assign(cells, -1.0f);
  grid.blocks_x = (l.width + kInstanceBlock - 1) / kInstanceBlock;
  grid.blocks_y = (l.height + kInstanceBlock - 1) / kInstanceBlock;
  grid.block_radius.assign(static_cast<std::size_t>(grid.blocks_x) * static_cast<std::size_t>(grid.blocks_y), -1.0f);
  const float cell = l.cell;
  for (std::int32_t cy = 0; cy < l.height; ++cy) {
    for (std::int32_t cx = 0; cx < l.width; ++cx) {
      const std::size_t c = static_cast<std::size_t>(cy) * l.width + cx;
      const float ccx = l.origin_x + (static_cast<float>(cx) + 0.5f) * cell;
      const float ccy = l.origin_y + (static_cast<float>(cy) + 0.5f) * cell;
      const std::size_t b = static_cast<std::size_t>(cy / kInstanceBlock) * grid.blocks_x + cx / kInstanceBlock;
      // instances_in_view works out the block centre by the same formula; change both together, or
      // the stored radius no longer encloses the block's spheres. A block cut off by the grid's
      // edge still uses the centre of a full one.
      const float bcx = l.origin_x + (static_cast<float>(cx / kInstanceBlock) + 0.5f) * cell * kInstanceBlock;
      const float bcy = l.origin_y + (static_cast<float>(cy / kInstanceBlock) + 0.5f) * cell * kInstanceBlock;
      for (std::uint32_t k = grid.centres.cell_starts[c]; k < grid.centres.cell_starts[c + 1]; ++k) {
        const instance_t& inst = instances[grid.centres.ids[k]];
        const float r = std::max(inst.radius, 0.0f);
        // The distance to the sphere's centre plus its radius: offsets of 3 and 4 with radius 2
        // give 5 + 2 = 7.
        grid.cell_radius[c] = std::max(grid.cell_radius[c], std::hypot(inst.x - ccx, inst.y - ccy) + r);
        grid.block_radius[b] = std::max(grid.block_radius[b], std::hypot(inst.x - bcx, inst.y - bcy) + r);
      }
    }
  }
  // Spheres that are not finite have no cell: the exact test sees them.
  grid.centres.ids.insert(grid.centres.ids.end(), loose.begin(), loose.end());
  grid.loose_start = grid.centres.cell_starts.back();
  std::vector<std::uint32_t> loose_standing;
  fill_bins(grid.standing, l, boxes, standing, loose_standing);
  grid.standing.ids.insert(grid.standing.ids.end(), loose_standing.begin(), loose_standing.end());
  grid.standing_loose_start = grid.standing.cell_starts.back();
  grid.cell = cell;
}

// Narrows from block to cell to single sphere; the first two tests may let too much through but
// must not reject a visible sphere. Spheres are tested at height 0. An instance comes out at most
// once, as its centre has only one cell.
void instances_in_view(instance_grid& grid, const std::vector<instance_t>& instances, float view_w, float view_h,
                       std::vector<std::uint32_t>& out) {
  out.clear();
  if (!current(grid, instances)) build_instance_grid(grid, instances);
  const instance_bins& bins = grid.centres;
  const float cell = grid.cell;
  for (std::int32_t by = 0; by < grid.blocks_y; ++by) {
    for (std::int32_t bx = 0; bx < grid.blocks_x; ++bx) {
      const float br = grid.block_radius[static_cast<std::size_t>(by) * grid.blocks_x + bx];
      if (br < 0.0f) continue;
      const float bcx = bins.origin_x + (static_cast<float>(bx) + 0.5f) * cell * kInstanceBlock;
      const float bcy = bins.origin_y + (static_cast<float>(by) + 0.5f) * cell * kInstanceBlock;
      if (!sphere_may_hold_visible(bcx, bcy, 0.0f, br, view_w, view_h)) continue;
      const std::int32_t cy1 = std::min((by + 1) * kInstanceBlock, bins.height);
      const std::int32_t cx1 = std::min((bx + 1) * kInstanceBlock, bins.width);
      for (std::int32_t cy = by * kInstanceBlock; cy < cy1; ++cy) {
        for (std::int32_t cx = bx * kInstanceBlock; cx < cx1; ++cx) {
          const std::size_t c = static_cast<std::size_t>(cy) * bins.width + cx;
          if (grid.cell_radius[c] < 0.0f) continue;
          const float ccx = bins.origin_x + (static_cast<float>(cx) + 0.5f) * cell;
          const float ccy = bins.origin_y + (static_cast<float>(cy) + 0.5f) * cell;
          if (!sphere_may_hold_visible(ccx, ccy, 0.0f, grid.cell_radius[c], view_w, view_h)) continue;
          for (std::uint32_t k = bins.cell_starts[c]; k < bins.cell_starts[c + 1]; ++k) {
            const std::uint32_t i = bins.ids[k];
            const instance_t& inst = instances[i];
            if (sphere_visible(inst.x, inst.y, 0.0f, inst.radius, view_w, view_h)) out.push_back(i);
          }
        }
      }
    }
  }
  for (std::size_t k = grid.loose_start; k < bins.ids.size(); ++k) {
    const std::uint32_t i = bins.ids[k];
    const instance_t& inst = instances[i];
    if (sphere_visible(inst.x, inst.y, 0.0f, inst.radius, view_w, view_h)) out.push_back(i);
  }
  // The walk finds ids cell by cell; sorting puts them back in list order.
  std::sort(out.begin(), out.end());
}

const std::vector<std::uint32_t>& view_instances(instance_grid& grid, const std::vector<instance_t>& instances,
                                                 float view_w, float view_h) {
  const camera_t& cam = camera();
  // The key is the camera's raw bytes and the view size, so a changed byte, even in padding, leads
  // to a new search. camera_t must stay trivially copyable for the memcpy.
  std::array<unsigned char, sizeof(camera_t) + 2 * sizeof(float)> key{};
  std::memcpy(key.data(), &cam, sizeof(camera_t));
  std::memcpy(key.data() + sizeof(camera_t), &view_w, sizeof(float));
  std::memcpy(key.data() + sizeof(camera_t) + sizeof(float), &view_h, sizeof(float));
  if (current(grid, instances) && grid.view_key.size() == key.size() && std::equal(key.begin(), key.end(), grid.view_key.begin())) {
    // The reference is to the grid's own list, so the next search or rebuild changes what the
    // caller holds.
    return grid.in_view;
  }
  instances_in_view(grid, instances, view_w, view_h, grid.in_view);
  // Stored after the search, because a rebuild inside it resets the whole grid, key included.
  grid.view_key.assign(key.begin(), key.end());
  ++grid.views_found;
  return grid.in_view;
}

// Gathers candidates, not exact hits: the loose ids and whatever is binned in cells the segment
// may cross, in order of discovery rather than list order.
void standing_instances_near(instance_grid& grid, const std::vector<instance_t>& instances, float x0, float y0,
                             float x1, float y1, std::vector<std::uint32_t>& out) {
  out.clear();
  if (!current(grid, instances)) build_instance_grid(grid, instances);
  // A box can lie in several cells; an instance stamped with this query's number has been taken
  // already. When the number wraps to 0, old stamps are wiped, since they could match again.
  if (++grid.stamp == 0) {
    std::fill(grid.stamps.begin(), grid.stamps.end(), 0u);
    grid.stamp = 1;
  }
  const auto take = [&](std::uint32_t i) {
    if (grid.stamps[i] == grid.stamp) return;
    grid.stamps[i] = grid.stamp;
    out.push_back(i);
  };
  const instance_bins& bins = grid.standing;
  for (std::size_t k = grid.standing_loose_start; k < bins.ids.size(); ++k) take(bins.ids[k]);
  if (bins.width <= 0 || bins.height <= 0) return;
  if (!finite(x0) || !finite(y0) || !finite(x1) || !finite(y1)) {
    // A line without a plan extent to speak of: every standing instance.
    for (std::uint32_t k = 0; k < bins.cell_starts.back(); ++k) take(bins.ids[k]);
    return;
  }
  const float cell = grid.cell;
  const float lo_x = std::min(x0, x1) - bins.origin_x;
  const float hi_x = std::max(x0, x1) - bins.origin_x;
  const float lo_y = std::min(y0, y1) - bins.origin_y;
  const float hi_y = std::max(y0, y1) - bins.origin_y;
  const float extent_x = static_cast<float>(bins.width) * cell;
  const float extent_y = static_cast<float>(bins.height) * cell;
  // Off the grid on one side: the boxes all lie within the grid.
  if (hi_x < -cell || hi_y < -cell || lo_x > extent_x + cell || lo_y > extent_y + cell) return;
  const std::int32_t cx0 = cell_index(lo_x, cell, bins.width);
  const std::int32_t cx1 = cell_index(hi_x, cell, bins.width);
  const std::int32_t cy0 = cell_index(lo_y, cell, bins.height);
  const std::int32_t cy1 = cell_index(hi_y, cell, bins.height);
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  // A cell is crossed when the segment's line passes within the cell
  // (its corners lie on both sides, or on it), with a margin for rounding.
  const float margin = 0.01f * cell;
  for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
    for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
      const float ax = bins.origin_x + static_cast<float>(cx) * cell - margin;
      const float ay = bins.origin_y + static_cast<float>(cy) * cell - margin;
      // ax is already moved out by one margin, so two are added here: a cell of 100 starting at 0
      // is tested from -1 to 101.
      const float bx = ax + cell + 2.0f * margin;
      const float by = ay + cell + 2.0f * margin;
      // Cross products telling on which side of the line each corner lies. For a line from (0, 0)
      // to (10, 10), corners at x 6 and 8, y 0 and 2 give -60, -80, -40 and -60: one side only, so
      // the cell is skipped.
      const std::array<float, 4> sides{dx * (ay - y0) - dy * (ax - x0), dx * (ay - y0) - dy * (bx - x0),
                                       dx * (by - y0) - dy * (ax - x0), dx * (by - y0) - dy * (bx - x0)};
      // Zero counts for both sides, so a segment of no length, with four zeros, keeps its cell.
      const bool above = std::any_of(sides.begin(), sides.end(), [](float s) { return s >= 0.0f; });
      const bool below = std::any_of(sides.begin(), sides.end(), [](float s) { return s <= 0.0f; });
      if (!(above && below)) continue;
      const std::size_t c = static_cast<std::size_t>(cy) * bins.width + cx;
      for (std::uint32_t k = bins.cell_starts[c]; k < bins.cell_starts[c + 1]; ++k) take(bins.ids[k]);
    }
  }
  grid.examined += out.size();
}

}  // namespace map3d
