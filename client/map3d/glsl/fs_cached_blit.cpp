// Copies the cached ground image onto a viewport of its own size, pixel for
// pixel, writing colour and depth only where the image has ground.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_cached_blit = R"glsl(#version 130
uniform sampler2D cached;

void main() {
  vec4 c = texelFetch(cached, ivec2(gl_FragCoord.xy), 0);
  if (c.a < 0.5) discard;
  gl_FragColor = c;
}
)glsl";

}  // namespace map3d::glsl
