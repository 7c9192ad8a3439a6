// Shadow-map lookups: a hardware depth comparison when the map has a depth
// copy, else the depth packed into the colour target compared by hand. Both
// give the same smooth 3 x 3 bilinear filter over 16 texels.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

// shadow_at gives 1 for lit and 0 for shadowed, and points outside the map count as lit. The
// offset along the normal and the 0.0005 taken off the depth keep surfaces from shadowing
// themselves. With linear filtering, the four corner taps together touch all 16 texels, which is
// why their agreement settles the result.
const char* const glsl_shadow = R"glsl(
uniform sampler2D smap;
uniform sampler2DShadow smap_hw;
uniform float shadow_hw;
uniform mat4 smat;
uniform float ssize;
uniform float shadows;

float unpack_depth(vec4 v) {
  return dot(v, vec4(255.0 / 256.0) / vec4(16777216.0, 65536.0, 256.0, 1.0));
}

float cmp(vec2 uv, float z) {
  return step(z, unpack_depth(texture2D(smap, uv)));
}

float shadow_tap(vec3 sc, float x, float y) {
  return shadow2D(smap_hw, vec3(sc.xy + vec2(x, y), sc.z)).r;
}

float shadow_at(vec3 wp, vec3 n) {
  if (shadows < 0.5) return 1.0;
  vec4 sc = smat * vec4(wp + n * (0.04 / pxm), 1.0);
  sc.xyz /= sc.w;
  sc.z -= 0.0005;
  if (sc.x < 0.0 || sc.x > 1.0 || sc.y < 0.0 || sc.y > 1.0 || sc.z > 1.0) return 1.0;
  float dx = 1.0 / ssize;
  float dy = dx;
  if (shadow_hw > 0.5) {
    // The corners alone decide fully lit or fully shadowed points.
    float s = shadow_tap(sc.xyz, -dx, -dy) + shadow_tap(sc.xyz, dx, -dy)
            + shadow_tap(sc.xyz, -dx, dy) + shadow_tap(sc.xyz, dx, dy);
    if (s > 3.998) return 1.0;
    if (s < 0.002) return 0.0;
    s += shadow_tap(sc.xyz, 0.0, -dy) + shadow_tap(sc.xyz, -dx, 0.0) + shadow_tap(sc.xyz, 0.0, 0.0)
       + shadow_tap(sc.xyz, dx, 0.0) + shadow_tap(sc.xyz, 0.0, dy);
    return s / 9.0;
  }
#ifdef SHADOW_COMPARE_ONLY
  return 1.0;
#else
  vec2 uv = sc.xy;
  vec2 f = fract(uv * ssize + 0.5);
  uv -= f * vec2(dx, dy);
  float z = sc.z;
  float s = cmp(uv, z) + cmp(uv + vec2(dx, 0.0), z) + cmp(uv + vec2(0.0, dy), z) + cmp(uv + vec2(dx, dy), z);
  s += mix(cmp(uv + vec2(-dx, 0.0), z), cmp(uv + vec2(2.0 * dx, 0.0), z), f.x);
  s += mix(cmp(uv + vec2(-dx, dy), z), cmp(uv + vec2(2.0 * dx, dy), z), f.x);
  s += mix(cmp(uv + vec2(0.0, -dy), z), cmp(uv + vec2(0.0, 2.0 * dy), z), f.y);
  s += mix(cmp(uv + vec2(dx, -dy), z), cmp(uv + vec2(dx, 2.0 * dy), z), f.y);
  s += mix(mix(cmp(uv + vec2(-dx, -dy), z), cmp(uv + vec2(2.0 * dx, -dy), z), f.x),
           mix(cmp(uv + vec2(-dx, 2.0 * dy), z), cmp(uv + vec2(2.0 * dx, 2.0 * dy), z), f.x), f.y);
  return s / 9.0;
#endif
}
)glsl";

}  // namespace map3d::glsl
