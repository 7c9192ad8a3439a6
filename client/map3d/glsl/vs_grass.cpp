// Grass blades: a gusting sway that grows toward the tip, and a push aside
// and down near the nearest live point of the trails handed in, fading as
// the point ages. Each 16-point trail ends in an empty point, so no segment
// joins two trails.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const vs_grass = R"glsl(
uniform float pxm;
uniform float p_time;
uniform float p_now;
uniform float p_wind;
uniform float p_wind_spd;
uniform vec2 p_wind_dir;
uniform float p_push_r;
uniform float p_push;
uniform float p_rec;
uniform vec3 p_trail[128];
uniform float p_n;

varying vec2 v_uv;
varying vec3 v_wp;
varying vec3 v_col;
varying float v_hk;

void main() {
  vec3 base = gl_Normal;
  float hk = gl_MultiTexCoord0.z;
  float wh = gl_MultiTexCoord0.w;
  float b = hk * hk;
  vec2 bm = base.xy * pxm;

  float ph = p_time * p_wind_spd * 1.7 + dot(bm, vec2(0.45, 0.31));
  float gust = 0.65 + 0.35 * sin(p_time * p_wind_spd * 0.4 + 0.06 * bm.x + 0.04 * bm.y);
  vec2 off = p_wind_dir * (0.65 * sin(ph) + 0.25 * sin(2.3 * ph + 1.7)) * p_wind * gust * b;

  float bd = 1e9;
  float bage = 0.0;
  vec2 bq = vec2(0.0);
  for (int i = 0; i < 127; i++) {
    if (float(i) >= p_n - 1.0) break;
    vec3 a = p_trail[i];
    vec3 c = p_trail[i + 1];
    if (a.z < -1e8) continue;
    float age = p_now - a.z;
    if (age > p_rec) continue;
    bool c_valid = c.z > -1e8;
    vec2 ab = c.xy - a.xy;
    float ab2 = dot(ab, ab);
    if (c_valid && ab2 <= 0.25) continue;
    float u = c_valid ? clamp(dot(base.xy - a.xy, ab) / ab2, 0.0, 1.0) : 0.0;
    vec2 q = a.xy + ab * u;
    float d = length(base.xy - q);
    if (d < bd) {
      bd = d;
      bq = q;
      bage = c_valid ? mix(age, p_now - c.z, u) : age;
    }
  }

  float flt = 0.0;
  if (bd < 1e8) {
    flt = (1.0 - smoothstep(0.3 * p_push_r, p_push_r, bd)) * (1.0 - smoothstep(0.0, p_rec, bage));
    vec2 dir = bd > 0.5 ? (base.xy - bq) / bd : vec2(0.0);
    off += dir * flt * smoothstep(0.0, 0.3 * p_push_r, bd) * p_push * b;
  }

  vec4 p = gl_Vertex + vec4(off, -flt * 0.55 * wh * b, 0.0);
  vec4 wp = gl_ModelViewMatrix * p;
  gl_Position = gl_ProjectionMatrix * wp;
  v_wp = wp.xyz;
  v_uv = gl_MultiTexCoord0.xy;
  v_col = gl_Color.rgb * 1.25;
  v_hk = hk;
}
)glsl";

}  // namespace map3d::glsl
