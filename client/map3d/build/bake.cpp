// Merges every instance of a baked mesh group into chunks of 512 map pixels,
// one per square its instances stand in, so a chunk is drawn with one call
// and culled by one sphere. Runs once per group while the map is read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "client/map3d/build/builders.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr float kChunkPixels = 512.0f;
constexpr float kEmptyMin = 1e30f;
constexpr float kEmptyMax = -1e30f;
constexpr float kMinNormalLength = 1e-12f;

// The square an origin stands in. A file's matrix may hold anything, and a
// float outside the int range (or NaN) must not reach the conversion.
std::int32_t chunk_of(float pixels) {
  const double square = std::floor(static_cast<double>(pixels) / kChunkPixels);
  if (!(square == square)) return 0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(square, lo, hi));
}

baked_chunk chunk_with_header(const mesh_group_header& header) {
  baked_chunk chunk;
  chunk.kind = header.mode;
  chunk.param = header.param;
  chunk.texture = header.texture;
  chunk.colour = header.colour;
  chunk.has_texture = (header.flags & 1u) != 0;
  chunk.use_vertex_colour = (header.flags & 2u) != 0;
  chunk.casts_shadow = (header.flags & 4u) != 0;
  chunk.receives_light = (header.flags & 8u) != 0;
  chunk.in_base_pass = (header.flags & 16u) != 0;
  return chunk;
}

// The cofactor matrix of the upper-left 3 x 3: normals stay perpendicular
// to their surface under any scale or mirror, and are normalised after.
struct cofactor {
  float m[9];  // column-major
  explicit cofactor(const float* a) {
    const float c0[3] = {a[0], a[1], a[2]};
    const float c1[3] = {a[4], a[5], a[6]};
    const float c2[3] = {a[8], a[9], a[10]};
    cross(c1, c2, m);
    cross(c2, c0, m + 3);
    cross(c0, c1, m + 6);
  }
  static void cross(const float* u, const float* v, float* out) {
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
  }
};

}  // namespace

float baked_chunk::update_bounds() {
  float lo[3] = {kEmptyMin, kEmptyMin, kEmptyMin};
  float hi[3] = {kEmptyMax, kEmptyMax, kEmptyMax};
  const std::size_t vertices = positions.size() / 3;
  for (std::size_t v = 0; v < vertices; ++v) {
    for (int a = 0; a < 3; ++a) {
      const float p = positions[3 * v + a];
      lo[a] = std::min(lo[a], p);
      hi[a] = std::max(hi[a], p);
    }
  }
  if (vertices == 0) {
    // Never culled: nothing tells where it is.
    centre_x = centre_y = centre_z = 0.0f;
    radius = std::numeric_limits<float>::infinity();
    return radius;
  }
  centre_x = 0.5f * (lo[0] + hi[0]);
  centre_y = 0.5f * (lo[1] + hi[1]);
  centre_z = 0.5f * (lo[2] + hi[2]);
  radius = 0.5f * std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                            (hi[2] - lo[2]) * (hi[2] - lo[2]));
  return radius;
}

void bake_mesh_instances(scene_t& scene, const mesh_group_header& header, const std::vector<float>& positions,
                         const std::vector<float>& normals, const std::vector<float>& texcoords,
                         const std::vector<float>& colours, const std::vector<std::uint32_t>& indices,
                         const std::vector<float>& matrices, const std::vector<float>& instance_colours) {
  const std::size_t vertex_count = positions.size() / 3;
  const std::size_t instance_count = matrices.size() / 16;
  // The reader hands matching arrays; anyone else gets nothing baked
  // rather than a read past an array.
  if (normals.size() != 3 * vertex_count || texcoords.size() != 2 * vertex_count) return;
  if (std::any_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i >= vertex_count; })) return;
  const bool vertex_colours = colours.size() == 3 * vertex_count && !colours.empty();
  const bool tints = instance_colours.size() == 3 * instance_count && !instance_colours.empty();
  const float k = 1.0f / scene.scale;

  // Counted first, so each chunk's arrays are sized once.
  std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> per_key;
  std::vector<std::pair<std::int32_t, std::int32_t>> keys(instance_count);
  for (std::size_t n = 0; n < instance_count; ++n) {
    const float* m = &matrices[16 * n];
    keys[n] = {chunk_of(m[12] * k), chunk_of(m[14] * k)};
    ++per_key[keys[n]];
  }
  std::map<std::pair<std::int32_t, std::int32_t>, baked_chunk> chunks;
  for (const auto& [key, count] : per_key) {
    baked_chunk chunk = chunk_with_header(header);
    const std::size_t total = count * vertex_count;
    chunk.positions.reserve(3 * total);
    chunk.normals.reserve(3 * total);
    chunk.texcoords.reserve(2 * total);
    if (chunk.use_vertex_colour) chunk.colours.reserve(3 * total);
    chunk.indices.reserve(count * indices.size());
    chunks.emplace(key, std::move(chunk));
  }

  for (std::size_t n = 0; n < instance_count; ++n) {
    const float* m = &matrices[16 * n];
    baked_chunk& chunk = chunks.find(keys[n])->second;
    const auto base = static_cast<std::uint32_t>(chunk.positions.size() / 3);
    const cofactor c(m);
    for (std::size_t v = 0; v < vertex_count; ++v) {
      const float x = positions[3 * v];
      const float y = positions[3 * v + 1];
      const float z = positions[3 * v + 2];
      const float px = m[0] * x + m[4] * y + m[8] * z + m[12];
      const float py = m[1] * x + m[5] * y + m[9] * z + m[13];
      const float pz = m[2] * x + m[6] * y + m[10] * z + m[14];
      chunk.positions.insert(chunk.positions.end(), {px * k, pz * k, py * k});
      const float a = normals[3 * v];
      const float b = normals[3 * v + 1];
      const float d = normals[3 * v + 2];
      float nx = c.m[0] * a + c.m[3] * b + c.m[6] * d;
      float ny = c.m[1] * a + c.m[4] * b + c.m[7] * d;
      float nz = c.m[2] * a + c.m[5] * b + c.m[8] * d;
      const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
      if (length > kMinNormalLength) {
        nx /= length;
        ny /= length;
        nz /= length;
      }
      chunk.normals.insert(chunk.normals.end(), {nx, nz, ny});
      chunk.texcoords.insert(chunk.texcoords.end(), {texcoords[2 * v], texcoords[2 * v + 1]});
      if (chunk.use_vertex_colour) {
        float rgb[3] = {1.0f, 1.0f, 1.0f};
        if (vertex_colours) {
          for (int i = 0; i < 3; ++i) rgb[i] = colours[3 * v + i];
        }
        if (tints) {
          for (int i = 0; i < 3; ++i) rgb[i] *= instance_colours[3 * n + i];
        }
        chunk.colours.insert(chunk.colours.end(), {rgb[0], rgb[1], rgb[2]});
      }
    }
    for (const std::uint32_t i : indices) chunk.indices.push_back(base + i);
  }

  for (auto& [key, chunk] : chunks) {
    chunk.update_bounds();
    scene.baked_chunks.push_back(std::move(chunk));
  }
}

}  // namespace map3d
