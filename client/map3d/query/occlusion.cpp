// Whether the 3D scene hides a point of the map from the camera's eye, for
// the 2D sprite effects: the standing objects triangle by triangle, then the
// occluder grid over the kind-2 instances or a march over the relief.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map3d/build/heightfield.h"
#include "client/map3d/map3d.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// Offsets added to the point's z, one sight line for each: a standing object at z 10 is tested at
// 18, 48 and 80, and a single blocked line is enough to hide it.
constexpr std::array<float, 3> kStandingHeights{8.0f, 38.0f, 70.0f};
constexpr std::array<float, 2> kShortHeights{4.0f, 14.0f};
// Below this much movement along an axis, the slab test compares positions instead of dividing by
// almost nothing.
constexpr float kParallel = 1e-6f;
constexpr float kSingular = 1e-12f;
// The eye's own surface and the target's are never in the way.
constexpr float kNearEnd = 0.001f;
constexpr float kFarEnd = 0.985f;
constexpr float kCell = 64.0f;
// Half a cell, so a line running along an axis samples each cell it crosses at least once.
constexpr float kWalkStep = 32.0f;
constexpr float kLookahead = 3.0f;
// Lower than any real line, so a cell without triangles is skipped by the height test alone.
constexpr float kEmptyTop = -1e30f;
// The relief: targets this close to the eye in plan are never hidden, and
// the march stops this short of the target.
constexpr float kReliefNear = 24.0f;
constexpr float kMarchStep = 4.0f;
// Walks that no map needs (a map is at most 752 tiles a side): a far or
// absurd point costs a bounded time, and a step below a float's resolution
// cannot stall the march.
constexpr std::uint32_t kMaxWalkSteps = 1u << 16;
constexpr std::uint32_t kMaxMarchSteps = 1u << 16;
// A crafted map could place a big mesh on countless instances, or spread a
// triangle over countless cells: the grid stays below these.
constexpr std::size_t kMaxGridFloats = std::size_t{64} << 20;  // 256 MiB of corners
constexpr std::size_t kMaxGridIds = std::size_t{32} << 20;
constexpr std::int32_t kMaxGridSide = 1024;  // cells; a whole map needs 376

point3 sub(const point3& a, const point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const point3& a, const point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
point3 cross(const point3& a, const point3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The segment's part inside the box, as the running interval from [0, 1].
bool segment_meets_box(const point3& from, const point3& to, const instance_t& instance) {
  // Each axis narrows the interval to the part between its two planes. Entering x at 0.2 and
  // leaving at 0.6, then entering y at 0.7, gives tmin 0.7 over tmax 0.6: no overlap, no hit.
  float tmin = 0.0f;
  float tmax = 1.0f;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const float e = from[axis];
    const float d = to[axis] - e;
    const float lo = instance.bounds_min[axis];
    const float hi = instance.bounds_max[axis];
    // The line doesn't move along this axis, so it is either outside for its whole length or not
    // limited by this axis at all.
    if (std::fabs(d) < kParallel) {
      if (e < lo || e > hi) return false;
      continue;
    }
    float t0 = (lo - e) / d;
    float t1 = (hi - e) / d;
    // A line running toward negative coordinates meets the high plane first; the swap keeps t0 the
    // entry and t1 the exit.
    if (t0 > t1) std::swap(t0, t1);
    tmin = std::max(tmin, t0);
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  return true;
}

// The inverse of the matrix's upper-left 3 x 3 (column-major), row-major
// out; false when it has none to speak of.
bool invert_linear(const std::array<float, 16>& m, std::array<float, 9>& inv) {
  // a(r, c) of the 3 x 3.
  const auto a = [&m](int r, int c) { return m[static_cast<std::size_t>(c * 4 + r)]; };
  // The first row's cofactors serve twice: for the determinant and as the first column of the
  // inverse.
  const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  // Written as a negated comparison so that a NaN determinant is refused as well.
  if (!(std::fabs(det) >= kSingular)) return false;
  const float k = 1.0f / det;
  inv = {c00 * k,
         (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * k,
         (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * k,
         c01 * k,
         (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * k,
         (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * k,
         c02 * k,
         (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * k,
         (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * k};
  return true;
}

point3 linear(const std::array<float, 9>& inv, const point3& v) {
  return {inv[0] * v[0] + inv[1] * v[1] + inv[2] * v[2], inv[3] * v[0] + inv[4] * v[1] + inv[5] * v[2],
          inv[6] * v[0] + inv[7] * v[1] + inv[8] * v[2]};
}

point3 vertex(const std::vector<float>& positions, std::uint32_t index) {
  const std::size_t i = static_cast<std::size_t>(index) * 3;
  return {positions[i], positions[i + 1], positions[i + 2]};
}

// The model's triangles (its lightmapped meshes aside) against the segment
// in model space.
bool model_hits(const scene_t& scene, const model_t& model, const point3& origin, const point3& direction) {
  // The origin and direction must already be in this model's space. A part naming a missing mesh,
  // or a triangle naming a missing vertex, is passed over and the rest still count.
  for (const model_part_t& part : model.parts) {
    if (part.mesh >= scene.model_meshes.size()) continue;
    const model_mesh_t& mesh = scene.model_meshes[part.mesh];
    if (mesh.lightmap_flag) continue;
    const std::size_t vertices = mesh.positions.size() / 3;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const std::uint32_t ia = mesh.indices[i];
      const std::uint32_t ib = mesh.indices[i + 1];
      const std::uint32_t ic = mesh.indices[i + 2];
      if (ia >= vertices || ib >= vertices || ic >= vertices) continue;
      if (segment_hits_triangle(origin, direction, vertex(mesh.positions, ia), vertex(mesh.positions, ib),
                                vertex(mesh.positions, ic))) {
        return true;
      }
    }
  }
  return false;
}

std::vector<std::uint32_t>& near_list() {
  static std::vector<std::uint32_t> list;
  return list;
}

// Only the standing instances whose cells the sight line's plan crosses
// are tested: the rest cannot meet it.
bool instances_hide(scene_t& scene, const point3& eye, float x, float y, float z, const float* heights,
                    std::size_t count) {
  // The list is shared between calls to reuse its storage, so nothing called inside the loop below
  // may refill it.
  std::vector<std::uint32_t>& near = near_list();
  standing_instances_near(scene.instance_grid, scene.instances, eye[0], eye[1], x, y, near);
  for (const std::uint32_t i : near) {
    const instance_t& instance = scene.instances[i];
    // Kinds 0 and 1 are tested here; kind 2 goes into the occluder grid instead.
    if (instance.kind > 1 || instance.model >= scene.models.size()) continue;
    const model_t& model = scene.models[instance.model];
    // The inverse is computed at most once per instance, and only after one of its sight lines has
    // met the box, which is the cheaper test.
    std::array<float, 9> inv{};
    bool inverted = false;
    for (std::size_t k = 0; k < count; ++k) {
      const point3 target{x, y, z + heights[k]};
      if (!segment_meets_box(eye, target, instance)) continue;
      if (!inverted) {
        // Without an inverse none of the other heights could be tested either, so the whole
        // instance is left.
        if (!invert_linear(instance.matrix, inv)) break;
        inverted = true;
      }
      const point3 translation{instance.matrix[12], instance.matrix[13], instance.matrix[14]};
      const point3 origin = linear(inv, sub(eye, translation));
      // The direction keeps its full eye-to-target length and isn't normalised. An affine change
      // of space preserves fractions along a line, so kNearEnd and kFarEnd mean the same in model
      // space as on the map.
      const point3 direction = linear(inv, sub(target, eye));
      if (model_hits(scene, model, origin, direction)) return true;
    }
  }
  return false;
}

// The highest the relief can reach, in metres.
float relief_ceiling(const ground_t& g) {
  // Negative gains count as zero: the result has to be an upper bound, since the march skips
  // everything above it.
  float v = std::max(g.relief_gain[1], 0.0f) + std::max(g.relief_gain[0], 0.0f) + std::max(g.relief_gain[2], 0.0f);
  if (!g.mountain_heights.empty()) v += std::max(g.mountain_gain, 0.0f);
  v = abyss_adjusted(g, v);
  if (g.outside_level_on) v = std::max(g.outside_level, v);
  return v;
}

bool relief_hides(const scene_t& scene, const point3& eye, float x, float y, float z, const float* heights,
                  std::size_t count) {
  // The ground works in metres and the sight line in map units; dividing by the scale brings the
  // ceiling over to map units.
  const float top = relief_ceiling(scene.ground) / scene.scale;
  const float w = std::hypot(x - eye[0], y - eye[1]);
  for (std::size_t k = 0; k < count; ++k) {
    const float c = z + heights[k];
    // A target at or above the ceiling can't be covered by relief. Requiring it below the eye also
    // keeps the divisor of the starting fraction positive.
    if (c >= top || !(w > kReliefNear) || c >= eye[2]) continue;
    const float end = 1.0f - kReliefNear / w;
    // Starts where the line sinks to the ceiling, as nothing earlier can touch the ground. With
    // the eye at 1000, the ceiling at 200 and the target at 100, that is 800 / 900, about 0.89. An
    // eye already under the ceiling starts at 0.
    float f = std::max(0.0f, (eye[2] - top) / (eye[2] - c));
    // The step is a fraction of the plan distance: at w = 480 it is 4 / 480, and the march ends at
    // 1 - 24 / 480 = 0.95.
    const float step = kMarchStep / w;
    for (std::uint32_t n = 0; f < end && n < kMaxMarchSteps; ++n, f += step) {
      const float mx = (eye[0] + f * (x - eye[0])) * scene.scale;
      const float my = (eye[1] + f * (y - eye[1])) * scene.scale;
      const float ground = heightfield_height(scene, mx, my) / scene.scale;
      if (ground > eye[2] + f * (c - eye[2])) return true;
    }
  }
  return false;
}

// A cell coordinate of the grid from a plan offset, or -1 off the grid
// (truncated toward zero, so a little before the origin is still cell 0).
std::int32_t cell_of(float offset, std::int32_t count) {
  // With 4 cells, an offset of -10 gives cell 0, while -64 and 256 both give -1. The negated tests
  // send NaN to -1 too, before the cast.
  const float q = offset / kCell;
  if (!(q > -1.0f) || !(q < static_cast<float>(count))) return -1;
  return static_cast<std::int32_t>(q);
}

// The clamped cell range of a triangle's plan extent.
std::int32_t span_cell(float offset, std::int32_t count) {
  // Unlike cell_of this never refuses: offsets before the grid go to cell 0 and those past it to
  // the last cell, so a triangle always gets a valid range.
  const float q = offset / kCell;
  if (!(q > 0.0f)) return 0;
  if (q >= static_cast<float>(count - 1)) return count - 1;
  return static_cast<std::int32_t>(q);
}

// Marks even an empty grid as built. Otherwise a scene with no usable occluders, or with too many,
// would repeat the whole build on every query.
void reset_grid(occluder_grid& grid) {
  grid = occluder_grid{};
  grid.built = true;
}

}  // namespace

// Solves for the hit's barycentric weights u and v and its fraction t along the direction. The
// direction must span the whole segment, because the limits on t are fractions of it. Both faces
// count, as the sign of the determinant is ignored.
bool segment_hits_triangle(const point3& origin, const point3& direction, const point3& a, const point3& b,
                           const point3& c) {
  const point3 e1 = sub(b, a);
  const point3 e2 = sub(c, a);
  const point3 p = cross(direction, e2);
  const float det = dot(e1, p);
  // A line parallel to the triangle's plane or a triangle without area has a determinant near
  // zero; NaN fails here as well.
  if (!(std::fabs(det) >= kSingular)) return false;
  const float inv = 1.0f / det;
  const point3 s = sub(origin, a);
  const float u = dot(s, p) * inv;
  if (!(u >= 0.0f && u <= 1.0f)) return false;
  const point3 q = cross(s, e1);
  const float v = dot(direction, q) * inv;
  // The third weight is 1 - u - v, so a sum over 1 lies beyond the edge between b and c.
  if (!(v >= 0.0f) || u + v > 1.0f) return false;
  const float t = dot(e2, q) * inv;
  return t > kNearEnd && t < kFarEnd;
}

// Samples the line at even fractions, finds the cell under each sample and tests that cell's
// triangles against the full segment.
bool occluder_grid::hits_segment(const point3& from, const point3& to) const {
  if (triangle_ids.empty() || width <= 0 || height <= 0) return false;
  const point3 d = sub(to, from);
  const float length = std::hypot(d[0], d[1]);
  // Infinite or NaN coordinates would make the step count and the height test meaningless.
  if (!std::isfinite(length) || !std::isfinite(from[2]) || !std::isfinite(d[2])) return false;
  // A plan length of 100 gives 1 + 3 = 4 steps of 25. A vertical line has length 0 and still gets
  // one step.
  const float steps = std::min(1.0f + std::floor(length / kWalkStep), static_cast<float>(kMaxWalkSteps));
  const auto n = static_cast<std::uint32_t>(std::max(1.0f, steps));
  const float nf = static_cast<float>(n);
  std::int64_t previous = -1;
  for (std::uint32_t i = 0; i <= n; ++i) {
    const float o = static_cast<float>(i) / nf;
    const std::int32_t cx = cell_of(from[0] + o * d[0] - origin_x, width);
    const std::int32_t cy = cell_of(from[1] + o * d[1] - origin_y, height);
    if (cx < 0 || cy < 0) continue;
    const std::int64_t cell = static_cast<std::int64_t>(cy) * width + cx;
    // Neighbouring samples often share a cell, whose triangles need testing only once in a row.
    if (cell == previous) continue;
    previous = cell;
    const auto index = static_cast<std::size_t>(cell);
    // Compares the height a few samples further on, where a line going down to its target is
    // lower. Using the height at the sample itself would skip cells the line enters above the top
    // and then sinks into.
    if (from[2] + d[2] * std::min(o + kLookahead / nf, 1.0f) > cell_top[index]) continue;
    for (std::uint32_t k = cell_starts[index]; k < cell_starts[index + 1]; ++k) {
      const float* t = &triangles[static_cast<std::size_t>(triangle_ids[k]) * 9];
      if (segment_hits_triangle(from, d, {t[0], t[1], t[2]}, {t[3], t[4], t[5]}, {t[6], t[7], t[8]})) return true;
    }
  }
  return false;
}

// Works in stages: bound the size, transform the triangles to map space, count the entries per
// cell, turn counts into starts, then fill in the ids.
void build_occluder_grid(scene_t& scene) {
  occluder_grid& grid = scene.occluder_grid;
  reset_grid(grid);

  std::size_t floats = 0;
  for (const instance_t& instance : scene.instances) {
    if (instance.kind != 2 || instance.model >= scene.models.size()) continue;
    for (const model_part_t& part : scene.models[instance.model].parts) {
      // Each index becomes one corner of three floats. This is an upper bound, since unusable
      // triangles are dropped later.
      if (part.mesh < scene.model_meshes.size()) floats += 3 * scene.model_meshes[part.mesh].indices.size();
    }
    if (floats > kMaxGridFloats) {
      log_line("[map3d] " + scene.name + ": too many occluder triangles, the objects hide nothing");
      return;
    }
  }
  grid.triangles.reserve(floats);

  float min_x = 1e30f, min_y = 1e30f, max_x = -1e30f, max_y = -1e30f;
  for (const instance_t& instance : scene.instances) {
    if (instance.kind != 2 || instance.model >= scene.models.size()) continue;
    const std::array<float, 16>& m = instance.matrix;
    for (const model_part_t& part : scene.models[instance.model].parts) {
      if (part.mesh >= scene.model_meshes.size()) continue;
      const model_mesh_t& mesh = scene.model_meshes[part.mesh];
      const std::size_t vertices = mesh.positions.size() / 3;
      for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::array<float, 9> t{};
        bool usable = true;
        for (std::size_t corner = 0; corner < 3 && usable; ++corner) {
          const std::uint32_t index = mesh.indices[i + corner];
          if (index >= vertices) {
            usable = false;
            break;
          }
          const point3 p = vertex(mesh.positions, index);
          for (std::size_t axis = 0; axis < 3; ++axis) {
            // Column-major matrix: entries 12 to 14 hold the translation.
            const float v = m[axis] * p[0] + m[4 + axis] * p[1] + m[8 + axis] * p[2] + m[12 + axis];
            usable = usable && std::isfinite(v);
            t[corner * 3 + axis] = v;
          }
        }
        // A corner off the mesh or at infinity would spread over every cell.
        if (!usable) continue;
        grid.triangles.insert(grid.triangles.end(), t.begin(), t.end());
        for (std::size_t corner = 0; corner < 3; ++corner) {
          min_x = std::min(min_x, t[corner * 3]);
          max_x = std::max(max_x, t[corner * 3]);
          min_y = std::min(min_y, t[corner * 3 + 1]);
          max_y = std::max(max_y, t[corner * 3 + 1]);
        }
      }
    }
  }
  const std::size_t count = grid.triangles.size() / 9;
  // Nothing to place; the grid stays built but empty, and hits_segment returns false at once.
  if (count == 0) {
    grid.triangles.clear();
    return;
  }
  const auto side = [](float extent) {
    // The added cell gives the largest corner a place of its own: an extent of 128 needs cells 0,
    // 1 and 2.
    const float cells = 1.0f + std::floor(extent / kCell);
    return static_cast<std::int32_t>(std::clamp(cells, 1.0f, static_cast<float>(kMaxGridSide)));
  };
  grid.origin_x = min_x;
  grid.origin_y = min_y;
  grid.width = side(max_x - min_x);
  grid.height = side(max_y - min_y);
  const std::size_t cells = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
  // One more entry than cells, so that cell_starts[cell + 1] is a valid end for the last cell too.
  grid.cell_starts.assign(cells + 1, 0);
  grid.cell_top.assign(cells, kEmptyTop);

  struct span {
    std::int32_t x0, x1, y0, y1;
  };
  // Counting and filling must both use this same range, or the ids would overrun their cells. It
  // covers the triangle's bounding rectangle, so some listed cells may not touch the triangle
  // itself.
  const auto span_of = [&grid](const float* t) {
    const float lo_x = std::min({t[0], t[3], t[6]}) - grid.origin_x;
    const float hi_x = std::max({t[0], t[3], t[6]}) - grid.origin_x;
    const float lo_y = std::min({t[1], t[4], t[7]}) - grid.origin_y;
    const float hi_y = std::max({t[1], t[4], t[7]}) - grid.origin_y;
    return span{span_cell(lo_x, grid.width), span_cell(hi_x, grid.width), span_cell(lo_y, grid.height),
                span_cell(hi_y, grid.height)};
  };
  std::size_t ids = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const float* t = &grid.triangles[k * 9];
    const span s = span_of(t);
    const float top = std::max({t[2], t[5], t[8]});
    ids += static_cast<std::size_t>(s.x1 - s.x0 + 1) * static_cast<std::size_t>(s.y1 - s.y0 + 1);
    // Tested before the cells are visited, so a triangle that breaks the limit costs no loop. The
    // reset also drops the triangles gathered so far.
    if (ids > kMaxGridIds) {
      log_line("[map3d] " + scene.name + ": the occluder grid would be too large, the objects hide nothing");
      reset_grid(grid);
      return;
    }
    for (std::int32_t cy = s.y0; cy <= s.y1; ++cy) {
      for (std::int32_t cx = s.x0; cx <= s.x1; ++cx) {
        const auto cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid.width) +
                          static_cast<std::size_t>(cx);
        // Counted one place ahead, so the running sum turns counts into starts: 2, 0 and 3
        // triangles become 0, 2, 2, 5.
        ++grid.cell_starts[cell + 1];
        grid.cell_top[cell] = std::max(grid.cell_top[cell], top);
      }
    }
  }
  for (std::size_t cell = 0; cell < cells; ++cell) grid.cell_starts[cell + 1] += grid.cell_starts[cell];
  grid.triangle_ids.resize(ids);
  // A write position per cell, copied so that cell_starts itself stays intact while the ids are
  // placed.
  std::vector<std::uint32_t> fill(grid.cell_starts.begin(), grid.cell_starts.end() - 1);
  for (std::size_t k = 0; k < count; ++k) {
    const span s = span_of(&grid.triangles[k * 9]);
    for (std::int32_t cy = s.y0; cy <= s.y1; ++cy) {
      for (std::int32_t cx = s.x0; cx <= s.x1; ++cx) {
        const auto cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid.width) +
                          static_cast<std::size_t>(cx);
        grid.triangle_ids[fill[cell]++] = static_cast<std::uint32_t>(k);
      }
    }
  }
}

bool is_point_occluded(float x, float y, float z, bool short_object, bool test_relief) {
  scene_t& scene = state();
  // Only the map whose view is drawn answers: a scene left resident by a map
  // without a 3D file must not hide the 2D map's effects.
  if (!ground_answers() || scene.name.empty() || !(scene.scale > 0.0f)) return false;
  // A position that isn't finite is reported as visible.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  const point3 eye = camera().eye;
  const float* heights = short_object ? kShortHeights.data() : kStandingHeights.data();
  const std::size_t count = short_object ? kShortHeights.size() : kStandingHeights.size();

  // Standing instances are tested whatever kind of ground the scene has; only the later tests
  // depend on it.
  if (instances_hide(scene, eye, x, y, z, heights, count)) return true;
  if (!scene.height_grid.samples.empty()) {
    // Built by the first query that gets this far, which therefore bears the cost.
    if (!scene.occluder_grid.built) build_occluder_grid(scene);
    for (std::size_t k = 0; k < count; ++k) {
      if (scene.occluder_grid.hits_segment(eye, {x, y, z + heights[k]})) return true;
    }
    // A scene with a height grid is decided by its occluders alone; test_relief has no effect on
    // it.
    return false;
  }
  if (test_relief && scene.ground.relief_subdiv > 0 && !scene.ground.ground_tile_index.empty()) {
    return relief_hides(scene, eye, x, y, z, heights, count);
  }
  return false;
}

}  // namespace map3d
