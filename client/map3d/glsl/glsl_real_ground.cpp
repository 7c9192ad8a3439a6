// Real-texture ground over the tile ground: five materials weighted by two
// map-wide weight textures, a rotated second lookup in noise patches to hide
// the repetition. Needs the tile ground piece and `pxm`.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

// The five weights are the four channels of piso_a and the alpha of piso_b, whose rgb is a tint
// with 0.5 as neutral. Sharpening raises weights to a power: at piso_sharp 1, weights of 0.6 and
// 0.4 become 0.13 and 0.026, shares of 84 and 16 percent. Their sum, 0.155, also sets the blend
// over the tile to 0.62 of piso_amt.
const char* const glsl_real_ground = R"glsl(
uniform float piso_on;
uniform sampler2D piso_a;
uniform sampler2D piso_b;
uniform sampler2DArray piso_t;
uniform float piso_pal;
uniform float piso_tint;
uniform float piso_sharp;
uniform float piso_anti;
uniform float piso_con;
uniform float piso_bright;
uniform float piso_amt;
uniform float piso_dark;
uniform float piso_sc[5];
uniform vec3 piso_gain[5];
uniform vec3 piso_mean[5];

float piso_hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float piso_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = piso_hash(i);
  float b = piso_hash(i + vec2(1.0, 0.0));
  float c = piso_hash(i + vec2(0.0, 1.0));
  float d = piso_hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

vec3 piso_tex(int i, vec2 p) {
  float sc = piso_sc[i];
  vec2 u = p / sc;
  vec3 a = texture(piso_t, vec3(u, float(i))).rgb;
  if (piso_anti > 0.01) {
    vec2 u2 = mat2(0.8, -0.6, 0.6, 0.8) * u + vec2(0.37, 0.71);
    a = mix(a, texture(piso_t, vec3(u2, float(i))).rgb,
            smoothstep(0.3, 0.7, piso_noise(p / (sc * 1.7))) * piso_anti);
  }
  return max((a - piso_mean[i]) * piso_con + piso_mean[i], 0.0) * mix(vec3(1.0), piso_gain[i], piso_pal);
}

bool plain_ground(vec4 g) {
  return piso_on < 0.5 || g.a < 0.5;
}

vec4 ground_tile(vec3 wp) {
  vec4 g = ground_tile_qm(wp);
#ifdef PLAIN_GROUND_ONLY
  return g;
#else
  if (plain_ground(g)) return g;
  vec2 mu = clamp((wp.xy + 16.0) / 32.0 / map_size, 0.0, 1.0);
  vec4 a = texture(piso_a, mu);
  vec4 b = texture(piso_b, mu);
  float e = 1.0 + 3.0 * piso_sharp;
  float w[5];
  w[0] = pow(a.r, e);
  w[1] = pow(a.g, e);
  w[2] = pow(a.b, e);
  w[3] = pow(a.a, e);
  w[4] = pow(b.a, e);
  float sum = w[0] + w[1] + w[2] + w[3] + w[4];
  if (sum < 0.002) return g;
  vec2 p = wp.xy * pxm;
  vec3 c = vec3(0.0);
  for (int i = 0; i < 5; i++) {
    if (w[i] > 0.001) c += w[i] * piso_tex(i, p);
  }
  c /= sum;
  c *= mix(vec3(1.0), b.rgb * 2.0, piso_tint) * piso_bright;
  c *= mix(1.0, piso_dark, w[0] / sum);
  return vec4(mix(g.rgb, c, piso_amt * clamp(sum * 4.0, 0.0, 1.0)), g.a);
#endif
}
)glsl";

}  // namespace map3d::glsl
