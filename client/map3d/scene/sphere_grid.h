// A coarse plan grid over a list of bounding spheres (the relief's chunks,
// the baked chunks), so the per-frame view test looks at the cells in view
// and their members instead of every sphere: each level holds a sphere
// around 4 x 4 of the level below, the walk goes down only where one may
// show. Built on first use; a list at another address or of another length
// builds it again, and code that moves the spheres in place clears `built`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace map3d {

struct sphere_grid {
  bool built = false;
  const void* source = nullptr;
  std::size_t source_count = 0;
  // The list's spheres as built: x, y, z, radius in map pixels, z up.
  std::vector<std::array<float, 4>> spheres;
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  float cell = 0.0f;  // map pixels a side at level 0
  // Per level (0 the cells), its size and a sphere per node: x, y, z and a
  // radius below 0 when the node holds nothing.
  std::vector<std::int32_t> widths;
  std::vector<std::int32_t> heights;
  std::vector<std::vector<std::array<float, 4>>> levels;
  // The spheres by the cell of their centre, each cell's in index order;
  // past `loose_start` those without a finite sphere, tested every time.
  std::vector<std::uint32_t> cell_starts;
  std::vector<std::uint32_t> ids;
  std::size_t loose_start = 0;
  // The walk's nodes still to visit (level, x, y), kept between frames.
  std::vector<std::array<std::int32_t, 3>> walk;
  // Nodes and spheres tested by the walks since the build, for the tests
  // and the benchmarks.
  std::uint64_t tested = 0;
};

// Builds the levels over `grid.spheres`, for the list at `source`.
void build_sphere_grid(sphere_grid& grid, const void* source);

// The spheres `sphere_visible` keeps for a view_w x view_h view, in index
// order, with their depths along the view direction when `depths` is given:
// the same as testing every sphere, found through the nodes in view.
void spheres_in_view(sphere_grid& grid, float view_w, float view_h, std::vector<std::uint32_t>& out,
                     std::vector<float>* depths = nullptr);

// Builds the grid again for a list of records with centre_x, centre_y,
// centre_z and radius unless it was built for this one.
template <class Record>
void refresh_sphere_grid(sphere_grid& grid, const std::vector<Record>& records) {
  if (grid.built && grid.source == records.data() && grid.source_count == records.size()) return;
  grid.spheres.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    grid.spheres[i] = {r.centre_x, r.centre_y, r.centre_z, r.radius};
  }
  build_sphere_grid(grid, records.data());
  grid.source_count = records.size();
}

}  // namespace map3d
