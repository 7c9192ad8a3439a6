// The value-noise functions the front end's shader programs share, as GLSL
// text to paste into a fragment program.
#pragma once

inline constexpr char kLoginNoiseGlsl[] = R"(
float m_hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float m_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = m_hash(i);
  float b = m_hash(i + vec2(1.0, 0.0));
  float c = m_hash(i + vec2(0.0, 1.0));
  float d = m_hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
float m_fbm(vec2 p) {
  float v = 0.0;
  float a = 0.5;
  for (int i = 0; i < 5; ++i) {
    v += a * m_noise(p);
    p = p * 2.03 + vec2(17.1, 9.3);
    a *= 0.5;
  }
  return v;
}
)";
