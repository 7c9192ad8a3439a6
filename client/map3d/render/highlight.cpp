// The highlight record and the scene's view of it.
#include "client/map3d/render/highlight.h"

#include "client/base/static_reset.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

highlight_t& record() {
  static highlight_t value;
  return value;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { record() = highlight_t{}; });

}  // namespace

const highlight_t& highlight() { return record(); }

void set_highlight(const std::string& map_name, std::int32_t instance, float r, float g, float b) {
  highlight_t& h = record();
  h.map_name = map_name;
  h.instance = instance;
  h.colour = {r, g, b};
}

std::int32_t scene_t::highlighted_instance() const {
  const highlight_t& h = record();
  return h.instance >= 0 && h.map_name == name ? h.instance : -1;
}

}  // namespace map3d
