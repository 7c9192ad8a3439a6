// An instance record from its file floats: the model-to-pixel matrix, the
// position, a bounding radius for culling and the box of the model's
// vertices, made once per instance while the map is read.
#include <algorithm>
#include <cmath>

#include "client/map3d/build/builders.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kEmptyMin = 1e30f;
constexpr float kEmptyMax = -1e30f;

}  // namespace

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
    radius = 0.5f * k * std::hypot(f[4] * m.size_x, f[6] * m.size_z) + f[5] * m.height * k + std::fabs(f[1]) * k;
    for (const model_part_t& part : m.parts) {
      if (part.mesh >= scene.model_meshes.size()) continue;
      const std::vector<float>& p = scene.model_meshes[part.mesh].positions;
      for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
        const float vx = p[i];
        const float vy = p[i + 1];
        const float vz = p[i + 2];
        const float px = xx * vx + zx * vz + tx;
        const float py = xy * vx + zy * vz + ty;
        const float pz = up * vy + tz;
        min_x = std::min(min_x, px);
        max_x = std::max(max_x, px);
        min_y = std::min(min_y, py);
        max_y = std::max(max_y, py);
        min_z = std::min(min_z, pz);
        max_z = std::max(max_z, pz);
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
