// View uniforms every fragment body shares, the linear-to-sRGB output step
// and the distance fog that follows it (so the fog colour is sRGB).
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const glsl_view = R"glsl(
uniform vec3 sun_dir;
uniform vec3 eye;
uniform vec3 fwd;
uniform float pxm;
uniform float time;
uniform vec3 fog_color;
uniform vec2 fog_range;

vec3 encode(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 lo = c * 12.92;
  vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(lo, hi, step(vec3(0.0031308), c));
}

vec3 fogged(vec3 c, vec3 wp) {
  float d = dot(wp - eye, fwd) * pxm;
  return mix(c, fog_color, smoothstep(fog_range.x, fog_range.y, d));
}
)glsl";

}  // namespace map3d::glsl
