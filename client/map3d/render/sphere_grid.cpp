// The sphere grid: binning by centre, the containing spheres of each level,
// and the walk down through the nodes that may show.
#include "client/map3d/scene/sphere_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/map3d/render/sphere_visible.h"

namespace map3d {

namespace {

// Cells of a relief chunk's size; larger on a map so wide that the cells
// would pass the side limit. Each level groups kFan x kFan of the one below.
constexpr float kSphereCell = 256.0f;
// The size rule puts the farthest centre in cell kMaxSide - 1 at most, so a level holds up to 1024
// x 1024 nodes and a cell number fits in 32 bits.
constexpr std::int32_t kMaxSide = 1024;
constexpr std::int32_t kFan = 4;

// A NaN or infinite value would spoil the bounds and cannot be cast to a cell number, so such
// spheres stay out of the cells.
bool finite(const std::array<float, 4>& s) {
  return std::isfinite(s[0]) && std::isfinite(s[1]) && std::isfinite(s[2]) && std::isfinite(s[3]);
}

std::int32_t cell_of(float offset, float cell, std::int32_t count) {
  const float q = offset / cell;
  // Written as a negation so that NaN also goes to cell 0 instead of into the cast. The min below
  // holds a centre on the far edge in the last cell: with cell 256 and count 3, offset 600 gives
  // 2.34, so cell 2.
  if (!(q > 0.0f)) return 0;
  return std::min(static_cast<std::int32_t>(q), count - 1);
}

}  // namespace

// The caller fills grid.spheres first; the rest of the grid is made anew. A counting sort bins the
// finite spheres by cell, then the levels are built upward from the cells. Ids are positions in
// grid.spheres, so a changed list needs another build before spheres_in_view.
void build_sphere_grid(sphere_grid& grid, const void* source) {
  std::vector<std::array<float, 4>> spheres = std::move(grid.spheres);
  grid = sphere_grid{};
  grid.spheres = std::move(spheres);
  grid.built = true;
  grid.source = source;
  grid.source_count = grid.spheres.size();
  const std::vector<std::array<float, 4>>& all = grid.spheres;
  float x0 = std::numeric_limits<float>::max();
  float y0 = x0;
  float x1 = std::numeric_limits<float>::lowest();
  float y1 = x1;
  std::vector<std::uint32_t> loose;
  for (std::uint32_t i = 0; i < all.size(); ++i) {
    if (!finite(all[i])) {
      loose.push_back(i);
      continue;
    }
    x0 = std::min(x0, all[i][0]);
    y0 = std::min(y0, all[i][1]);
    x1 = std::max(x1, all[i][0]);
    y1 = std::max(y1, all[i][1]);
  }
  std::int32_t w = 0;
  std::int32_t h = 0;
  // With no finite sphere the bounds keep their reversed starting values, and w and h stay 0.
  if (x0 <= x1 && y0 <= y1) {
    // A span of 600 keeps cells of 256 and needs 3 of them; a span of 523776 gives cells of 512
    // and the full 1024.
    grid.cell = std::max(kSphereCell, std::max(x1 - x0, y1 - y0) / static_cast<float>(kMaxSide - 1));
    w = std::clamp(static_cast<std::int32_t>((x1 - x0) / grid.cell) + 1, 1, kMaxSide);
    h = std::clamp(static_cast<std::int32_t>((y1 - y0) / grid.cell) + 1, 1, kMaxSide);
  }
  grid.origin_x = x0;
  grid.origin_y = y0;
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  grid.cell_starts.assign(cells + 1, 0);
  std::vector<std::uint32_t> cell_of_sphere(all.size(), 0);
  for (std::uint32_t i = 0; i < all.size(); ++i) {
    if (!finite(all[i])) continue;
    const std::int32_t cx = cell_of(all[i][0] - x0, grid.cell, w);
    const std::int32_t cy = cell_of(all[i][1] - y0, grid.cell, h);
    cell_of_sphere[i] = static_cast<std::uint32_t>(cy * w + cx);
    // Counted one slot ahead, so the running sum turns counts into starts: cells holding 2, 0 and
    // 3 spheres give 0, 2, 2, 5, and cell 2 owns ids 2 to 4.
    ++grid.cell_starts[cell_of_sphere[i] + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) grid.cell_starts[c + 1] += grid.cell_starts[c];
  grid.ids.resize(grid.cell_starts[cells]);
  // A copy to advance while placing; cell_starts itself must keep the starts for the walk.
  std::vector<std::uint32_t> fill(grid.cell_starts.begin(), grid.cell_starts.end() - 1);
  // In increasing order, so each cell's list stays in index order.
  for (std::uint32_t i = 0; i < all.size(); ++i) {
    if (finite(all[i])) grid.ids[fill[cell_of_sphere[i]]++] = i;
  }
  // Ids from here on belong to no cell, and spheres_in_view tests them one by one.
  grid.loose_start = grid.ids.size();
  grid.ids.insert(grid.ids.end(), loose.begin(), loose.end());
  if (cells == 0) return;

  // A node's sphere: centred on its plan square at the middle of its
  // members' heights, around every member. A member's negative radius
  // counts as 0, which the exact test can only be stricter than.
  const auto around = [](std::vector<std::array<float, 4>>& nodes, std::size_t node, float px, float py,
                         const std::vector<const std::array<float, 4>*>& members) {
    float z_lo = std::numeric_limits<float>::max();
    float z_hi = std::numeric_limits<float>::lowest();
    for (const std::array<float, 4>* m : members) {
      z_lo = std::min(z_lo, (*m)[2]);
      z_hi = std::max(z_hi, (*m)[2]);
    }
    // A real member lifts the radius to 0 or more, so -1 is free to mark a node with nothing in
    // it.
    std::array<float, 4> s{px, py, 0.5f * (z_lo + z_hi), -1.0f};
    for (const std::array<float, 4>* m : members) {
      const float d = std::sqrt(((*m)[0] - s[0]) * ((*m)[0] - s[0]) + ((*m)[1] - s[1]) * ((*m)[1] - s[1]) +
                                ((*m)[2] - s[2]) * ((*m)[2] - s[2]));
      // A member 100 away with radius 30 asks for 130, one 120 away with radius -5 only for 120.
      s[3] = std::max(s[3], d + std::max((*m)[3], 0.0f));
    }
    nodes[node] = s;
  };
  std::vector<const std::array<float, 4>*> members;
  grid.widths.push_back(w);
  grid.heights.push_back(h);
  grid.levels.emplace_back(cells, std::array<float, 4>{0.0f, 0.0f, 0.0f, -1.0f});
  for (std::int32_t cy = 0; cy < h; ++cy) {
    for (std::int32_t cx = 0; cx < w; ++cx) {
      const std::size_t c = static_cast<std::size_t>(cy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(cx);
      members.clear();
      for (std::uint32_t k = grid.cell_starts[c]; k < grid.cell_starts[c + 1]; ++k) members.push_back(&all[grid.ids[k]]);
      if (members.empty()) continue;
      around(grid.levels[0], c, x0 + (static_cast<float>(cx) + 0.5f) * grid.cell,
             y0 + (static_cast<float>(cy) + 0.5f) * grid.cell, members);
    }
  }
  // Each level above around kFan x kFan nodes of the one below, to one node.
  float side = grid.cell;
  // Sides are divided by kFan and rounded up, so 5 x 3 becomes 2 x 1 and then 1 x 1. A grid of one
  // cell skips the loop, and level 0 is its top.
  while (grid.widths.back() > 1 || grid.heights.back() > 1) {
    const std::int32_t bw = grid.widths.back();
    const std::int32_t bh = grid.heights.back();
    const std::int32_t uw = (bw + kFan - 1) / kFan;
    const std::int32_t uh = (bh + kFan - 1) / kFan;
    side *= static_cast<float>(kFan);
    std::vector<std::array<float, 4>> up(static_cast<std::size_t>(uw) * static_cast<std::size_t>(uh),
                                         std::array<float, 4>{0.0f, 0.0f, 0.0f, -1.0f});
    // Valid only until the push_back that ends this round, which may move the levels; that is why
    // the new level is built apart.
    const std::vector<std::array<float, 4>>& below = grid.levels.back();
    for (std::int32_t ny = 0; ny < uh; ++ny) {
      for (std::int32_t nx = 0; nx < uw; ++nx) {
        members.clear();
        for (std::int32_t y = ny * kFan; y < std::min((ny + 1) * kFan, bh); ++y) {
          for (std::int32_t x = nx * kFan; x < std::min((nx + 1) * kFan, bw); ++x) {
            const std::array<float, 4>& child = below[static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) +
                                                      static_cast<std::size_t>(x)];
            // An empty child sits at 0, 0, 0 and would stretch the node toward that point.
            if (child[3] >= 0.0f) members.push_back(&child);
          }
        }
        if (members.empty()) continue;
        around(up, static_cast<std::size_t>(ny) * static_cast<std::size_t>(uw) + static_cast<std::size_t>(nx),
               x0 + (static_cast<float>(nx) + 0.5f) * side, y0 + (static_cast<float>(ny) + 0.5f) * side, members);
      }
    }
    grid.widths.push_back(uw);
    grid.heights.push_back(uh);
    grid.levels.push_back(std::move(up));
  }
}

// Walks from the single top node and gives the kept indices in increasing order, with depths in
// step with them. It writes grid.walk and grid.tested, so two calls must not share a grid at the
// same time.
void spheres_in_view(sphere_grid& grid, float view_w, float view_h, std::vector<std::uint32_t>& out,
                     std::vector<float>* depths) {
  out.clear();
  if (depths != nullptr) depths->clear();
  const std::vector<std::array<float, 4>>& all = grid.spheres;
  const auto exact = [&](std::uint32_t i) {
    const std::array<float, 4>& s = all[i];
    ++grid.tested;
    if (sphere_visible(s[0], s[1], s[2], s[3], view_w, view_h)) out.push_back(i);
  };
  // Depth first from the top node; a node none of whose members can show
  // is left with all below it.
  std::vector<std::array<std::int32_t, 3>>& stack = grid.walk;
  // Cleared but not freed, so later calls reuse its storage.
  stack.clear();
  if (!grid.levels.empty()) stack.push_back({static_cast<std::int32_t>(grid.levels.size()) - 1, 0, 0});
  while (!stack.empty()) {
    // Copied out, because the pop and the pushes below overwrite that slot.
    const struct {
      std::int32_t level, x, y;
    } v{stack.back()[0], stack.back()[1], stack.back()[2]};
    stack.pop_back();
    const auto level = static_cast<std::size_t>(v.level);
    const std::int32_t w = grid.widths[level];
    const std::size_t node = static_cast<std::size_t>(v.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(v.x);
    const std::array<float, 4>& s = grid.levels[level][node];
    // Must come before the containing test, whose slack would bring a radius of -1 back to about
    // 0.
    if (s[3] < 0.0f) continue;
    ++grid.tested;
    if (!sphere_may_hold_visible(s[0], s[1], s[2], s[3], view_w, view_h)) continue;
    if (v.level == 0) {
      for (std::uint32_t k = grid.cell_starts[node]; k < grid.cell_starts[node + 1]; ++k) exact(grid.ids[k]);
      continue;
    }
    const std::int32_t bw = grid.widths[level - 1];
    const std::int32_t bh = grid.heights[level - 1];
    // Pushed last to first, so children are popped in row order; the limits match those used when
    // the level was built.
    for (std::int32_t y = std::min((v.y + 1) * kFan, bh) - 1; y >= v.y * kFan; --y) {
      for (std::int32_t x = std::min((v.x + 1) * kFan, bw) - 1; x >= v.x * kFan; --x) {
        stack.push_back({v.level - 1, x, y});
      }
    }
  }
  // A NaN centre fails every comparison in the exact test and is therefore kept.
  for (std::size_t k = grid.loose_start; k < grid.ids.size(); ++k) exact(grid.ids[k]);
  std::sort(out.begin(), out.end());
  if (depths == nullptr) return;
  // Depths are worked out after the sort, since values gathered during the walk would no longer
  // line up with the indices.
  for (const std::uint32_t i : out) {
    const std::array<float, 4>& s = all[i];
    float depth = 0.0f;
    sphere_visible(s[0], s[1], s[2], s[3], view_w, view_h, &depth);
    depths->push_back(depth);
  }
}

}  // namespace map3d
