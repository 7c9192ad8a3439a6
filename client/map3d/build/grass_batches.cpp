// Grass items expanded on the loading thread into one batch per grass
// texture, each block's blades one contiguous index range so the grass pass
// culls and draws whole blocks.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/heightfield.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Blocks are eight 32-pixel tiles on a side, aligned with the tile edges,
// which lie 16 pixels before the tile centres.
constexpr float kBlockPixels = 256.0f;
constexpr float kTileHalf = 16.0f;
constexpr float kBlockCentre = 112.0f;
constexpr float kBlockRadius = 192.0f;
// Blades stand a little into the ground so no gap shows on slopes.
constexpr float kSinkMetres = 0.02f;
constexpr float kBoxStart = 1e9f;

struct kept_item_t {
  std::uint32_t item = 0;
  std::uint32_t texture = 0;
  std::int32_t by = 0;
  std::int32_t bx = 0;
};

// Ordered as the blocks are walked for each texture: row by row, then the
// items of one block in their file order.
bool before(const kept_item_t& a, const kept_item_t& b) {
  if (a.texture != b.texture) return a.texture < b.texture;
  if (a.by != b.by) return a.by < b.by;
  if (a.bx != b.bx) return a.bx < b.bx;
  return a.item < b.item;
}

// A position's block along one axis, clamped into 0..count - 1.
std::int32_t block_of(float v, std::int32_t count) { return clamped_cell((v + kTileHalf) / kBlockPixels, count); }

std::size_t vertex_count(const grass_mesh_t& mesh) {
  return std::min(mesh.positions.size() / 3, mesh.texcoords.size() / 2);
}

// The item's variant when it names one whose mesh and texture exist.
const grass_variant_t* variant_of(const grass_t& g, std::size_t item) {
  const std::uint8_t v = g.item_bytes[item * 6];
  if (v >= g.variants.size()) return nullptr;
  const grass_variant_t& variant = g.variants[v];
  if (variant.mesh >= g.meshes.size() || variant.texture >= g.texture_files.size()) return nullptr;
  return &variant;
}

// The relief under each kept item, in metres, in the walk order: read a
// chunk of items at a time, so the reads' waits for memory overlap.
std::vector<float> ground_under(const scene_t& scene, const grass_t& g, const std::vector<kept_item_t>& kept) {
  constexpr std::size_t kChunk = 256;
  std::vector<float> ground(kept.size());
  float xy[2 * kChunk];
  for (std::size_t first = 0; first < kept.size(); first += kChunk) {
    const std::size_t n = std::min(kChunk, kept.size() - first);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t item = kept[first + k].item;
      xy[2 * k] = scene.scale * g.item_positions[item * 2];
      xy[2 * k + 1] = scene.scale * g.item_positions[item * 2 + 1];
    }
    heightfield_heights(scene, xy, n, ground.data() + first);
  }
  return ground;
}

// `ground` is the relief under the item in metres.
void write_item(const scene_t& scene, const grass_t& g, std::size_t item, const grass_variant_t& variant,
                float ground, grass_batch_t& batch, std::size_t& vertex_at, std::size_t& index_at) {
  const grass_mesh_t& mesh = g.meshes[variant.mesh];
  const std::uint8_t* bytes = &g.item_bytes[item * 6];
  const float x = g.item_positions[item * 2];
  const float y = g.item_positions[item * 2 + 1];
  const float theta = static_cast<float>(bytes[1]) * 6.2831853f / 256.0f;
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const float f =
      (variant.min_size + (variant.max_size - variant.min_size) * static_cast<float>(bytes[2]) / 255.0f) / scene.scale;
  const float z0 = (ground - kSinkMetres) / scene.scale;
  const auto base_index = static_cast<std::uint32_t>(vertex_at);
  const float blade = mesh.blade_height;
  const std::size_t vertices = vertex_count(mesh);
  for (std::size_t k = 0; k < vertices; ++k) {
    const float px = mesh.positions[k * 3];
    const float py = mesh.positions[k * 3 + 1];
    const float pz = mesh.positions[k * 3 + 2];
    grass_vertex_t& out = batch.vertices[vertex_at++];
    out.x = (pz * s + px * c) * f + x;
    out.y = (pz * c - px * s) * f + y;
    out.z = py * f + z0;
    out.base_x = x;
    out.base_y = y;
    out.base_z = z0;
    out.u = mesh.texcoords[k * 2];
    out.v = mesh.texcoords[k * 2 + 1];
    out.hk = blade > 0.0f ? py / blade : 0.0f;
    out.wh = blade * f;
    out.colour = {bytes[3], bytes[4], bytes[5], 255};
  }
  for (std::uint32_t i : mesh.indices) batch.indices[index_at++] = i + base_index;
}

grass_chunk_t draw_record(const scene_t& scene, const grass_batch_t& batch, std::int32_t bx, std::int32_t by,
                          std::size_t first_vertex, std::size_t end_vertex, std::size_t first_index,
                          std::size_t end_index) {
  grass_chunk_t chunk;
  chunk.first_index_byte = 4 * static_cast<std::uint64_t>(first_index);
  chunk.index_count = static_cast<std::int32_t>(end_index - first_index);
  chunk.centre_x = kBlockPixels * static_cast<float>(bx) + kBlockCentre;
  chunk.centre_y = kBlockPixels * static_cast<float>(by) + kBlockCentre;
  chunk.radius = 2.0f / scene.scale + kBlockRadius;
  chunk.min_x = kBoxStart;
  chunk.min_y = kBoxStart;
  chunk.max_x = -kBoxStart;
  chunk.max_y = -kBoxStart;
  double z_sum = 0.0;
  for (std::size_t k = first_vertex; k < end_vertex; ++k) {
    const grass_vertex_t& v = batch.vertices[k];
    z_sum += v.z;
    chunk.min_x = std::min(chunk.min_x, v.x);
    chunk.min_y = std::min(chunk.min_y, v.y);
    chunk.max_x = std::max(chunk.max_x, v.x);
    chunk.max_y = std::max(chunk.max_y, v.y);
  }
  if (end_vertex > first_vertex) chunk.centre_z = static_cast<float>(z_sum / static_cast<double>(end_vertex - first_vertex));
  return chunk;
}

}  // namespace

bool build_grass_batches(scene_t& scene) {
  grass_t& g = scene.grass;
  if (!g.present || !(scene.scale > 0.0f) || scene.grid_width <= 0 || scene.grid_height <= 0) return true;
  const std::size_t items = std::min(g.item_positions.size() / 2, g.item_bytes.size() / 6);

  // Every kept item repeats its whole mesh, so a small file could ask for
  // terabytes: the sum is checked before anything is sized from it.
  std::uint64_t expanded = 0;
  std::size_t kept_count = 0;
  for (std::size_t i = 0; i < items; ++i) {
    const grass_variant_t* variant = variant_of(g, i);
    if (variant == nullptr) continue;
    const grass_mesh_t& mesh = g.meshes[variant->mesh];
    expanded += static_cast<std::uint64_t>(vertex_count(mesh)) * sizeof(grass_vertex_t) +
                static_cast<std::uint64_t>(mesh.indices.size()) * sizeof(std::uint32_t);
    if (expanded > kMaxExpandedBytes) {
      scene.grass = grass_t{};
      return false;
    }
    ++kept_count;
  }

  // Counters only for the (texture, block) pairs that hold items: a table of
  // every pair of a large map would cost far more than its grass.
  const std::int32_t bx_count = static_cast<std::int32_t>((static_cast<std::int64_t>(scene.grid_width) + 7) / 8);
  const std::int32_t by_count = static_cast<std::int32_t>((static_cast<std::int64_t>(scene.grid_height) + 7) / 8);
  std::vector<kept_item_t> kept;
  kept.reserve(kept_count);
  for (std::size_t i = 0; i < items; ++i) {
    const grass_variant_t* variant = variant_of(g, i);
    if (variant == nullptr) continue;
    kept.push_back({static_cast<std::uint32_t>(i), variant->texture, block_of(g.item_positions[i * 2 + 1], by_count),
                    block_of(g.item_positions[i * 2], bx_count)});
  }
  std::sort(kept.begin(), kept.end(), before);

  const std::size_t textures = g.texture_files.size();
  g.batches.resize(textures);
  std::vector<std::size_t> vertex_totals(textures, 0);
  std::vector<std::size_t> index_totals(textures, 0);
  for (const kept_item_t& k : kept) {
    const grass_mesh_t& mesh = g.meshes[g.variants[g.item_bytes[k.item * 6]].mesh];
    vertex_totals[k.texture] += vertex_count(mesh);
    index_totals[k.texture] += mesh.indices.size();
  }
  for (std::size_t t = 0; t < textures; ++t) {
    g.batches[t].vertices.resize(vertex_totals[t]);
    g.batches[t].indices.resize(index_totals[t]);
  }

  // Filled texture by texture, block by block, in the walk order above.
  const std::vector<float> ground = ground_under(scene, g, kept);
  std::size_t at = 0;
  while (at < kept.size()) {
    const std::uint32_t texture = kept[at].texture;
    grass_batch_t& batch = g.batches[texture];
    std::size_t vertex_at = 0;
    std::size_t index_at = 0;
    while (at < kept.size() && kept[at].texture == texture) {
      const std::int32_t bx = kept[at].bx;
      const std::int32_t by = kept[at].by;
      const std::size_t first_vertex = vertex_at;
      const std::size_t first_index = index_at;
      for (; at < kept.size() && kept[at].texture == texture && kept[at].bx == bx && kept[at].by == by; ++at) {
        const std::uint32_t item = kept[at].item;
        write_item(scene, g, item, g.variants[g.item_bytes[item * 6]], ground[at], batch, vertex_at, index_at);
      }
      if (index_at > first_index) {
        batch.chunks.push_back(draw_record(scene, batch, bx, by, first_vertex, vertex_at, first_index, index_at));
      }
    }
  }

  std::vector<float>().swap(g.item_positions);
  std::vector<std::uint8_t>().swap(g.item_bytes);
  std::vector<grass_mesh_t>().swap(g.meshes);
  g.present = std::any_of(g.batches.begin(), g.batches.end(), [](const grass_batch_t& b) { return !b.chunks.empty(); });
  return true;
}

}  // namespace map3d
