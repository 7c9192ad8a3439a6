// The highlight record and the scene's view of it.
#include "client/map3d/render/highlight.h"

#include "client/base/static_reset.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Keeps one process-wide highlight: setting it stores the current scene's name with the nearest
// instance's index, and a scene gets that index back only while its own name matches, so an index
// found on one map isn't applied to another.
highlight_t& record() {
  static highlight_t value;
  return value;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { record() = highlight_t{}; });

}  // namespace

const highlight_t& highlight() { return record(); }

std::int32_t set_highlight(const char* model_name, float x, float y, float radius, float r, float g, float b) {
  const scene_t& scene = state();
  highlight_t& h = record();
  h.map_name = scene.name;
  h.instance = scene.nearest_instance(model_name, x, y, radius);
  h.colour = {r, g, b};
  return h.instance;
}

// Resetting the index is enough, as a negative one already means nothing is lit.
void clear_highlight() { record().instance = -1; }

std::int32_t scene_t::highlighted_instance() const {
  const highlight_t& h = record();
  return h.instance >= 0 && h.map_name == name ? h.instance : -1;
}

}  // namespace map3d
