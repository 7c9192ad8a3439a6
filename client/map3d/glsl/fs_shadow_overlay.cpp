// Shadow laid over the flat ground as a blended darkening (at most 42 %),
// toward the fog colour far away; only on platforms when a platform mask is
// given.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_shadow_overlay = R"glsl(
uniform sampler2D plat;
uniform float use_plat;
uniform vec2 map_size;

varying vec3 v_wp;

void main() {
  if (use_plat > 0.5 && texture2D(plat, clamp((v_wp.xy + 16.0) / 32.0 / map_size, 0.0, 1.0)).r < 0.5) discard;
  float sh = shadow_at(v_wp, vec3(0.0, 0.0, 1.0));
  if (sh >= 1.0) discard;
  gl_FragColor = vec4(fogged(vec3(0.0), v_wp), 0.42 * (1.0 - sh));
}
)glsl";

}  // namespace map3d::glsl
