// The shadow-map writer: the fragment depth spread over the four bytes of
// an RGBA8 target, for drivers without a depth texture to compare against.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_depth = R"glsl(
uniform sampler2D tex;
uniform float cut;
uniform float clip_ground;
uniform sampler2D lmap;
uniform float lm_gain;

varying vec2 v_uv;
varying vec2 v_uv1;
varying vec3 v_wp;

void main() {
  if (cut > 0.5 && texture2D(tex, v_uv).a < 0.5) discard;
  // Below the ground it would neither show nor hide sprites.
  if (clip_ground > 0.5 && v_wp.z < -0.5) discard;
  if (lm_gain > 0.0) {
    vec3 l = texture2D(lmap, v_uv1).rgb;
    if (max(l.r, max(l.g, l.b)) < 0.05) discard;
  }
  float v = gl_FragCoord.z;
  vec4 r = vec4(fract(v * 16777216.0), fract(v * 65536.0), fract(v * 256.0), v);
  r.yzw -= r.xyz / 256.0;
  gl_FragColor = r * 256.0 / 255.0;
}
)glsl";

}  // namespace map3d::glsl
