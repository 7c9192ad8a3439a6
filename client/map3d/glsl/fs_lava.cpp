// Animated lava over the tile ground: warped value noise drifting along one
// flow direction, brightened by the tile art and crusted next to rock
// platforms, through a five-stop ramp that is already in display values.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

// The pattern at p is noise read at p minus fl, so it travels along LAVA_FLOW. The two warp reads
// in q drift at +0.5 and -0.35 of that flow, which makes the shapes churn instead of sliding as
// one sheet. lava_fbm divides by 0.9375, the sum of its four amplitudes, to stay in 0..1; another
// octave count needs another divisor. The tile art is encoded first because its thresholds and the
// ramp work on display values, so the ramp's result is fogged without a further encode.
const char* const fs_lava = R"glsl(
uniform sampler2D plat;
in vec3 v_wp;

const float LAVA_SPEED = 14.0;
const float LAVA_SCALE = 95.0;
const float LAVA_WARP = 1.60;
const float LAVA_ART = 0.35;
const float LAVA_VEINS = 0.20;
const float LAVA_CRUST = 0.18;
const float LAVA_HEAT = 1.00;
const float LAVA_PULSE = 0.40;
const vec2 LAVA_FLOW = vec2(-0.939693, -0.342020);
// Where a tile has no art of its own (a hole, or mostly transparent).
const vec3 LAVA_BARE_ART = vec3(0.55, 0.12, 0.04);

float lava_hash(vec2 p) {
  vec3 p3 = fract(p.xyx * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

float lava_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = lava_hash(i);
  float b = lava_hash(i + vec2(1.0, 0.0));
  float c = lava_hash(i + vec2(0.0, 1.0));
  float d = lava_hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float lava_fbm(vec2 p) {
  const mat2 turn = mat2(0.8, -0.6, 0.6, 0.8);
  float total = 0.0;
  float amplitude = 0.5;
  for (int i = 0; i < 4; i++) {
    total += amplitude * lava_noise(p);
    p = turn * p * 2.02 + vec2(13.7, 7.1);
    amplitude *= 0.5;
  }
  return total / 0.9375;
}

vec3 lava_ramp(float h) {
  const vec3 c0 = vec3(58.0, 0.0, 0.0) / 255.0;
  const vec3 c1 = vec3(101.0, 6.0, 2.0) / 255.0;
  const vec3 c2 = vec3(150.0, 33.0, 9.0) / 255.0;
  const vec3 c3 = vec3(221.0, 66.0, 11.0) / 255.0;
  const vec3 c4 = vec3(255.0, 196.0, 65.0) / 255.0;
  float t = clamp(h, 0.0, 1.0) * 4.0;
  if (t < 1.0) return mix(c0, c1, t);
  if (t < 2.0) return mix(c1, c2, t - 1.0);
  if (t < 3.0) return mix(c2, c3, t - 2.0);
  return mix(c3, c4, t - 3.0);
}

void main() {
  vec4 g = ground_tile(v_wp);
#ifdef PLAIN_GROUND_ONLY
  // The full program draws where the real-texture ground is read.
  if (!plain_ground(g)) discard;
#endif
  float m = g.a > 0.5 ? 1.0 : clamp(g.a * 255.0 / 110.0, 0.0, 1.0);
  vec3 art = mix(LAVA_BARE_ART, encode(g.rgb), m);

  float rock = texture(plat, clamp((v_wp.xy + 16.0) / 32.0 / map_size, 0.0, 1.0)).g;
  float cool = smoothstep(0.0, 0.5, rock);

  vec2 p = v_wp.xy / LAVA_SCALE;
  vec2 fl = LAVA_FLOW * (LAVA_SPEED * time / LAVA_SCALE);
  vec2 q = vec2(lava_fbm(p + 0.5 * fl), lava_fbm(p + vec2(5.2, 1.3) - 0.35 * fl));
  float n = clamp((lava_fbm(p + LAVA_WARP * q - fl) - 0.28) / 0.46, 0.0, 1.0);
  float ridge = 1.0 - abs(2.0 * lava_fbm(1.8 * p + LAVA_WARP * 1.4 * q - 1.6 * fl) - 1.0);
  float a = clamp((art.r - 0.08) / 0.32, 0.0, 1.0);
  float r2 = ridge * ridge;
  float r4 = r2 * r2;
  float h = mix(n, a, LAVA_ART) + r4 * r4 * LAVA_VEINS;
  h += LAVA_PULSE * 0.15 * sin(1.6 * time + 8.0 * n);
  h -= 0.62 * cool;
  h = smoothstep(LAVA_CRUST, 1.0, h);
  gl_FragColor = vec4(fogged(lava_ramp(clamp(h, 0.0, 1.0)) * LAVA_HEAT, v_wp), 1.0);
}
)glsl";

}  // namespace map3d::glsl
