// Where the particle effects start on the map's buildings: every kind-0
// instance with its model's emitter points, computed once per model and map
// from the mesh (a spread over the higher tops, twelve on the wall band).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/query/emitters.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Bounds start inside out, so the first vertex sets both ends. A box that met no vertex keeps
// negative extents, which the size tests below reject.
constexpr float kEmptyMin = 1e9f;
constexpr float kEmptyMax = -1e9f;
constexpr float kLeastHeight = 0.5f;  // metres; flatter models have no points
constexpr int kTopCells = 16;
constexpr float kLeastTop = 0.12f;  // relative height of a top worth a point
constexpr float kBandLow = 0.22f;
constexpr float kBandHigh = 0.5f;
constexpr std::size_t kLeastPicks = 8;
constexpr std::size_t kMostPicks = 48;
constexpr std::array<float, 2> kSideFractions{0.06f, 0.94f};
constexpr std::array<float, 3> kSideHeights{0.25f, 0.38f, 0.5f};

// Holds the points per model index. Collected instances point into it, so a reset or a rebuild for
// another scene ends their validity.
emitter_cache g_cache;
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { g_cache = emitter_cache{}; });

struct box_t {
  float min_x = kEmptyMin, min_y = kEmptyMin, min_z = kEmptyMin;
  float max_x = kEmptyMax, max_y = kEmptyMax, max_z = kEmptyMax;
};

// Maps an offset from the box edge to one of 16 cells. With extent 8, offset 3 gives cell 6, and
// offset 8 gives 16, held at cell 15. Clamping comes before the integer conversion, so no
// oversized float is converted.
int top_cell(float offset, float extent) {
  const float q = offset / extent * static_cast<float>(kTopCells);
  if (!(q > 0.0f)) return 0;
  return std::min(static_cast<int>(std::min(q, static_cast<float>(kTopCells))), kTopCells - 1);
}

// Farthest-point choice in plan: each pick the candidate farthest from all
// picked so far, starting from the highest.
std::vector<emitter_point> spread(const std::vector<emitter_point>& candidates, std::size_t want) {
  std::vector<emitter_point> out;
  if (candidates.empty() || want == 0) return out;
  // Squared plan distance to the nearest pick so far. Starting at the maximum lets the first pick
  // set every real value.
  std::vector<float> distance(candidates.size(), std::numeric_limits<float>::max());
  std::size_t pick = 0;
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    if (candidates[i].y > candidates[pick].y) pick = i;
  }
  while (out.size() < want) {
    const emitter_point& p = candidates[pick];
    out.push_back(p);
    // Squared distances are never negative, so -1 marks a candidate as taken and keeps it from
    // being picked twice.
    distance[pick] = -1.0f;
    bool any = false;
    std::size_t next = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (distance[i] < 0.0f) continue;
      const float dx = candidates[i].x - p.x;
      const float dz = candidates[i].z - p.z;
      distance[i] = std::min(distance[i], dx * dx + dz * dz);
      if (!any || distance[i] > distance[next]) next = i;
      any = true;
    }
    // Every candidate is taken, so the result may be shorter than asked.
    if (!any) break;
    pick = next;
  }
  return out;
}

}  // namespace

emitter_cache& current_emitter_cache() { return g_cache; }

std::size_t emitter_top_count(std::size_t candidates) {
  // 5 candidates give 5, 12 give 8, 30 give 10 and 300 give 48.
  return std::min(candidates, std::clamp(candidates / 3, kLeastPicks, kMostPicks));
}

// Works in model coordinates with y up, in two passes over the vertices: cells and relative
// heights need the finished box of all parts.
std::vector<emitter_point> model_emitter_points(const scene_t& scene, const model_t& model) {
  std::vector<const std::vector<float>*> meshes;
  box_t box;
  for (const model_part_t& part : model.parts) {
    if (part.mesh >= scene.model_meshes.size()) continue;
    const std::vector<float>& p = scene.model_meshes[part.mesh].positions;
    if (p.size() < 3) continue;
    meshes.push_back(&p);
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
      // A vertex at infinity would make every fraction below meaningless.
      if (!std::isfinite(p[i]) || !std::isfinite(p[i + 1]) || !std::isfinite(p[i + 2])) continue;
      box.min_x = std::min(box.min_x, p[i]);
      box.max_x = std::max(box.max_x, p[i]);
      box.min_y = std::min(box.min_y, p[i + 1]);
      box.max_y = std::max(box.max_y, p[i + 1]);
      box.min_z = std::min(box.min_z, p[i + 2]);
      box.max_z = std::max(box.max_z, p[i + 2]);
    }
  }
  const float hy = box.max_y - box.min_y;
  const float dx = box.max_x - box.min_x;
  const float dz = box.max_z - box.min_z;
  // The negated tests also turn away a model without usable vertices. Past here the divisions by
  // height, width and depth have positive divisors.
  if (!(hy > kLeastHeight) || !(dx > 0.0f) || !(dz > 0.0f)) return {};

  std::array<emitter_point, kTopCells * kTopCells> tops{};
  std::array<bool, kTopCells * kTopCells> marked{};
  box_t band;
  for (const std::vector<float>* mesh : meshes) {
    const std::vector<float>& p = *mesh;
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
      const float x = p[i], y = p[i + 1], z = p[i + 2];
      if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
      const auto cell = static_cast<std::size_t>(top_cell(x - box.min_x, dx) * kTopCells + top_cell(z - box.min_z, dz));
      // The mark is needed because the tops start at height 0, which would otherwise beat vertices
      // at negative heights.
      if (!marked[cell] || y > tops[cell].y) tops[cell] = {x, y, z, 0};
      marked[cell] = true;
      const float relative = (y - box.min_y) / hy;
      // Only vertices count, not the faces between them: a plain box has them at relative heights
      // 0 and 1, so it gets no wall points.
      if (relative >= kBandLow && relative <= kBandHigh) {
        band.min_x = std::min(band.min_x, x);
        band.max_x = std::max(band.max_x, x);
        band.min_z = std::min(band.min_z, z);
        band.max_z = std::max(band.max_z, z);
      }
    }
  }

  std::vector<emitter_point> candidates;
  for (std::size_t cell = 0; cell < tops.size(); ++cell) {
    // For a model 10 m high, a cell's top counts from 1.2 m above the base.
    if (marked[cell] && (tops[cell].y - box.min_y) / hy >= kLeastTop) candidates.push_back(tops[cell]);
  }
  std::vector<emitter_point> out = spread(candidates, emitter_top_count(candidates.size()));

  // False for a band that met no vertex, and for one without width or depth.
  if (band.min_x < band.max_x && band.min_z < band.max_z) {
    const float bx = band.max_x - band.min_x;
    const float bz = band.max_z - band.min_z;
    for (const float u : kSideFractions) {
      for (const float w : kSideFractions) {
        for (const float s : kSideHeights) {
          // Two by two positions near the band's plan corners, at three heights each, make twelve.
          // A band from x 0 to 10 gives 0.6 and 9.4. Heights are fractions of the whole model, not
          // of the band. The last field is 1 here and 0 for tops.
          out.push_back({band.min_x + u * bx, box.min_y + s * hy, band.min_z + w * bz, 1});
        }
      }
    }
  }
  return out;
}

void collect_emitter_instances(std::vector<emitter_instance>& out) {
  out.clear();
  // A scene left resident by a map without a 3D file has no emitters here.
  if (!ground_answers()) return;
  const scene_t& scene = state();
  emitter_cache& cache = g_cache;
  // All per-model lists are resized together, before the loop below takes addresses in them, so
  // none of those pointers is left dangling by a reallocation.
  if (cache.map_name != scene.name || cache.points.size() != scene.models.size()) {
    cache.map_name = scene.name;
    cache.points.assign(scene.models.size(), {});
    cache.computed.assign(scene.models.size(), 0);
    cache.sizes.clear();
    cache.sizes.reserve(scene.models.size());
    for (const model_t& model : scene.models) cache.sizes.push_back({model.size_x, model.size_z, model.height});
  }
  for (const instance_t& instance : scene.instances) {
    if (instance.kind != 0 || instance.model >= scene.models.size()) continue;
    const std::size_t m = instance.model;
    // A separate flag, because an empty list is a valid result: a flat model would otherwise be
    // worked out again on every call.
    if (cache.computed[m] == 0) {
      cache.points[m] = model_emitter_points(scene, scene.models[m]);
      cache.computed[m] = 1;
    }
    // Entries borrow from the scene and the cache and copy nothing, so the list must be collected
    // again once either changes. Instances of one model share its points, which are still
    // untransformed and go with the instance's matrix.
    out.push_back({&scene.models[m], cache.sizes[m].data(), instance.matrix.data(), &cache.points[m]});
  }
}

}  // namespace map3d
