// Depth of the tile ground only: the pass masks colour writes, so the output
// colour is never seen. Built with GROUND_ONLY_ALPHA, which answers solid
// tiles without reading their image.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_ground_mask = R"glsl(
in vec3 v_wp;

void main() {
  if (ground_tile_qm(v_wp).a < 0.5) discard;
  gl_FragColor = vec4(0.0);
}
)glsl";

}  // namespace map3d::glsl
