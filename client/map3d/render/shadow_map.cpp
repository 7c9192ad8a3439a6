// The shadow map's render entry point.
#include "client/map3d/render/shadow_map.h"

#include "client/base/static_reset.h"

namespace map3d {

namespace {

std::uint32_t& render_count() {
  static std::uint32_t count = 0;
  return count;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { render_count() = 0; });

}  // namespace

void render_shadow_map(scene_t&) { ++render_count(); }

std::uint32_t shadow_map_render_count() { return render_count(); }

}  // namespace map3d
