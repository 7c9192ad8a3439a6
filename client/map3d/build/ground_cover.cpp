// The ground cover test: splat triangles binned by their centroid's chunk
// cell, rasterised into a top-height grid per chunk, and every ground
// triangle of the chunk checked below that top.
#include "client/map3d/build/ground_cover.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr float kThird = 0.33333334f;
// Compared with twice a triangle's area in the map plane, the value that both walk_samples and the
// grid build compute.
constexpr float kDegenerate = 1e-6f;

// Calls visit(index, height) for every top-grid sample inside the triangle
// (x0 x1 x2, y0 y1 y2, h0 h1 h2); false when the triangle is degenerate.
template <class Visit>
bool walk_samples(const float* t, const top_grid_frame& f, Visit&& visit) {
  // Nine floats per triangle, grouped by axis instead of by corner: three x, three y, three
  // heights.
  const float x0 = t[0], x1 = t[1], x2 = t[2];
  const float y0 = t[3], y1 = t[4], y2 = t[5];
  const float d = (y0 - y2) * (x2 - x1) + (x0 - x2) * (y1 - y2);
  // Written as a negated comparison so that a NaN area is rejected too. Past this point d is safe
  // to divide by.
  if (!(std::fabs(d) >= kDegenerate)) return false;
  // Finds the samples between lo and hi on one axis, clamped to the grid. The 0.001 slack keeps
  // samples that rounding pushed just outside: with origin 0 and spacing 1, the range 2.0005 to
  // 4.5 gives samples 2 to 4. The clamping is done in double, before the conversion to integers.
  const auto span = [&](float lo, float hi, float origin, std::int32_t count, std::int32_t& first,
                        std::int32_t& last) {
    const double a = std::max(0.0, std::ceil((lo - origin) / f.spacing - 0.001));
    const double b = std::min(static_cast<double>(count) - 1.0, std::floor((hi - origin) / f.spacing + 0.001));
    if (!(a <= b)) return false;
    first = static_cast<std::int32_t>(a);
    last = static_cast<std::int32_t>(b);
    return true;
  };
  std::int32_t j0 = 0, j1 = 0, i0 = 0, i1 = 0;
  if (!span(std::min({x0, x1, x2}), std::max({x0, x1, x2}), f.origin_x, f.cols, j0, j1) ||
      !span(std::min({y0, y1, y2}), std::max({y0, y1, y2}), f.origin_y, f.rows, i0, i1)) {
    // A triangle that misses the grid or falls between samples is still not degenerate, so the
    // result is true with no visits.
    return true;
  }
  for (std::int32_t i = i0; i <= i1; ++i) {
    const float py = f.origin_y + static_cast<float>(i) * f.spacing;
    for (std::int32_t j = j0; j <= j1; ++j) {
      const float px = f.origin_x + static_cast<float>(j) * f.spacing;
      // Barycentric weights of the sample. Dividing by the signed d makes them positive inside for
      // either winding.
      const float w0 = ((y1 - y2) * (px - x2) + (x2 - x1) * (py - y2)) / d;
      const float w1 = ((y2 - y0) * (px - x2) + (x0 - x2) * (py - y2)) / d;
      const float w2 = 1.0f - w0 - w1;
      // The small tolerance lets samples on a shared edge count for both triangles, so rounding
      // leaves no gaps along seams.
      if (w0 < -0.0001f || w1 < -0.0001f || w2 < -0.0001f) continue;
      // Samples are numbered row by row. A visitor that returns false ends the walk early, which
      // is not reported as degenerate.
      if (!visit(static_cast<std::size_t>(j) + static_cast<std::size_t>(f.cols) * static_cast<std::size_t>(i),
                 w0 * t[6] + w1 * t[7] + w2 * t[8])) {
        return true;
      }
    }
  }
  return true;
}

// The point through the instance's column-major matrix.
void transform(const std::array<float, 16>& m, const float* p, float* out) {
  for (int r = 0; r < 3; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

}  // namespace

// Bins triangles with a counting sort: count per cell, turn the counts into start offsets, then
// place the ids. True only when at least one triangle landed in a cell.
bool floor_triangle_grid::build(const scene_t& scene, const instance_t& instance) {
  triangles.clear();
  cell_starts.clear();
  triangle_ids.clear();
  // One cell spans eight tiles, with two spare cells per axis: 100 tiles give 12 + 2 = 14.
  width = std::max(scene.grid_width, 0) / 8 + 2;
  height = std::max(scene.grid_height, 0) / 8 + 2;
  epsilon = 0.005f / scene.scale;
  // As an unsigned number a negative index becomes huge, so the one size test below rejects it as
  // well.
  const auto m = static_cast<std::uint32_t>(scene.splat_mesh);
  if (m >= scene.model_meshes.size()) return false;
  const model_mesh_t& mesh = scene.model_meshes[m];
  const std::size_t vertex_count = mesh.positions.size() / 3;
  std::vector<float> moved(vertex_count * 3);
  for (std::size_t v = 0; v < vertex_count; ++v) transform(instance.matrix, &mesh.positions[3 * v], &moved[3 * v]);
  const std::size_t count = mesh.indices.size() / 3;
  triangles.resize(count * 9);
  // Stays -1 for triangles that are skipped. Their nine floats keep their slot, so an id is still
  // the triangle's number in the mesh.
  std::vector<std::int64_t> cell_of(count, -1);
  cell_starts.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1, 0);
  bool kept = false;
  for (std::size_t t = 0; t < count; ++t) {
    float* out = &triangles[9 * t];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t index = mesh.indices[3 * t + static_cast<std::size_t>(k)];
      // One bad index gives up the whole grid, and the arrays are emptied so no half-filled cells
      // remain.
      if (index >= vertex_count) {
        triangles.clear();
        cell_starts.clear();
        return false;
      }
      out[k] = moved[3 * index];
      out[3 + k] = moved[3 * index + 1];
      out[6 + k] = moved[3 * index + 2];
    }
    const float area = (out[0] - out[2]) * (out[4] - out[5]) + (out[2] - out[1]) * (out[3] - out[5]);
    if (!(std::fabs(area) >= kDegenerate)) continue;
    // Shifts by half a tile and divides by 256: a centroid at x 239 falls in cell 0, one at 240 in
    // cell 1. Only the centroid counts, so a triangle reaching into the next cell adds no height
    // there.
    const float cx = std::floor(((out[0] + out[1] + out[2]) * kThird + 16.0f) * 0.00390625f);
    const float cy = std::floor(((out[3] + out[4] + out[5]) * kThird + 16.0f) * 0.00390625f);
    // Tested while still floating point, so NaN and out-of-range centroids never reach the integer
    // conversion.
    if (!(cx >= 0.0f && cy >= 0.0f && cx < static_cast<float>(width) && cy < static_cast<float>(height))) continue;
    const std::int64_t cell = static_cast<std::int64_t>(cx) + static_cast<std::int64_t>(cy) * width;
    cell_of[t] = cell;
    // Counted one slot ahead, so the running sum yields starts: counts 2, 0, 3 are held as 0, 2,
    // 0, 3 and become 0, 2, 2, 5.
    ++cell_starts[static_cast<std::size_t>(cell) + 1];
    kept = true;
  }
  for (std::size_t c = 1; c < cell_starts.size(); ++c) cell_starts[c] += cell_starts[c - 1];
  triangle_ids.resize(cell_starts.back());
  // A separate cursor per cell, since cell_starts itself must stay unchanged for lookups.
  std::vector<std::uint32_t> fill(cell_starts.begin(), cell_starts.end() - 1);
  for (std::size_t t = 0; t < count; ++t) {
    if (cell_of[t] >= 0) triangle_ids[fill[static_cast<std::size_t>(cell_of[t])]++] = static_cast<std::uint32_t>(t);
  }
  return kept;
}

void raster_triangle_top(const float* triangle, const top_grid_frame& frame, std::vector<float>& top) {
  walk_samples(triangle, frame, [&top](std::size_t i, float h) {
    top[i] = std::max(top[i], h);
    return true;
  });
}

bool triangle_under_top(const float* triangle, const top_grid_frame& frame, const std::vector<float>& top,
                        float epsilon) {
  bool under = true;
  walk_samples(triangle, frame, [&](std::size_t i, float h) {
    // Stops at the first sample that fails. With a top of 10 and an epsilon of 0.5, a height of
    // 9.5 passes and 9.6 does not. A triangle that contains no sample, or is degenerate, passes.
    under = !(h + epsilon > top[i]);
    return under;
  });
  return under;
}

bool chunk_is_covered(const floor_triangle_grid& grid, const cover_job& job, const std::vector<ground_vertex>& vertices,
                      const std::vector<std::uint32_t>& indices, float vertex_spacing, std::vector<float>& scratch) {
  top_grid_frame frame;
  frame.origin_x = job.min_x;
  frame.origin_y = job.min_y;
  frame.spacing = vertex_spacing * kThird;
  // Three samples per vertex step: a spacing of 8 over a chunk 256 wide gives 96 steps and 97
  // columns. Rounding absorbs the error of the division.
  const double cols = std::round((job.max_x - job.min_x) / frame.spacing) + 1.0;
  const double rows = std::round((job.max_y - job.min_y) / frame.spacing) + 1.0;
  // Checked in double before the counts are narrowed and the scratch grid is sized from them.
  if (job.index_count == 0 || !(cols >= 1.0) || !(rows >= 1.0) ||
      cols * rows > static_cast<double>(kMaxCoverSamples)) {
    return false;
  }
  if (job.key_x < 0 || job.key_y < 0 || job.key_x >= grid.width || job.key_y >= grid.height) return false;
  const std::size_t cell =
      static_cast<std::size_t>(job.key_x) + static_cast<std::size_t>(job.key_y) * static_cast<std::size_t>(grid.width);
  if (cell + 1 >= grid.cell_starts.size()) return false;
  frame.cols = static_cast<std::int32_t>(cols);
  frame.rows = static_cast<std::int32_t>(rows);
  // Wipes the heights of the previous job. Samples that no splat triangle reaches keep kNoTop.
  scratch.assign(static_cast<std::size_t>(frame.cols) * static_cast<std::size_t>(frame.rows), kNoTop);
  for (std::uint32_t k = grid.cell_starts[cell]; k < grid.cell_starts[cell + 1]; ++k) {
    raster_triangle_top(&grid.triangles[9 * std::size_t{grid.triangle_ids[k]}], frame, scratch);
  }
  // Summed in 64 bits so a large first index can't wrap around and pass the size test.
  const std::uint64_t end = std::uint64_t{job.first_index} + job.index_count;
  if (end > indices.size()) return false;
  float triangle[9];
  for (std::uint64_t k = job.first_index; k + 2 < end; k += 3) {
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t v = indices[static_cast<std::size_t>(k) + static_cast<std::size_t>(c)];
      if (v >= vertices.size()) return false;
      triangle[c] = vertices[v].x;
      triangle[3 + c] = vertices[v].y;
      triangle[6 + c] = vertices[v].z;
    }
    if (!triangle_under_top(triangle, frame, scratch, grid.epsilon)) return false;
  }
  return true;
}

void test_ground_cover(scene_t& scene, const instance_t& splat, const std::vector<cover_job>& jobs) {
  ground_t& g = scene.ground;
  // Reset before the early return, so a run that can't test leaves the result marked invalid with
  // a count of zero.
  g.ground_cover_valid = false;
  g.ground_covered_count = 0;
  floor_triangle_grid grid;
  // The subdivision is checked before the grid is built and before it is used as a divisor below.
  if (jobs.empty() || g.relief_subdiv <= 0 || !grid.build(scene, splat)) return;
  const float spacing = 32.0f / static_cast<float>(g.relief_subdiv);
  // Reads the shared grid and mesh and writes only to the scratch it is given, so calls need
  // separate scratch vectors if they overlap.
  const cover_test test = [&](const cover_job& job, std::vector<float>& scratch) {
    return chunk_is_covered(grid, job, g.ground_mesh.vertices, g.ground_mesh.indices, spacing, scratch);
  };
  mark_covered_chunks(jobs, g.ground_chunks, test);
  g.ground_cover_valid = true;
  // The covered flags hold only for this placement of the splat, so its matrix is kept beside
  // them.
  g.ground_cover_matrix = splat.matrix;
  g.ground_covered_count = static_cast<std::int32_t>(
      std::count_if(g.ground_chunks.begin(), g.ground_chunks.end(), [](const ground_chunk& c) { return c.covered; }));
}

}  // namespace map3d
