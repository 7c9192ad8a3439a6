// The flat tile ground: opaque where a tile has ground, darkened by the
// pass's shade (night, indoor dimming), then fogged.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_ground = R"glsl(
uniform float shade;
in vec3 v_wp;

void main() {
  vec4 g = ground_tile(v_wp);
  if (g.a < 0.5) discard;
  gl_FragColor = vec4(fogged(encode(g.rgb * (1.0 - shade)), v_wp), 1.0);
}
)glsl";

}  // namespace map3d::glsl
