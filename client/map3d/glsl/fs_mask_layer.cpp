// One layer of the abyss haze: warped value noise read from the shared
// random texture, drifting sideways (even layers one way, odd ones the
// other) and all in +y, shown where the abyss mask marks a chasm. Writes
// premultiplied colour.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_mask_layer = R"glsl(
uniform sampler2D mask;
uniform sampler2D noise_tex;
uniform vec2 map_size;
uniform float layer;
uniform float sc;
uniform vec2 alpha;
uniform vec2 lohi;
uniform vec3 c0;
uniform vec3 c1;

varying vec3 v_wp;

// The bilinear filter of the repeated random texture blends the four
// corners of the cell in one read.
float haze_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = p - i;
  f = f * f * (3.0 - 2.0 * f);
  return texture2D(noise_tex, (mod(i, 256.0) + f + 0.5) / 256.0).r;
}

float haze_fractal(vec2 p) {
  float total = 0.0;
  float amplitude = 0.5;
  for (int k = 0; k < 5; k++) {
    total += amplitude * haze_noise(p);
    p = p * 2.03 + vec2(17.1, 9.3);
    amplitude *= 0.5;
  }
  return total;
}

void main() {
  float m = texture2D(mask, (v_wp.xy + 16.0) / 32.0 / map_size).r;
  if (m < 0.02) discard;
  vec2 w = v_wp.xy * pxm;
  float s = mod(layer, 2.0) < 0.5 ? 1.0 : -1.0;
  // The pattern at w is the noise at q, so taking time off q carries it
  // along +x (even layers) or -x (odd ones) and along +y.
  vec2 q = w * sc - vec2(s * time * 0.11, time * 0.06) + layer * 13.7;
  vec2 warp = vec2(haze_fractal(0.5 * q + vec2(0.05 * time, 0.0)),
                   haze_fractal(0.5 * q - vec2(0.0, 0.04 * time) + 7.3));
  float dens = smoothstep(lohi.x, lohi.y, haze_fractal(q + 2.0 * warp));
  float a = m * mix(alpha.x, alpha.y, dens);
  gl_FragColor = vec4(fogged(mix(c0, c1, dens), v_wp) * a, a);
}
)glsl";

}  // namespace map3d::glsl
