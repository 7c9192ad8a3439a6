// The freeze fragment shader: desaturates and cools the canvas, lets frost
// climb from the feet and lines the silhouette with an icy rim. Its output
// is premultiplied.
#include "client/effects/shaders/freeze_fx_resources.h"

namespace freeze_fx {

// Returns the fragment program that tints a canvas whose colours are premultiplied by alpha. It
// divides alpha out, greys and cools the colour, mixes in frost up to a noisy height above
// u_anchor, adds the rim, and multiplies by alpha again before adding a halo outside the
// silhouette. u_k scales each of these effects, so at 0 the canvas passes through, while u_grow
// raises only the frost line. The result needs a blend that does not scale the source by its
// alpha, such as premultiplied_blend; gl_Color.a fades colour and alpha together.
const char* freeze_shader_source() {
  // The uniform names are the interface to whoever sets them, and u_size and u_hd must be nonzero
  // because they are divisors. S reads whole texels with y downwards, undoes a flipped render
  // texture and returns transparent outside the canvas, so a silhouette touching the border still
  // gets a rim. With u_frostH 40 and u_grow 0.5 the frost line lies near 20, and no frost shows
  // until u_grow reaches 0.05. u_stick takes the frost pattern from the drawing's own brightness
  // instead of from noise. The halo takes the strongest of three distances in twelve directions,
  // weighted down as they get farther.
  return R"GLSL(
uniform sampler2D texture;
uniform vec2 u_size;
uniform vec2 u_anchor;
uniform float u_hd;
uniform float u_k;
uniform float u_grow;
uniform float u_desat;
uniform float u_cool;
uniform float u_frost;
uniform float u_frostH;
uniform float u_frostSoft;
uniform float u_frostScale;
uniform float u_frostBase;
uniform float u_rim;
uniform float u_rimPx;
uniform float u_glow;
uniform float u_glowPx;
uniform float u_stick;
uniform float u_detail;
uniform vec3 u_coolColor;
uniform vec3 u_frostColor;
uniform vec3 u_rimColor;

bool g_flip;

// Texel t (y hacia abajo); transparente fuera del lienzo.
vec4 S(vec2 t) {
  t = floor(t);
  if (t.x < 0.0 || t.y < 0.0 || t.x >= u_size.x || t.y >= u_size.y) return vec4(0.0);
  vec2 c = (t + 0.5) / u_size;
  if (g_flip) c.y = 1.0 - c.y;
  return texture2D(texture, c);
}

vec3 unpremul(vec4 s) { return s.a > 0.0 ? s.rgb / s.a : vec3(0.0); }

float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float vnoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float fbm(vec2 p) {
  float v = 0.0;
  float a = 0.5;
  for (int i = 0; i < 5; ++i) {
    v += a * vnoise(p);
    p *= 2.02;
    a *= 0.5;
  }
  return v;
}

void main() {
  // La textura de render esta invertida; la matriz la endereza.
  g_flip = gl_TextureMatrix[0][1][1] < 0.0;
  vec2 uv = gl_TexCoord[0].xy;
  vec2 t = vec2(uv.x, g_flip ? 1.0 - uv.y : uv.y) * u_size;
  vec4 s = S(t);
  vec3 col = unpremul(s);
  vec2 w = (t - u_anchor) / u_hd;
  float hy = -w.y;
  float lum = dot(col, vec3(0.299, 0.587, 0.114));

  col = mix(col, vec3(lum), u_desat * u_k);
  vec3 iced = lum * u_coolColor * 1.35 + u_coolColor * 0.06;
  col = mix(col, iced, u_cool * u_k);

  if (u_frost > 0.0) {
    float edge = (fbm(0.045 * w + 3.1) - 0.5) * u_frostSoft * 1.6;
    float h = u_frostH * u_grow;
    float cover = 1.0 - smoothstep(h - u_frostSoft * 0.5, h + u_frostSoft * 0.5, hy + edge);
    cover *= step(0.5, 10.0 * u_grow);
    float pat;
    if (u_stick > 0.5) {
      // Compuesto: la escarcha se pega al dibujo.
      float rr = clamp(0.34 / u_frostScale, 1.0, 8.0) * u_hd;
      float sum = 0.0;
      float n = 0.0;
      for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.7853982;
        vec4 q = S(t + rr * vec2(cos(a), sin(a)));
        if (q.a > 0.1) {
          sum += dot(unpremul(q), vec3(0.299, 0.587, 0.114));
          n += 1.0;
        }
      }
      float lb = n > 0.0 ? sum / n : lum;
      float det = lum - lb;
      float lo = mix(0.08, -0.04, u_detail);
      float hi = lo + 0.08;
      float top = s.a * (1.0 - S(t + vec2(0.0, -rr)).a);
      pat = clamp(smoothstep(lo, hi, det) + 0.9 * top + 0.75 * smoothstep(0.25, 0.75, lum),
                  0.0, 1.0);
    } else {
      vec2 q = w * u_frostScale;
      float r1 = 1.0 - abs(2.0 * fbm(q) - 1.0);
      float r2 = 1.0 - abs(2.0 * fbm(2.3 * q + 7.7) - 1.0);
      pat = clamp(1.2 * pow(r1, 4.0) + 0.8 * pow(r2, 6.0) +
                  0.5 * smoothstep(0.55, 0.8, fbm(0.6 * q + 1.3)), 0.0, 1.0);
    }
    float amount = cover * u_frost * u_k * (u_frostBase + (1.0 - u_frostBase) * pat);
    col = mix(col, u_frostColor, amount);
  }

  // Borde helado y halo.
  float rp = u_rimPx * u_hd;
  float gp = u_glowPx * u_hd;
  float minA = 1.0;
  float maxA = 0.0;
  for (int i = 0; i < 12; ++i) {
    float a = float(i) * 0.5235988;
    vec2 d = vec2(cos(a), sin(a));
    minA = min(minA, S(t + d * rp).a);
    if (u_glow > 0.0) {
      maxA = max(maxA, 0.55 * S(t + d * gp).a);
      maxA = max(maxA, 0.85 * S(t + d * gp * 0.5).a);
      maxA = max(maxA, S(t + d * gp * 0.25).a);
    }
  }
  float edgeIn = s.a * (1.0 - minA);
  col = mix(col, u_rimColor, clamp(1.3 * edgeIn * u_rim * u_k, 0.0, 1.0));
  col = clamp(col, 0.0, 1.0);

  vec4 o = vec4(col * s.a, s.a);
  float halo = (1.0 - s.a) * maxA * u_glow * u_k;
  o += vec4(u_rimColor * halo, halo);
  gl_FragColor = o * gl_Color.a;
}
)GLSL";
}

}  // namespace freeze_fx
