// The map's static meshes: textured and lit, or baked-lit from a light map;
// the mode picks the under-water, washed, buried, unlit, lake-bed and
// lava-wall looks, and a sand storm can heap sand on feet and roofs.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

// A light-mapped mesh returns early, so modes, sand and the sun do not touch it; its 0.05 darkness
// test is the one fs_depth makes, which keeps the drawn shape and its shadow alike. The meaning of
// param depends on the mode: ripple strength in mode 1, but the depth of the full effect in mode 3
// and above 6.5, where it is a divisor and must not be zero. The lava-wall glow is added after
// lambert, so shadow does not dim it, and mode 3 darkens only after fogging.
const char* const fs_objects = R"glsl(
uniform sampler2D tex;
uniform sampler2D wmask;
uniform vec4 wbox;
uniform float has_tex;
uniform float cut;
uniform vec3 color;
uniform float use_vcol;
uniform float mode;
uniform float param;
uniform float receive;
uniform sampler2D lmap;
uniform float lm_gain;
uniform float s_amt;
uniform float s_gz;
uniform float s_tree;
uniform float s_base;
uniform float s_roof;
uniform float s_noise;
uniform float s_edge;
uniform float s_opac;
uniform float s_grain;
uniform float s_scale;
uniform vec3 s_col;

varying vec3 v_n;
varying vec2 v_uv;
varying vec2 v_uv1;
varying vec3 v_wp;
varying vec3 v_col;

// No sin here: the sand grain must look the same on every driver.
float sand_hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float sand_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = sand_hash(i);
  float b = sand_hash(i + vec2(1.0, 0.0));
  float c = sand_hash(i + vec2(0.0, 1.0));
  float d = sand_hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

float sand_fractal(vec2 p) {
  float s = 0.0;
  float amp = 0.5;
  for (int k = 0; k < 4; k++) {
    s += amp * sand_noise(p);
    amp *= 0.5;
    p = p * 2.03 + 17.1;
  }
  return s / 0.9375;
}

float sand_spread(float v) {
  return clamp((v - 0.5) * 2.6 + 0.5, 0.0, 1.0);
}

// How much sand covers a point: a heap at the mesh's foot and drifts on
// faces that look up; dark crevices hold more.
float sand_cover(vec3 wp, vec3 n, float lum) {
  bool tree = s_tree > 0.5;
  float h = wp.z - s_gz;
  vec2 q = (wp.xy + vec2(0.37 * wp.z, -0.21 * wp.z)) / s_scale;
  float crev = (0.42 - lum) * 0.6;
  float base = 0.0;
  if (h < s_base * s_amt * (1.0 + 0.8 * s_noise) * 1.11) {
    float top = s_base * s_amt * mix(1.0, 0.2 + 1.6 * sand_spread(sand_fractal(q)), s_noise) * (1.0 + 0.4 * crev);
    float soft = max(0.6, top * s_edge * 0.9);
    if (tree) {
      top = min(top, 0.45 / pxm);
      soft = max(0.6, 0.6 * top);
    }
    base = top > 0.4 ? 1.0 - smoothstep(top - soft, top, h) : 0.0;
  }
  float roof = 0.0;
  if (n.z > 0.30) {
    float up = smoothstep(0.30, 0.72, n.z);
    float cov = s_roof * s_amt;
    float nv = mix(0.5, sand_spread(sand_fractal(1.7 * q + 3.3)), s_noise) + 0.35 * crev;
    float w = tree ? 0.3 : 0.04 + 0.22 * s_edge;
    roof = up * smoothstep(1.0 - cov - w, 1.0 - cov + w, nv) * (tree ? 0.55 : 1.0);
  }
  return clamp(max(base, roof), 0.0, 1.0) * s_opac;
}

vec3 sand_colour(vec3 wp, float lum) {
  vec2 gp = wp.xy + vec2(0.71 * wp.z, 1.13 * wp.z);
  float g = 0.6 * sand_noise(0.85 * gp) + 0.4 * sand_noise(2.3 * gp + 9.1);
  float relief = mix(1.0, 0.72 + 0.56 * clamp(1.8 * lum, 0.0, 1.0), 0.55);
  return s_col * relief * (1.0 - 0.3 * s_grain + 0.6 * s_grain * g) * (0.9 + 0.1 * sand_noise(gp / 7.0));
}

bool is_mode(float m) {
  return abs(mode - m) < 0.5;
}

void main() {
  vec4 t = has_tex > 0.5 ? texture2D(tex, v_uv) : vec4(1.0);
  if ((cut > 0.5 && t.a < 0.5) || cut_skip(v_wp)) discard;

  // Baked light already holds sun and shadow; dark texels are rock inside.
  if (lm_gain > 0.0) {
    vec3 l = texture2D(lmap, v_uv1).rgb;
    if (max(l.r, max(l.g, l.b)) < 0.05) discard;
    gl_FragColor = vec4(fogged(clamp(encode(color * t.rgb) * l * lm_gain, 0.0, 1.0), v_wp), cut_out_alpha());
    return;
  }

  vec3 wm = v_wp * pxm;
  vec3 diffuse = color * (use_vcol > 0.5 ? v_col : vec3(1.0));
  diffuse *= is_mode(2.0) ? mix(t.rgb, vec3(1.0), 0.6) : t.rgb;

  if (is_mode(1.0)) {
    float dpt = clamp(-wm.z / 0.8, 0.0, 1.0);
    diffuse *= mix(1.0, 0.72, dpt);
    diffuse += caustic(wm.xy) * param * vec3(0.8, 1.0, 0.95) * dpt;
  }

  vec3 glow = vec3(0.0);
  if (mode > 6.5) {
    float k = clamp(-wm.z / param, 0.0, 1.0);
    diffuse *= 0.55;
    glow = vec3(0.35, 0.07, 0.01) * k * k * 0.5;
  } else if (is_mode(6.0)) {
    vec2 mc = clamp((wm.xy - wbox.xy) * wbox.zw, 0.0, 1.0);
    if (texture2D(wmask, mc).g < 0.5) discard;
    diffuse *= 0.75;
    diffuse += caustic(wm.xy * 0.6) * 0.25 * vec3(0.8, 1.0, 0.95);
  }

#ifndef SAND_OFF
  if (s_amt > 0.0) {
    float lum = dot(t.rgb, vec3(0.299, 0.587, 0.114));
    float sand = sand_cover(v_wp, normalize(v_n), lum);
    if (sand > 0.0) diffuse = mix(diffuse, sand_colour(v_wp, lum), sand * (0.45 + 0.55 * sand));
  }
#endif

  vec3 c = is_mode(4.0) ? diffuse : diffuse * lambert(v_n, v_wp, receive > 0.5) + glow;
  c = fogged(encode(c), v_wp);
  if (is_mode(3.0)) c *= mix(1.0, 0.3, pow(clamp(-wm.z / param, 0.0, 1.0), 0.9));
  gl_FragColor = vec4(c, cut_out_alpha());
}
)glsl";

}  // namespace map3d::glsl
