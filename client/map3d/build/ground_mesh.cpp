// The relief ground as one mesh: tiles merged along their shared edges,
// area-weighted normals, one contiguous index range per 8 x 8-tile block,
// and the cover test for the blocks under the splat ground.
#include "client/map3d/build/ground_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "client/map3d/build/builders.h"
#include "client/map3d/build/ground_cover.h"
#include "client/map3d/build/heightfield.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// A dense table costs 4 bytes a lattice point even where no tile lies.
constexpr std::uint64_t kMaxDenseLattice = 16000000;

// The tile slots cost 4 bytes a grid tile, so they are kept only while the
// grid is not much larger than its relief.
constexpr std::uint64_t kSlotsPerTile = 16;
constexpr std::uint64_t kFreeSlots = 4096;

// Sample keys to vertex numbers: a flat table when the lattice is small and
// every tile is inside it, else a hash map sized for the samples.
class vertex_lookup {
 public:
  vertex_lookup(bool dense, std::uint64_t points, std::size_t samples) : dense_(dense) {
    if (dense_) {
      table_.assign(static_cast<std::size_t>(points), -1);
    } else {
      map_.max_load_factor(1.0f);
      map_.reserve(samples);
    }
  }
  // The vertex of `key`, made as `next` when absent; whether it was made.
  bool find_or_add(std::uint64_t key, std::uint32_t next, std::uint32_t& vertex) {
    if (dense_) {
      std::int32_t& slot = table_[static_cast<std::size_t>(key)];
      if (slot >= 0) {
        vertex = static_cast<std::uint32_t>(slot);
        return false;
      }
      slot = static_cast<std::int32_t>(next);
      vertex = next;
      return true;
    }
    const auto [it, added] = map_.try_emplace(key, next);
    vertex = it->second;
    return added;
  }

 // The dense table's entries, lattice row after row (null for the map).
  const std::uint32_t* table() const {
    return dense_ ? reinterpret_cast<const std::uint32_t*>(table_.data()) : nullptr;
  }

 private:
  bool dense_;
  std::vector<std::int32_t> table_;
  std::unordered_map<std::uint64_t, std::uint32_t> map_;
};

struct vec3 {
  float x, y, z;
};

vec3 sub(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec3 cross(vec3 a, vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Each byte over 255, as the samples' heights and pairs divide it: the
// same quotients, looked up instead of divided a few million times a build.
const std::array<float, 256>& byte_fractions() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = static_cast<float>(b) / 255.0f;
    return t;
  }();
  return table;
}

// A relief sample's height in metres: the three channels and the mountain
// byte, summed in the order the heights are read elsewhere.
float sample_metres(const ground_t& g, const float* fraction, std::size_t s) {
  const auto byte = [&](std::size_t i) { return i < g.relief_weights.size() ? g.relief_weights[i] : std::uint8_t{0}; };
  const std::uint8_t mt = s < g.mountain_heights.size() ? g.mountain_heights[s] : std::uint8_t{0};
  float h = fraction[byte(3 * s + 1)] * g.relief_gain[1] + fraction[byte(3 * s)] * g.relief_gain[0] +
            fraction[byte(3 * s + 2)] * g.relief_gain[2] + fraction[mt] * g.mountain_gain;
  return abyss_adjusted(g, h);
}

void clear_outputs(ground_t& g) {
  g.ground_tile_index.clear();
  std::vector<std::int32_t>().swap(g.ground_tile_slots);
  g.relief_cells = relief_cells_t{};
  std::vector<ground_vertex>().swap(g.ground_mesh.vertices);
  std::vector<std::uint32_t>().swap(g.ground_mesh.indices);
  std::vector<ground_chunk>().swap(g.ground_chunks);
  g.chunk_grid = sphere_grid{};
  g.ground_cover_valid = false;
  g.ground_covered_count = 0;
}

}  // namespace

std::uint64_t append_indices(std::vector<std::uint32_t>& indices, const std::vector<std::uint32_t>& list,
                             std::uint32_t base) {
  const std::uint64_t offset = static_cast<std::uint64_t>(indices.size()) * sizeof(std::uint32_t);
  for (std::uint32_t v : list) indices.push_back(base + v);
  return offset;
}

void build_ground_mesh(scene_t& scene) { build_ground_mesh(scene, lattice_table::fit); }

void build_ground_mesh(scene_t& scene, lattice_table table) {
  ground_t& g = scene.ground;
  clear_outputs(g);
  const std::int32_t a = g.relief_subdiv;
  if (a <= 0 || scene.grid_width <= 0) return;
  const auto W = static_cast<std::uint64_t>(scene.grid_width);
  const auto H = static_cast<std::uint64_t>(std::max(scene.grid_height, 0));
  const std::size_t tiles = g.relief_tiles.size() / 2;
  const auto side = static_cast<std::size_t>(a) + 1;
  const std::size_t per_tile = side * side;
  const std::uint64_t lattice_w = static_cast<std::uint64_t>(a) * W + 1;
  const std::uint64_t lattice_points = lattice_w * (static_cast<std::uint64_t>(a) * H + 1);
  bool inside = true;
  for (std::size_t j = 0; j < tiles && inside; ++j) {
    inside = g.relief_tiles[2 * j] < W && g.relief_tiles[2 * j + 1] < H;
  }
  const bool dense = table == lattice_table::fit && inside && lattice_points <= kMaxDenseLattice;
  vertex_lookup lookup(dense, lattice_points, tiles * per_tile);

  // Until the normals are summed each vertex holds its build-frame position
  // (x, height, y in metres) in x, y, z and its normal's sum in nx, ny, nz,
  // in that frame too; one pass at the end turns both into the mesh's.
  std::vector<ground_vertex>& vertices = g.ground_mesh.vertices;
  vertices.reserve(tiles * per_tile);
  g.ground_tile_index.reserve(tiles);
  const bool slots = inside && W * H <= kSlotsPerTile * tiles + kFreeSlots;
  if (slots) g.ground_tile_slots.assign(static_cast<std::size_t>(W * H), -1);
  // Each tile's vertex numbers, row after row; the dense table already
  // holds them in place, so only the hash map needs this copy.
  std::vector<std::uint32_t> tile_vertices(dense ? 0 : tiles * per_tile);
  const float fa = static_cast<float>(a);
  const float* fraction = byte_fractions().data();
  // A tile's sample positions along x and along y, each computed once.
  std::vector<float> across(side);
  std::vector<float> down(side);
  for (std::size_t j = 0; j < tiles; ++j) {
    const std::uint32_t tx = g.relief_tiles[2 * j];
    const std::uint32_t ty = g.relief_tiles[2 * j + 1];
    g.ground_tile_index[static_cast<std::uint32_t>(tx + ty * W)] = static_cast<std::uint32_t>(j);
    if (slots) g.ground_tile_slots[static_cast<std::size_t>(tx + ty * W)] = static_cast<std::int32_t>(j);
    for (std::size_t i = 0; i < side; ++i) {
      const std::uint64_t gx = std::uint64_t{tx} * static_cast<std::uint64_t>(a) + i;
      const std::uint64_t gy = std::uint64_t{ty} * static_cast<std::uint64_t>(a) + i;
      across[i] = (static_cast<float>(gx) * 32.0f / fa - 16.0f) * scene.scale;
      down[i] = (static_cast<float>(gy) * 32.0f / fa - 16.0f) * scene.scale;
    }
    for (std::size_t m = 0; m <= static_cast<std::size_t>(a); ++m) {
      const std::uint64_t gy = std::uint64_t{ty} * static_cast<std::uint64_t>(a) + m;
      for (std::size_t i = 0; i <= static_cast<std::size_t>(a); ++i) {
        const std::uint64_t gx = std::uint64_t{tx} * static_cast<std::uint64_t>(a) + i;
        std::uint32_t vertex = 0;
        if (lookup.find_or_add(gy * lattice_w + gx, static_cast<std::uint32_t>(vertices.size()), vertex)) {
          const std::size_t s = j * per_tile + m * side + i;
          const std::uint8_t mt = s < g.mountain_heights.size() ? g.mountain_heights[s] : std::uint8_t{0};
          const std::size_t c1 = 3 * s + 1;
          ground_vertex& out = vertices.emplace_back();
          out.x = across[i];
          out.y = sample_metres(g, fraction, s);
          out.z = down[m];
          out.wall = fraction[c1 < g.relief_weights.size() ? g.relief_weights[c1] : 0];
          out.mount = fraction[mt];
        }
        if (!dense) tile_vertices[j * per_tile + m * side + i] = vertex;
      }
    }
  }

  // Blocks in key order, x first; a block's tiles keep their list order.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order(tiles);
  for (std::size_t j = 0; j < tiles; ++j) {
    const std::uint64_t bx = g.relief_tiles[2 * j] >> 3;
    const std::uint64_t by = g.relief_tiles[2 * j + 1] >> 3;
    order[j] = {(bx << 32) | by, static_cast<std::uint32_t>(j)};
  }
  std::sort(order.begin(), order.end());

  // Every tile adds the same number of indices, so the blocks' ranges are
  // known before any triangle: each is written in place, in block order,
  // and the normals sum in that same order.
  const std::size_t per_tile_indices = static_cast<std::size_t>(a) * static_cast<std::size_t>(a) * 6;
  std::vector<std::uint32_t>& indices = g.ground_mesh.indices;
  indices.resize(per_tile_indices * tiles);
  const auto at = [&vertices](std::uint32_t v) { return vec3{vertices[v].x, vertices[v].y, vertices[v].z}; };
  const auto add_normal = [&](std::uint32_t A, std::uint32_t B, std::uint32_t C) {
    const vec3 pb = at(B);
    const vec3 n = cross(sub(at(C), pb), sub(at(A), pb));
    for (std::uint32_t v : {A, B, C}) {
      vertices[v].nx += n.x;
      vertices[v].ny += n.y;
      vertices[v].nz += n.z;
    }
  };
  // Each block's key, the end of its index range and of its tiles in `order`,
  // and the box of its vertices in the build frame.
  struct block_t {
    std::uint64_t key;
    std::size_t end;
    std::size_t tiles_end;
    vec3 lo, hi;
  };
  std::vector<block_t> blocks;
  // A tile's first vertex number and the step from one of its rows to the next.
  const auto tile_entries = [&](std::uint32_t j, std::size_t& stride) {
    if (dense) {
      const std::uint64_t gx = std::uint64_t{g.relief_tiles[2 * std::size_t{j}]} * static_cast<std::uint64_t>(a);
      const std::uint64_t gy = std::uint64_t{g.relief_tiles[2 * std::size_t{j} + 1]} * static_cast<std::uint64_t>(a);
      stride = static_cast<std::size_t>(lattice_w);
      return lookup.table() + (gy * lattice_w + gx);
    }
    stride = side;
    return static_cast<const std::uint32_t*>(tile_vertices.data() + std::size_t{j} * per_tile);
  };
  std::uint32_t* out = indices.data();
  for (std::size_t k = 0; k < order.size();) {
    const std::uint64_t key = order[k].first;
    // The block's box, over the vertices its triangles use: its tiles'
    // samples, each met once here while they are at hand. A minimum or
    // maximum does not depend on the order it meets the values.
    vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    vec3 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::lowest()};
    for (; k < order.size() && order[k].first == key; ++k) {
      std::size_t stride = side;
      const std::uint32_t* e = tile_entries(order[k].second, stride);
      for (std::size_t r = 0; r < side; ++r) {
        for (std::size_t i = 0; i < side; ++i) {
          const ground_vertex& p = vertices[e[r * stride + i]];
          lo.x = p.x < lo.x ? p.x : lo.x;
          hi.x = hi.x < p.x ? p.x : hi.x;
          lo.y = p.y < lo.y ? p.y : lo.y;
          hi.y = hi.y < p.y ? p.y : hi.y;
          lo.z = p.z < lo.z ? p.z : lo.z;
          hi.z = hi.z < p.z ? p.z : hi.z;
        }
      }
      for (std::size_t r = 0; r < static_cast<std::size_t>(a); ++r) {
        const std::uint32_t* row = e + r * stride;
        const std::uint32_t* next = row + stride;
        for (std::size_t i = 0; i < static_cast<std::size_t>(a); ++i) {
          const std::uint32_t e00 = row[i];
          const std::uint32_t e10 = next[i];
          const std::uint32_t e01 = row[i + 1];
          const std::uint32_t e11 = next[i + 1];
          out[0] = e00;
          out[1] = e10;
          out[2] = e01;
          out[3] = e01;
          out[4] = e10;
          out[5] = e11;
          out += 6;
          add_normal(e00, e10, e01);
          add_normal(e01, e10, e11);
        }
      }
    }
    blocks.push_back({key, static_cast<std::size_t>(out - indices.data()), k, lo, hi});
  }

#if defined(__SSE2__)
  // One division for the three coordinates and one for the normal's three
  // parts: each lane divides exactly as the one-value division does.
  const __m128 to_pixels = _mm_set1_ps(scene.scale);
  for (ground_vertex& vertex : vertices) {
    const float nx = vertex.nx;
    const float ny = vertex.ny;
    const float nz = vertex.nz;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    __m128 n = _mm_setr_ps(nx, nz, ny, 1.0f);
    if (length > 1e-12f) n = _mm_div_ps(n, _mm_set1_ps(length));
    alignas(16) float q[4];
    alignas(16) float m[4];
    _mm_store_ps(q, _mm_div_ps(_mm_setr_ps(vertex.x, vertex.z, vertex.y, 1.0f), to_pixels));
    _mm_store_ps(m, n);
    vertex.x = q[0];
    vertex.y = q[1];
    vertex.z = q[2];
    vertex.nx = m[0];
    vertex.ny = m[1];
    vertex.nz = m[2];
  }
#else
  for (ground_vertex& vertex : vertices) {
    const vec3 p{vertex.x, vertex.y, vertex.z};
    vertex.x = p.x / scene.scale;
    vertex.y = p.z / scene.scale;
    vertex.z = p.y / scene.scale;
    vec3 n{vertex.nx, vertex.ny, vertex.nz};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 1e-12f) n = {n.x / length, n.y / length, n.z / length};
    vertex.nx = n.x;
    vertex.ny = n.z;
    vertex.nz = n.y;
  }
#endif

  const instance_t* splat = scene.splat_instance();
  std::vector<cover_job> jobs;
  g.ground_chunks.reserve(blocks.size());
  std::size_t begin = 0;
  std::size_t tiles_begin = 0;
  // Dividing by a positive scale keeps the order of values, so the box's
  // ends in map pixels are its ends in metres divided; any other scale
  // walks the vertices again.
  const bool scaled_box = scene.scale > 0.0f;
  for (const block_t& block : blocks) {
    const std::uint64_t key = block.key;
    const std::size_t end = block.end;
    const std::size_t tiles_end = block.tiles_end;
    float lo_x = std::numeric_limits<float>::max();
    float lo_y = lo_x;
    float lo_z = lo_x;
    float hi_x = std::numeric_limits<float>::lowest();
    float hi_y = hi_x;
    float hi_z = hi_x;
    if (scaled_box) {
      lo_x = block.lo.x / scene.scale;
      lo_y = block.lo.z / scene.scale;
      lo_z = block.lo.y / scene.scale;
      hi_x = block.hi.x / scene.scale;
      hi_y = block.hi.z / scene.scale;
      hi_z = block.hi.y / scene.scale;
    } else {
      for (std::size_t k = tiles_begin; k < tiles_end; ++k) {
        std::size_t stride = side;
        const std::uint32_t* e = tile_entries(order[k].second, stride);
        for (std::size_t r = 0; r < side; ++r, e += stride) {
          for (std::size_t i = 0; i < side; ++i) {
            const ground_vertex& p = vertices[e[i]];
            lo_x = p.x < lo_x ? p.x : lo_x;
            hi_x = hi_x < p.x ? p.x : hi_x;
            lo_y = p.y < lo_y ? p.y : lo_y;
            hi_y = hi_y < p.y ? p.y : hi_y;
            lo_z = p.z < lo_z ? p.z : lo_z;
            hi_z = hi_z < p.z ? p.z : hi_z;
          }
        }
      }
    }
    tiles_begin = tiles_end;
    const float lo[3] = {lo_x, lo_y, lo_z};
    const float hi[3] = {hi_x, hi_y, hi_z};
    const std::size_t count = end - begin;
    ground_chunk chunk;
    chunk.first_index_byte = static_cast<std::uint64_t>(begin) * sizeof(std::uint32_t);
    chunk.index_count = static_cast<std::int32_t>(count);
    chunk.centre_x = (lo[0] + hi[0]) * 0.5f;
    chunk.centre_y = (lo[1] + hi[1]) * 0.5f;
    chunk.centre_z = (lo[2] + hi[2]) * 0.5f;
    const float dx = hi[0] - lo[0];
    const float dy = hi[1] - lo[1];
    const float dz = hi[2] - lo[2];
    chunk.radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    chunk.top = hi[2];
    if (splat != nullptr && begin <= std::numeric_limits<std::uint32_t>::max()) {
      cover_job job;
      job.chunk = static_cast<std::uint32_t>(g.ground_chunks.size());
      job.first_index = static_cast<std::uint32_t>(begin);
      job.index_count = static_cast<std::uint32_t>(count);
      job.key_x = static_cast<std::int32_t>(key >> 32);
      job.key_y = static_cast<std::int32_t>(key & 0xffffffffu);
      job.min_x = lo[0];
      job.min_y = lo[1];
      job.max_x = hi[0];
      job.max_y = hi[1];
      jobs.push_back(job);
    }
    g.ground_chunks.push_back(chunk);
    begin = end;
  }
  if (splat != nullptr) test_ground_cover(scene, *splat, jobs);
  build_relief_cells(scene);
}

}  // namespace map3d
