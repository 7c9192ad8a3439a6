// The light layer is not built yet: the map is remembered and nothing draws.
#include "client/effects/scene_lights.h"

namespace {
std::string& current_map() {
  static std::string map;
  return map;
}
}  // namespace

void set_lighting_map(const std::string& map_name) { current_map() = map_name; }

const std::string& lighting_map() { return current_map(); }

void draw_scene_lights(CGame&, const std::string&) {}
