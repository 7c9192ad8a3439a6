// The tile ground's colour at a world point: the tile-index texel picks a
// layer of the ground arrays (four arrays at most), outside the map a 6 x 4
// pattern repeats unless water or lava continues there. Needs GLSL 1.30.
#include "client/map3d/glsl/glsl_library.h"

namespace map3d::glsl {

const char* const glsl_tile_ground = R"glsl(
uniform sampler2D idx;
uniform sampler2DArray t0;
uniform sampler2DArray t1;
uniform sampler2DArray t2;
uniform sampler2DArray t3;
uniform float layers;
uniform float outside[24];
uniform vec2 map_size;
uniform sampler2D wmask;
uniform float has_wmask;
uniform float outside_hole;

vec4 ground_tile_qm(vec3 wp) {
  vec2 q = (wp.xy + 16.0) / 32.0;
  vec2 c = floor(q);
  // Gradients of the unwrapped position keep the mip level steady across
  // tile borders, and are taken before any branch.
  vec2 gx = dFdx(q);
  vec2 gy = dFdy(q);
  float layer;
  if (c.x < 0.0 || c.y < 0.0 || c.x > map_size.x - 1.0 || c.y > map_size.y - 1.0) {
    if (has_wmask > 0.5 && textureLod(wmask, clamp(q / map_size, 0.0, 1.0), 0.0).r > 0.5) return vec4(0.0);
    if (outside_hole > 0.5) return vec4(0.0);
    int k = int(mod(c.y, 4.0)) * 6 + int(mod(c.x, 6.0));
    layer = outside[k];
  } else {
    vec4 e = texelFetch(idx, ivec2(c), 0);
#ifdef GROUND_ONLY_ALPHA
    if (e.b > 0.5) return vec4(1.0);
#endif
    layer = floor(e.r * 255.0 + 0.5) + floor(e.g * 255.0 + 0.5) * 256.0;
  }
  vec2 f = fract(q);
  if (layer < layers) return textureGrad(t0, vec3(f, layer), gx, gy);
  layer -= layers;
  if (layer < layers) return textureGrad(t1, vec3(f, layer), gx, gy);
  layer -= layers;
  if (layer < layers) return textureGrad(t2, vec3(f, layer), gx, gy);
  layer -= layers;
  if (layer < layers) return textureGrad(t3, vec3(f, layer), gx, gy);
  return vec4(1.0, 0.0, 1.0, 1.0);
}
)glsl";

}  // namespace map3d::glsl
