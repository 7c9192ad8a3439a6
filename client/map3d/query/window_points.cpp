// The points the burning buildings burn from: the emitter points of each
// kind-0 instance's model, the tops outside and the wall band's grid inside.
#include <algorithm>
#include <vector>

#include "client/map3d/map3d.h"

namespace map3d {

std::vector<window_point_set> window_point_sets() {
  std::vector<emitter_instance> instances;
  collect_emitter_instances(instances);
  std::vector<window_point_set> out;
  out.reserve(instances.size());
  for (const emitter_instance& instance : instances) {
    window_point_set set;
    set.model_name = model_name(*instance.model);
    std::copy_n(instance.size, 3, set.size.begin());
    std::copy_n(instance.matrix, 16, set.transform.begin());
    set.points = *instance.points;
    out.push_back(std::move(set));
  }
  return out;
}

}  // namespace map3d
