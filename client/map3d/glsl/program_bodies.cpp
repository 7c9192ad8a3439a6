// The bodies the program set is built from, and the seam through which a
// test builds the set from bodies of its own.
#include "client/map3d/glsl/program_bodies.h"

#include <array>

#include "client/base/static_reset.h"

namespace map3d::glsl {

namespace {

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { program_bodies_for_tests() = nullptr; });

}  // namespace

program_body_source& program_bodies_for_tests() {
  static program_body_source source;
  return source;
}

std::string program_body_text(program_body body) {
  if (const program_body_source& source = program_bodies_for_tests()) return source(body);
  static const std::array<const char*, kProgramBodyCount> kBuiltIn = {
      fs_objects, fs_ground,      fs_ground_mask, fs_terrain, fs_water, fs_shadow_overlay, fs_depth,
      fs_lava,    fs_mask_layer, fs_cached_blit, vs_grass,   fs_grass, fs_splat};
  if (body < 0 || body >= kProgramBodyCount) return {};
  return kBuiltIn[static_cast<std::size_t>(body)];
}

}  // namespace map3d::glsl
