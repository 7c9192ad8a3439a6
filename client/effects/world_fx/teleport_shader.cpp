// The teleport effect's fragment shader: the character canvas twisted,
// sunk, shaken or burnt away by progress u_t (legacy pipeline).
#include "client/effects/world_fx/teleport_fx_resources.h"

#include <string>

#include "client/effects/shaders/shader_noise.h"

namespace qm::client::teleport_fx {

// Every mode measures q from u_anchor in steps of u_px texels and reads the canvas through S,
// which snaps to a whole texel and gives transparent black outside it. main sets flip before
// anything else because S reads it. kGlslValueNoise is spliced in ahead of fbm, which calls noise.
// Each branch must fill col and a, while add starts at zero. C divides the alpha out of a sample
// and the last line multiplies it back, so the output is premultiplied with add as extra light.
// Mode 4 at t = 1 and u_height 40 samples 47 units higher, a sink of 40 + 7.
const char* teleport_shader_source() {
  static const std::string source = R"(#version 120
uniform sampler2D texture;
uniform vec2 u_size;
uniform vec2 u_anchor;
uniform float u_px;
uniform float u_t;
uniform float u_time;
uniform float u_glow;
uniform float u_flash;
uniform float u_height;
uniform int u_mode;
uniform vec3 u_color;

float flip;

vec4 S(vec2 q) {
  vec2 t = floor(u_anchor + q * u_px);
  if (t.x < 0.0 || t.y < 0.0 || t.x >= u_size.x || t.y >= u_size.y) return vec4(0.0);
  vec2 uv = (t + 0.5) / u_size;
  if (flip > 0.5) uv.y = 1.0 - uv.y;
  return texture2D(texture, uv);
}
vec3 C(vec4 s) { return s.a > 0.0 ? s.rgb / s.a : vec3(0.0); }
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
)" + std::string(kGlslValueNoise) + R"(float fbm(vec2 p) {
  float v = 0.0;
  float amp = 0.5;
  for (int i = 0; i < 4; ++i) {
    v += amp * noise(p);
    amp *= 0.5;
    p *= 2.03;
  }
  return v;
}
float bolt(float t, float tk) {
  float k = (t - tk) / 0.028;
  return exp(-k * k);
}

void main() {
  flip = gl_TextureMatrix[0][1][1] < 0.0 ? 1.0 : 0.0;
  vec2 uv = gl_TexCoord[0].xy;
  if (flip > 0.5) uv.y = 1.0 - uv.y;
  vec2 q = (uv * u_size - u_anchor) / u_px;
  float t = u_t;
  float H = u_height;
  vec3 hot = mix(u_color, vec3(1.0), 0.45);
  vec3 col;
  vec3 add = vec3(0.0);
  float a;
  if (u_mode == 1) {
    vec2 c = vec2(0.0, -7.0);
    vec2 d = q - c;
    float r = length(d);
    float sc = 1.0 - 0.92 * pow(t, 2.2);
    float ang = 6.5 * t * t * t * exp(-r / 47.0) + 1.4 * t * t;
    float cs = cos(ang);
    float sn = sin(ang);
    vec2 d2 = vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y) / max(sc, 0.03);
    d2.y /= mix(1.0, 0.5, smoothstep(0.45, 1.0, t));
    vec4 s = S(c + d2);
    col = mix(C(s), hot, smoothstep(0.25, 0.85, t) * 0.65);
    add = hot * pow(t, 1.4) * 1.7 * u_glow * s.a;
    a = s.a * (1.0 - smoothstep(0.8, 1.0, t));
  } else if (u_mode == 4) {
    float sink = pow(t, 1.2) * (H + 7.0);
    vec4 s = S(q - vec2(0.0, sink));
    float below = smoothstep(-2.0, 1.0, q.y);
    float near = 1.0 - smoothstep(0.0, 15.0, -q.y);
    a = s.a * (1.0 - below);
    col = mix(C(s), C(s) * 0.45 + u_color * 0.55, near * 0.75);
    add = u_color * near * 0.7 * u_glow * a;
  } else if (u_mode == 5) {
    float jit = (hash(vec2(floor(u_time * 40.0), floor(q.y / 3.0))) - 0.5) * 3.5 * smoothstep(0.05, 0.5, t);
    vec4 s = S(q + vec2(jit, 0.0));
    float fl = max(max(bolt(t, 0.12), bolt(t, 0.3)), max(bolt(t, 0.47), bolt(t, 0.62))) * u_flash;
    float e = smoothstep(0.08, 0.55, t);
    col = mix(C(s), vec3(0.78, 0.86, 1.0) * 1.3, clamp(e * 0.75 + fl, 0.0, 1.0));
    add = (hot * e * 0.6 + vec3(0.85, 0.9, 1.0) * fl * 1.6) * u_glow * s.a;
    float st = noise(q * 1.1 + vec2(u_time * 37.0, u_time * 23.0));
    a = s.a * step(smoothstep(0.62, 1.0, t) * 1.05, st);
  } else if (u_mode == 6) {
    vec4 s = S(q);
    float ht = -q.y / H;
    float n = fbm(q * 0.16 + vec2(0.0, u_time * 1.6));
    float v = n * 0.75 + ht * 0.3 - (t * 1.25 - 0.05);
    float edge = (1.0 - smoothstep(0.0, 0.07, v)) * step(-0.02, v);
    float burn = smoothstep(0.05, 0.55, t) * (1.0 - smoothstep(0.0, 0.45, v));
    col = C(s) * (1.0 - burn * 0.8);
    add = mix(u_color, vec3(1.0, 0.75, 0.5), 0.3) * edge * 1.5 * u_glow * s.a;
    a = s.a * smoothstep(-0.01, 0.015, v);
  } else {
    vec4 s = S(q);
    col = C(s);
    a = s.a;
  }
  gl_FragColor = vec4(col * a + add, a);
}
)";
  // The string is static, so it is put together on the first call only and later calls return the
  // same pointer. That pointer stays valid until static objects are destroyed at exit, and a
  // caller may keep it without copying; a plain local string would leave it dangling on return. It
  // is a std::string rather than one literal because the noise functions are joined in at run
  // time.
  return source.c_str();
}

}  // namespace qm::client::teleport_fx
