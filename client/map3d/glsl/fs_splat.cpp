// Meshes painted from up to eleven texture layers: three weight textures
// carry one weight per layer (the last alpha darkens), and where the weights
// fall short of one the mesh's own texture fills in. Lit and shadowed like
// the objects, cut open like them.
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

const char* const fs_splat = R"glsl(
uniform sampler2D tex;
uniform sampler2DArray sp_t;
uniform sampler2DArray sp_w;
uniform vec2 sp_size;
uniform vec2 sp_rep[11];
uniform float sp_n;
in vec3 v_n;
in vec2 v_uv;
in vec3 v_wp;

void main() {
  // Every lookup below takes gradients from here, so a layer skipped by its
  // neighbour in the pixel quad does not spoil the mipmap choice.
  vec2 m = v_uv * sp_size;
  vec2 dm_x = dFdx(m);
  vec2 dm_y = dFdy(m);
  vec2 duv_x = dFdx(v_uv);
  vec2 duv_y = dFdy(v_uv);
  if (cut_skip(v_wp)) discard;

  vec4 wa = textureGrad(sp_w, vec3(v_uv, 0.0), duv_x, duv_y);
  vec4 wb = textureGrad(sp_w, vec3(v_uv, 1.0), duv_x, duv_y);
  vec4 wc = textureGrad(sp_w, vec3(v_uv, 2.0), duv_x, duv_y);
  float w[11];
  w[0] = wa.r;
  w[1] = wa.g;
  w[2] = wa.b;
  w[3] = wa.a;
  w[4] = wb.r;
  w[5] = wb.g;
  w[6] = wb.b;
  w[7] = wb.a;
  w[8] = wc.r;
  w[9] = wc.g;
  w[10] = wc.b;

  vec3 c = vec3(0.0);
  float ws = 0.0;
  for (int i = 0; i < 11; i++) {
    if (float(i) < sp_n && w[i] > 0.0) {
      vec2 rep = sp_rep[i];
      c += textureGrad(sp_t, vec3(m * rep, float(i)), dm_x * rep, dm_y * rep).rgb * w[i];
      ws += w[i];
    }
  }
  c *= 1.0 - 0.3 * wc.a;
  if (ws < 0.999) c += textureGrad(tex, v_uv, duv_x, duv_y).rgb * (1.0 - ws);
  gl_FragColor = vec4(fogged(encode(c * lambert(v_n, v_wp, true)), v_wp), cut_out_alpha());
}
)glsl";

}  // namespace map3d::glsl
