// The login burn's three GLSL programs: one vertex program, and fragment
// programs for the burning paper, the flames along the front and the smoke.
#pragma once

#include "client/ui/frontend/login_look/login_shader_noise.h"

// Compares each fragment's burn value with the moving front: a positive difference d is paper
// still to burn, a negative one is ground already passed. The vertex program divides the vertex
// position by the logical size, so the burn map is looked up by screen place while the paper keeps
// its own texture coordinates. The common text supplies burn_at and fuel to the fragment programs
// and must come before them, after the noise that defines m_fbm and m_hash. Its v_screen and
// logical declarations have to match those of the vertex program.
inline constexpr char kBurnVertexGlsl[] = R"(
uniform vec2 logical;
varying vec2 v_screen;
void main() {
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
  gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
  gl_FrontColor = gl_Color;
  v_screen = gl_Vertex.xy / logical;
}
)";

// Shared head of every burn fragment program (the noise is pasted before it).
inline constexpr char kBurnCommonGlsl[] = R"(
uniform sampler2D burn;
uniform float front;
uniform vec2 logical;
varying vec2 v_screen;
float burn_at(vec2 uv) {
  vec4 t = texture2D(burn, uv);
  return (t.r * 65280.0 + t.g * 255.0) / 65535.0;
}
float sq(float x) { return x * x; }
float fuel(vec2 uv) {
  if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return 0.0;
  float d = burn_at(uv) - front;
  float v = exp(-sq((d - 0.004) / 0.008));
  if (d < 0.0) v += 0.35 * exp(-sq((d + 0.014) / 0.012));
  return v;
}
)";

// The bands run outwards from the front: near-black rim, char, then scorch fading into the
// untouched paper. Each division sits in a branch reached only when its band has some width, so
// equal limits can't divide by zero. Halfway through the scorch band h is 0.5 and the brown is
// mixed in at about 0.26. Alpha climbs over the distance soft, which softens the edge of the hole.
inline constexpr char kBurnPaperGlsl[] = R"(
uniform sampler2D paper;
uniform float rimW;
uniform float charW;
uniform float scorchW;
uniform float soft;
uniform float alpha;
void main() {
  float d = burn_at(v_screen) - front;
  if (d <= 0.0) discard;
  vec3 col = texture2D(paper, gl_TexCoord[0].xy).rgb;
  if (d < rimW) {
    col = vec3(8.0, 4.0, 2.0) / 255.0;
  } else if (d < charW) {
    float h = (d - rimW) / (charW - rimW);
    col = mix(col, vec3(14.0 + 20.0 * (1.0 - h), 8.0, 5.0) / 255.0, 1.0 - 0.15 * h);
  } else if (d < scorchW) {
    float h = (d - charW) / (scorchW - charW);
    col = mix(col, vec3(70.0, 38.0, 14.0) / 255.0, 0.784 * pow(1.0 - h, 1.6));
  }
  gl_FragColor = vec4(col, min(1.0, d / soft) * alpha);
}
)";

// Each pixel looks for fuel at 24 points towards larger y and keeps the strongest and its distance
// h. The noise threshold rises with h, so flames break up at their tips: at h = 0 it starts at
// -0.05, at h = 1 only noise above about 0.81 shows. The per-pixel jitter shifts the sample points
// to hide banding. The rim term r peaks at 1 on the front and falls to 0 at -soft and rimW.
inline constexpr char kBurnFireGlsl[] = R"(
uniform float time;
uniform float height;
uniform float power;
uniform float detail;
uniform float speed;
uniform float aspect;
uniform float fade;
uniform float rim;
uniform float rimW;
uniform float charW;
uniform float soft;
uniform vec3 rimColor;
vec3 ramp(float x) {
  vec3 c = vec3(0.55, 0.06, 0.01) * smoothstep(0.0, 0.25, x);
  c = mix(c, vec3(1.0, 0.32, 0.05), smoothstep(0.15, 0.45, x));
  c = mix(c, vec3(1.0, 0.62, 0.16), smoothstep(0.4, 0.7, x));
  c = mix(c, vec3(1.0, 0.86, 0.5), smoothstep(0.65, 0.95, x));
  c = mix(c, vec3(1.0, 0.97, 0.88), smoothstep(0.95, 1.3, x));
  return c;
}
void main() {
  vec2 p = v_screen;
  float t = time * speed;
  vec2 q = vec2(p.x * aspect, p.y * 0.55) * (9.0 / detail);
  float na = m_fbm(0.7 * q + vec2(0.0, 1.4 * t));
  float nb = m_fbm(1.9 * q + vec2(0.22 * t, 3.1 * t) + 3.1);
  float jitter = m_hash(gl_FragCoord.xy);
  float f = 0.0;
  float h = 0.0;
  for (int i = 0; i < 24; ++i) {
    float fi = (float(i) + jitter) / 24.0;
    vec2 s = p + vec2((na - 0.5) * 0.07 * fi * height, fi * height * 0.11);
    float v = fuel(s) * (1.0 - 0.8 * fi);
    if (v > f) { f = v; h = fi; }
  }
  float flame = f * smoothstep(1.1 * h - 0.05, 1.1 * h + 0.25, 1.3 * nb);
  flame = pow(clamp(flame, 0.0, 1.6), 1.3) * power * fade;
  vec3 c = ramp(flame) * clamp(flame, 0.0, 1.0);
  float d = burn_at(p) - front;
  float r = 0.0;
  float e = 0.0;
  if (d > -soft && d < rimW) r = d < 0.0 ? 1.0 + d / soft : 1.0 - d / rimW;
  if (d > rimW && d < charW) {
    float hc = (d - rimW) / (charW - rimW);
    if (hc < 0.35) e = 0.549 * (1.0 - hc / 0.35);
  }
  vec3 rc = vec3(1.0, min(1.0, rimColor.g + 0.47 * r), min(1.0, rimColor.b + 0.353 * r * r))
          * pow(max(r, 0.0), 0.7);
  vec3 glow = rimColor * (0.7 * exp(-sq(d / 0.008)) + 0.45 * exp(-sq(d / 0.022))) * 0.6;
  c += (rc + vec3(rimColor.r, 0.5 * rimColor.g, 0.0) * e + glow) * rim * fade;
  gl_FragColor = vec4(c, 1.0);
}
)";

// The 14 samples include both ends, reaching from 0.04 to 0.34 of height, and fuel counts a
// quarter as much at the far end. The colour is already multiplied by a, so a blend that applies
// source alpha again would darken the smoke twice.
inline constexpr char kBurnSmokeGlsl[] = R"(
uniform float time;
uniform float height;
uniform float amount;
uniform float aspect;
uniform float fade;
void main() {
  vec2 p = v_screen;
  vec2 q = vec2(p.x * aspect, p.y) * 4.0;
  float na = m_fbm(q + vec2(0.08 * time, 0.55 * time));
  float nb = m_fbm(2.1 * q + vec2(-0.1 * time, 0.9 * time) + 7.7);
  float s = 0.0;
  for (int i = 0; i < 14; ++i) {
    float fi = float(i) / 13.0;
    vec2 at = p + vec2((na - 0.5) * 0.12 * fi, (0.04 + 0.3 * fi) * height);
    s = max(s, fuel(at) * (1.0 - 0.75 * fi));
  }
  float a = clamp(s * smoothstep(0.25, 0.75, nb) * 0.75 * amount * fade, 0.0, 0.85);
  gl_FragColor = vec4(vec3(0.075, 0.066, 0.06) * a, a);
}
)";
