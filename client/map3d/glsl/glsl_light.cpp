// Hemisphere ambient plus a shadowed sun, lit from both sides so thin
// geometry seen from behind is not black. Needs the view and shadow pieces.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const glsl_light = R"glsl(
uniform vec3 hemi_sky;
uniform vec3 hemi_gnd;
uniform vec3 sun_col;

vec3 lambert(vec3 nrm, vec3 wp, bool shade) {
  vec3 nu = normalize(nrm);
  vec3 n = dot(nu, eye - wp) < 0.0 ? -nu : nu;
  float sh = shade ? shadow_at(wp, nu) : 1.0;
  return (mix(hemi_gnd, hemi_sky, 0.5 * n.z + 0.5) + sun_col * max(dot(n, sun_dir), 0.0) * sh) / 3.14159265;
}
)glsl";

}  // namespace map3d::glsl
