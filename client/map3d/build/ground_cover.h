// Which ground chunks lie wholly under the splat mesh, so the terrain pass
// can skip them: the splat triangles binned by the chunk cell of their
// centroid, and a top-height raster per chunk at a third of the vertex
// spacing. Conservative: a chunk is marked only when every sample agrees.
#pragma once

#include <cstdint>
#include <vector>

#include "client/map3d/build/worker_pools.h"

namespace map3d {

struct scene_t;
struct instance_t;
struct ground_vertex;

// The samples one chunk's test may use; a larger box counts as not covered.
inline constexpr std::uint64_t kMaxCoverSamples = 4000000;
// What a sample holds before any splat triangle reaches it.
inline constexpr float kNoTop = -1e30f;

struct floor_triangle_grid {
  std::vector<float> triangles;  // 9 per triangle: x0 x1 x2, y0 y1 y2, h0 h1 h2
  std::vector<std::uint32_t> cell_starts;  // width * height + 1
  std::vector<std::uint32_t> triangle_ids;
  std::int32_t width = 0;
  std::int32_t height = 0;
  float epsilon = 0.0f;
  // Bins the instance's splat mesh; true when a triangle was kept. False
  // (and no test) when an index names no vertex.
  bool build(const scene_t& scene, const instance_t& instance);
};

// The origin and spacing of a job's top grid.
struct top_grid_frame {
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  float spacing = 0.0f;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
};

// Raises the top grid to the triangle's height where it covers a sample.
void raster_triangle_top(const float* triangle, const top_grid_frame& frame, std::vector<float>& top);
// Whether the triangle lies, with `epsilon` to spare, below the top at every
// sample it covers.
bool triangle_under_top(const float* triangle, const top_grid_frame& frame, const std::vector<float>& top,
                        float epsilon);

bool chunk_is_covered(const floor_triangle_grid& grid, const cover_job& job, const std::vector<ground_vertex>& vertices,
                      const std::vector<std::uint32_t>& indices, float vertex_spacing, std::vector<float>& scratch);

// The test over the collected jobs, run by the ground build: sets the
// chunks' flags and the scene's cover record when the splat mesh bins.
void test_ground_cover(scene_t& scene, const instance_t& splat, const std::vector<cover_job>& jobs);

}  // namespace map3d
