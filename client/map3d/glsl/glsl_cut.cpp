// The cutaway capsule from the player toward the eye: the normal pass drops
// what lies inside it, the cut pass draws only that, faded.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const glsl_cut = R"glsl(
uniform float cut_on;
uniform vec3 cut_p;
uniform float cut_floor;
uniform float cut_r;
uniform float cut_pass;
uniform float cut_alpha;

bool cutaway(vec3 wp) {
  if (cut_on < 0.5 || wp.z < cut_floor) return false;
  vec3 ab = eye - cut_p;
  float t = dot(wp - cut_p, ab) / dot(ab, ab);
  if (t < 0.0) return false;
  return distance(wp, cut_p + ab * min(t, 1.0)) < cut_r;
}

bool cut_skip(vec3 wp) {
  return cutaway(wp) != (cut_pass > 0.5);
}

float cut_out_alpha() {
  return cut_pass > 0.5 ? cut_alpha : 1.0;
}
)glsl";

}  // namespace map3d::glsl
