// The scene's instances as the 2D side asks for them: the box of one (the
// landmark's) in map pixels, and the lamp and fire models the lights follow.
#include <cstddef>

#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/switch_state.h"

namespace map3d {

bool instance_box(const std::string& model_name, float x, float y, float radius, std::array<box_corner, 8>& corners) {
  const scene_t& scene = state();
  const std::int32_t index = scene.nearest_instance(model_name.c_str(), x, y, radius);
  if (index < 0 || static_cast<std::size_t>(index) >= scene.instances.size()) return false;
  const instance_t& instance = scene.instances[static_cast<std::size_t>(index)];
  if (instance.model >= scene.models.size()) return false;
  const model_t& model = scene.models[instance.model];
  const std::array<float, 16>& m = instance.matrix;
  const float hx = model.size_x * 0.5f;
  const float hz = model.size_z * 0.5f;
  const float px[4] = {-hx, hx, -hx, hx};
  const float py[4] = {0.0f, 0.0f, model.height, model.height};
  std::size_t k = 0;
  for (const float pz : {-hz, hz}) {
    for (std::size_t i = 0; i < 4; ++i) {
      box_corner& c = corners[k++];
      c.x = m[0] * px[i] + m[4] * py[i] + m[8] * pz + m[12];
      c.y = m[1] * px[i] + m[5] * py[i] + m[9] * pz + m[13];
      c.height = m[2] * px[i] + m[6] * py[i] + m[10] * pz + m[14];
    }
  }
  return true;
}

void collect_kind2_instances(std::vector<std::pair<const model_t*, const float*>>& out) {
  out.clear();
  // A scene left resident by a map without a 3D file has no emitters here.
  if (!is_active()) return;
  const scene_t& scene = state();
  for (const instance_t& instance : scene.instances) {
    if (instance.kind != 2 || instance.model >= scene.models.size()) continue;
    out.emplace_back(&scene.models[instance.model], instance.matrix.data());
  }
}

}  // namespace map3d
