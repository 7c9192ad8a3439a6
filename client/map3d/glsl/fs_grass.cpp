// Grass blades: the material's texture tinted per blade, darker at the root
// and a little brighter at the tip, lit by the sky and the shadowed sun as
// flat ground is.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_grass = R"glsl(
uniform sampler2D tex;
uniform vec3 hemi_sky;
uniform vec3 sun_col;
uniform float p_ao;
uniform float p_sat;
uniform float p_bright;

varying vec2 v_uv;
varying vec3 v_wp;
varying vec3 v_col;
varying float v_hk;

void main() {
  vec4 t = texture2D(tex, v_uv);
  if (t.a < 0.5) discard;
  vec3 diffuse = t.rgb * v_col;
  float ao = mix(1.0 - p_ao, 1.0, smoothstep(0.0, 0.85, v_hk)) * (1.0 + 0.18 * smoothstep(0.6, 1.0, v_hk));
  diffuse *= ao * p_bright;
  float grey = dot(diffuse, vec3(0.3, 0.59, 0.11));
  diffuse = mix(vec3(grey), diffuse, p_sat);
  float sh = shadow_at(v_wp, vec3(0.0, 0.0, 1.0));
  vec3 irradiance = hemi_sky + sun_col * max(sun_dir.z, 0.0) * sh;
  gl_FragColor = vec4(fogged(encode(diffuse * irradiance / 3.14159265), v_wp), 1.0);
}
)glsl";

}  // namespace map3d::glsl
