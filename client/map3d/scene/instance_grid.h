// Coarse plan grids over a scene's model instances, so that the per-frame
// culling and the sight-line queries look at the instances near the view
// or the line instead of walking all of them. Built on first use from the
// instance list; `built` cleared makes the next use build them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace map3d {

struct instance_t;

// Instances binned by cell, each list in index order.
struct instance_bins {
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  std::int32_t width = 0;  // cells
  std::int32_t height = 0;
  std::vector<std::uint32_t> cell_starts;  // width * height + 1 prefix sums
  std::vector<std::uint32_t> ids;
};

// Cells of the grids (map pixels, larger on a very wide map) and cells of a
// block a side.
constexpr float kInstanceCell = 256.0f;
constexpr std::int32_t kInstanceBlock = 8;

struct instance_grid {
  bool built = false;
  // The list it was built from: another list (or a resized one) builds it
  // again. Code that moves instances in place clears `built`.
  const instance_t* source = nullptr;
  std::size_t source_count = 0;
  // Every instance by the cell of its centre, with the largest radius of
  // each cell and of each block of cells, for the view's sphere test.
  instance_bins centres;
  std::vector<float> cell_radius;
  std::int32_t blocks_x = 0;
  std::int32_t blocks_y = 0;
  std::vector<float> block_radius;
  // The instances that hide sprites (kinds 0 and 1) by every cell their
  // plan box touches, for the sight lines.
  instance_bins standing;
  float cell = kInstanceCell;
  // Past these positions the id lists hold the instances without a finite
  // sphere or box, which are tested every time.
  std::size_t loose_start = 0;
  std::size_t standing_loose_start = 0;
  // Instances looked at by sight-line queries since the grid was built; a
  // query near a few instances adds only those.
  std::uint64_t examined = 0;
  // Per instance, the query that last listed it.
  std::vector<std::uint32_t> stamps;
  std::uint32_t stamp = 0;
  // The last view's list and what it was found for (the camera record and
  // the view size, byte for byte), so the passes of a frame share it.
  std::vector<std::uint32_t> in_view;
  std::vector<unsigned char> view_key;
  // Views whose list was found by walking the cells, for the tests.
  std::uint64_t views_found = 0;
};

void build_instance_grid(instance_grid& grid, const std::vector<instance_t>& instances);

// The instances whose sphere at the ground (centre x, y, 0 and their radius)
// passes the view's sphere test for a view_w x view_h view, in index order:
// the same list as testing every instance, found through the cells in view.
void instances_in_view(instance_grid& grid, const std::vector<instance_t>& instances, float view_w, float view_h,
                       std::vector<std::uint32_t>& out);

// The same list, found once for a camera and view size and shared by every
// pass that asks again before either changes.
const std::vector<std::uint32_t>& view_instances(instance_grid& grid, const std::vector<instance_t>& instances,
                                                 float view_w, float view_h);

// The kind-0 and kind-1 instances whose plan box may meet the plan segment
// (x0, y0) - (x1, y1), each once, in no set order.
void standing_instances_near(instance_grid& grid, const std::vector<instance_t>& instances, float x0, float y0,
                             float x1, float y1, std::vector<std::uint32_t>& out);

}  // namespace map3d
