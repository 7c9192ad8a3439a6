// Water surfaces and frozen lakes. Works in y-up metres: rippled by three
// scrolling normal-map reads, tinted from shallow to deep with the view
// angle, reflecting the sky by Fresnel; ice shows depth, cracks, trapped
// bubbles and frost drifting in from the shore.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_water = R"glsl(
uniform sampler2D nmap;
uniform sampler2D wmask;
uniform vec4 wbox;
uniform float use_mask;
uniform float waves;
uniform float ice;
uniform vec3 shallow;
uniform vec3 deep;
uniform vec3 sky_lin;

varying vec3 v_wp;

vec2 hash2(vec2 p) {
  return fract(sin(vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)))) * 43758.5453);
}

// Second-nearest minus nearest feature distance: near zero along cracks.
float edge(vec2 x) {
  vec2 cell = floor(x);
  vec2 f = fract(x);
  float d1 = 8.0;
  float d2 = 8.0;
  for (int j = -1; j <= 1; j++) {
    for (int i = -1; i <= 1; i++) {
      vec2 g = vec2(float(i), float(j));
      float d = length(g + hash2(cell + g) - f);
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  }
  return d2 - d1;
}

float ice_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash2(i).x;
  float b = hash2(i + vec2(1.0, 0.0)).x;
  float c = hash2(i + vec2(0.0, 1.0)).x;
  float d = hash2(i + vec2(1.0, 1.0)).x;
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

float fbm(vec2 p) {
  const mat2 rot = mat2(0.8, -0.6, 0.6, 0.8);
  float s = 0.0;
  float amp = 0.5;
  for (int k = 0; k < 4; k++) {
    s += amp * ice_noise(p);
    amp *= 0.5;
    p = rot * p * 2.03 + 1.7;
  }
  return s / 0.9375;
}

float bubbles(vec2 p) {
  vec2 cell = floor(p);
  vec2 f = fract(p);
  float b = 0.0;
  for (int j = -1; j <= 1; j++) {
    for (int i = -1; i <= 1; i++) {
      vec2 g = vec2(float(i), float(j));
      vec2 h = hash2(cell + g);
      if (h.x > 0.7) {
        float radius = 0.05 + 0.1 * h.y;
        b = max(b, 1.0 - smoothstep(0.35 * radius, radius, length(g + h - f)));
      }
    }
  }
  return b;
}

vec3 L(vec3 c) {
  return pow(c, vec3(2.2));
}

vec2 mask_uv(vec2 xz) {
  return clamp((xz - wbox.xy) * wbox.zw, 0.0, 1.0);
}

void main() {
  vec3 w3 = vec3(v_wp.x, v_wp.z, v_wp.y) * pxm;
  if (use_mask > 0.5 && texture2D(wmask, mask_uv(w3.xz)).r < 0.5) discard;

  vec2 p = w3.xz;
  vec2 s = (texture2D(nmap, p * 0.19 + vec2(0.019, 0.011) * time).rg - 0.5)
         + (texture2D(nmap, p * 0.41 + vec2(-0.015, 0.023) * time).rg - 0.5) * 0.8
         + (texture2D(nmap, p * 1.07 + vec2(0.043, -0.036) * time).rg - 0.5) * 0.45;
  s *= waves;

  vec3 N = normalize(vec3(-s.x, 1.0, -s.y));
  vec3 V = normalize(eye.xzy * pxm - w3);
  float cosT = clamp(dot(N, V), 0.0, 1.0);
  float F = 0.03 + 0.97 * pow(1.0 - cosT, 5.0);

  vec3 body = mix(shallow, deep, smoothstep(0.1, 0.95, 1.0 - cosT));
  float R = clamp(1.15 * F + 0.1, 0.0, 0.95);
  vec3 col = mix(body, sky_lin, R);

  vec3 H = normalize(normalize(sun_dir.xzy) + V);
  float nh = max(dot(N, H), 0.0);
  vec3 glint = vec3(1.0, 0.95, 0.85) * (2.4 * pow(nh, 280.0) + 0.08 * pow(nh, 36.0));
  float a = max(mix(0.5, 0.97, smoothstep(0.0, 0.85, 1.0 - cosT)), R);

#ifndef ICE_OFF
  if (ice > 0.5) {
    vec2 par = -V.xz / max(V.y, 0.3);
    vec3 dp = mix(L(vec3(0.06, 0.17, 0.25)), L(vec3(0.17, 0.37, 0.47)), smoothstep(0.25, 0.75, fbm(0.045 * p)));
    dp = mix(dp, L(vec3(0.30, 0.47, 0.55)), smoothstep(0.55, 0.9, fbm(0.13 * p + 17.0)) * 0.5);

    float wet = 0.0;
    for (int k = 0; k < 8; k++) {
      float ang = float(k) * 0.7853982;
      wet += texture2D(wmask, mask_uv(p + 1.6 * vec2(cos(ang), sin(ang)))).r;
    }
    float shore = 1.0 - wet / 8.0;

    float bub = bubbles(2.6 * (p + 0.22 * par)) * smoothstep(0.42, 0.72, fbm(0.11 * p + 4.0));
    float dcr = (1.0 - smoothstep(0.0, 0.05, edge(0.085 * (p + 0.5 * par)
                                                 + 1.4 * vec2(fbm(0.04 * p + 9.0), fbm(0.04 * p + 2.0)))))
              * smoothstep(0.45, 0.7, fbm(0.05 * p + 13.0));
    vec3 inside = mix(dp, L(vec3(0.60, 0.80, 0.88)), 0.38 * dcr);
    inside = mix(inside, L(vec3(0.86, 0.95, 0.99)), 0.75 * bub);

    float cr = (1.0 - smoothstep(0.0, 0.026, edge(0.11 * p + 1.7 * vec2(fbm(0.05 * p), fbm(0.05 * p + 3.3)))))
             * smoothstep(0.36, 0.62, fbm(0.06 * p + 21.0));
    float hair = (1.0 - smoothstep(0.0, 0.03, edge(0.7 * p + 0.8 * vec2(fbm(0.3 * p), fbm(0.3 * p + 5.0)))))
               * smoothstep(0.56, 0.8, fbm(0.13 * p + 31.0)) * 0.55;

    vec2 pw = mat2(0.94, -0.34, 0.34, 0.94) * p;
    float drift = 0.7 * fbm(vec2(0.08 * pw.x, 0.45 * pw.y)) + 0.3 * fbm(1.6 * p);
    float frost = smoothstep(0.55, 0.8, drift + 0.6 * shore);

    col = mix(inside, sky_lin, clamp(1.25 * F + 0.08, 0.0, 0.85));
    col = mix(col, L(vec3(0.92, 0.97, 1.0)), clamp(0.85 * cr + hair, 0.0, 1.0));
    col = mix(col, L(vec3(0.93, 0.95, 0.98)), 0.9 * frost);
    glint = vec3(1.0, 0.98, 0.94) * (6.0 * pow(nh, 900.0) + 0.1 * pow(nh, 60.0)) * (1.0 - frost);
    a = 1.0;
  }
#endif

  // Dividing by the alpha keeps the glint as bright as it is after blending.
  gl_FragColor = vec4(fogged(encode(col + glint / max(a, 0.3)), v_wp), a);
}
)glsl";

}  // namespace map3d::glsl
