// An instance record from its file floats: the model-to-pixel matrix, the
// position, a bounding radius for culling and the box of the model's
// vertices, made once per instance while the map is read.
#include <algorithm>
#include <cmath>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kEmptyMin = 1e30f;
constexpr float kEmptyMax = -1e30f;

float cross(const std::array<float, 2>& o, const std::array<float, 2>& a, const std::array<float, 2>& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// The convex hull of the points (monotone chain), collinear points dropped.
std::vector<std::array<float, 2>> convex_outline(std::vector<std::array<float, 2>> points) {
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<std::array<float, 2>> hull(2 * points.size());
  std::size_t n = 0;
  for (const auto& p : points) {
    while (n >= 2 && cross(hull[n - 2], hull[n - 1], p) <= 0.0f) --n;
    hull[n++] = p;
  }
  const std::size_t lower = n + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    while (n >= lower && cross(hull[n - 2], hull[n - 1], points[i]) <= 0.0f) --n;
    hull[n++] = points[i];
  }
  hull.resize(n - 1);
  return hull;
}

void outline_model(const scene_t& scene, model_t& model) {
  model.outline.clear();
  model.low = kEmptyMin;
  model.high = kEmptyMax;
  model.outline_ready = false;
  std::vector<std::array<float, 2>> points;
  for (const model_part_t& part : model.parts) {
    if (part.mesh >= scene.model_meshes.size()) return;
    const std::vector<float>& p = scene.model_meshes[part.mesh].positions;
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
      // A non-finite vertex leaves the model to the walk over every vertex.
      if (!std::isfinite(p[i]) || !std::isfinite(p[i + 1]) || !std::isfinite(p[i + 2])) return;
      points.push_back({p[i], p[i + 2]});
      model.low = std::min(model.low, p[i + 1]);
      model.high = std::max(model.high, p[i + 1]);
    }
  }
  model.outline = convex_outline(std::move(points));
  model.outline_ready = true;
}

}  // namespace

void outline_models(scene_t& scene) {
  for (model_t& model : scene.models) outline_model(scene, model);
}

instance_t make_placement(const scene_t& scene, std::uint32_t model, std::uint8_t kind,
                          const std::array<float, 7>& f) {
  const float k = 1.0f / scene.scale;
  const float yaw = f[3] * kPi / 180.0f;
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  // The matrix only mixes model x and z into pixel x and y and scales model
  // up into height, so its zero terms are left out of the vertex loop.
  const float xx = c * f[4] * k;
  const float xy = -s * f[4] * k;
  const float up = f[5] * k;
  const float zx = s * f[6] * k;
  const float zy = c * f[6] * k;
  const float tx = f[0] * k;
  const float ty = f[2] * k;
  const float tz = f[1] * k;

  float min_x = kEmptyMin, min_y = kEmptyMin, min_z = kEmptyMin;
  float max_x = kEmptyMax, max_y = kEmptyMax, max_z = kEmptyMax;
  float radius = 0.0f;
  if (model < scene.models.size()) {
    const model_t& m = scene.models[model];
    // The footprint's diagonal in double: as safe from overflow as hypot,
    // at a fraction of its cost per instance.
    const double fx = static_cast<double>(f[4]) * m.size_x;
    const double fz = static_cast<double>(f[6]) * m.size_z;
    const auto diagonal = static_cast<float>(std::sqrt(fx * fx + fz * fz));
    radius = 0.5f * k * diagonal + f[5] * m.height * k + std::fabs(f[1]) * k;
    if (m.outline_ready) {
      for (const std::array<float, 2>& v : m.outline) {
        const float px = xx * v[0] + zx * v[1] + tx;
        const float py = xy * v[0] + zy * v[1] + ty;
        min_x = std::min(min_x, px);
        max_x = std::max(max_x, px);
        min_y = std::min(min_y, py);
        max_y = std::max(max_y, py);
      }
      if (!m.outline.empty()) {
        // Scaling and adding round monotonically, so the range's ends
        // give the ends of the heights.
        const float a = up * m.low + tz;
        const float b = up * m.high + tz;
        min_z = std::min(a, b);
        max_z = std::max(a, b);
      }
    } else {
      for (const model_part_t& part : m.parts) {
        if (part.mesh >= scene.model_meshes.size()) continue;
        const std::vector<float>& p = scene.model_meshes[part.mesh].positions;
        for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
          const float px = xx * p[i] + zx * p[i + 2] + tx;
          const float py = xy * p[i] + zy * p[i + 2] + ty;
          const float pz = up * p[i + 1] + tz;
          min_x = std::min(min_x, px);
          max_x = std::max(max_x, px);
          min_y = std::min(min_y, py);
          max_y = std::max(max_y, py);
          min_z = std::min(min_z, pz);
          max_z = std::max(max_z, pz);
        }
      }
    }
  }
  // Every field is given once: clearing the hundred-byte record first costs
  // more than filling it when tens of thousands are placed per map.
  return instance_t{model,
                    kind,
                    {xx, xy, 0.0f, 0.0f, 0.0f, 0.0f, up, 0.0f, zx, zy, 0.0f, 0.0f, tx, ty, tz, 1.0f},
                    tx,
                    ty,
                    radius,
                    {min_x, min_y, min_z},
                    {max_x, max_y, max_z}};
}

}  // namespace map3d
