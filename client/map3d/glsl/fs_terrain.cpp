// Relief terrain: the tile ground on flat parts, rock and cliff textures
// projected three ways on steep wall and mountain faces, and the abyss
// fading to near black with depth. Heights above the ground shift the
// ground lookup up the map (the map art was drawn that way).
#include "client/map3d/glsl/program_bodies.h"

namespace map3d::glsl {

// World positions and normals are both swizzled to y-up, and the two must stay in step for the
// triplanar weights to match their planes. Weights are fourth powers scaled to sum to one: a
// normal of (0.6, 0.8, 0) gives 0.24 and 0.76. lit is relative to level ground, where it is
// exactly 1, so flat parts keep the tile art's brightness. ck_w makes both textures load where the
// cliff share changes between neighbouring pixels; the explicit gradients allow these lookups
// inside branches.
const char* const fs_terrain = R"glsl(
uniform sampler2D rock;
uniform sampler2D cliff;
uniform float cliff_scale;
uniform vec3 cliff_tint;
uniform float rock_all;
uniform float abyss_on;
uniform float para;
uniform float plat_k;
uniform sampler2D chasm;
in vec3 v_n;
in vec3 v_wp;
in float v_wall;
in float v_mount;

// Gradients of the three projections are taken up front, where every
// fragment of the quad is still running, and passed to the lookups.
struct planes {
  vec2 zy, xz, xy;
  vec2 dzy_x, dzy_y, dxz_x, dxz_y, dxy_x, dxy_y;
};

planes planes_at(vec3 w3, float k) {
  planes p;
  p.zy = k * w3.zy;
  p.xz = k * w3.xz;
  p.xy = k * w3.xy;
  p.dzy_x = dFdx(p.zy);
  p.dzy_y = dFdy(p.zy);
  p.dxz_x = dFdx(p.xz);
  p.dxz_y = dFdy(p.xz);
  p.dxy_x = dFdx(p.xy);
  p.dxy_y = dFdy(p.xy);
  return p;
}

vec3 triplanar(sampler2D s, planes p, vec3 bw) {
  return textureGrad(s, p.zy, p.dzy_x, p.dzy_y).rgb * bw.x + textureGrad(s, p.xz, p.dxz_x, p.dxz_y).rgb * bw.y +
         textureGrad(s, p.xy, p.dxy_x, p.dxy_y).rgb * bw.z;
}

void main() {
  float rel = v_wp.z * pxm;
  float dpt = abyss_on * max(-rel, 0.0);
  float rf = rel > 0.0 ? rel / max(plat_k, 0.001) : rel;

  vec2 pq = v_wp.xy - vec2(0.0, para * rf / pxm);
  // Shifted past the map's top row there is nothing drawn for it.
  if (pq.y < -15.5) pq = v_wp.xy;

  vec3 ny = normalize(v_n).xzy;
  float wall_k = clamp(5.0 * v_wall, 0.0, 1.0);
  float mount_k = max(clamp(5.0 * v_mount, 0.0, 1.0), rock_all);
  float ck_k = mount_k * (1.0 - wall_k);
  float ck_w = fwidth(ck_k);
  vec3 w3 = vec3(v_wp.x, v_wp.z, v_wp.y) * pxm;
  planes rock_planes = planes_at(w3, 0.85);
  planes cliff_planes = planes_at(w3, cliff_scale);

  vec4 g = ground_tile(vec3(pq, v_wp.z));
  if (g.a < 0.5 && dpt < 0.05) discard;
  if (g.a < 0.5) g = vec4(0.07, 0.06, 0.06, 1.0);

  float in_band = 1.0;
  if (dpt > 0.05) {
    ivec2 tile = ivec2(clamp(floor((pq + 16.0) / 32.0), vec2(0.0), max(map_size - 1.0, vec2(0.0))));
    in_band = texelFetch(chasm, tile, 0).r;
  }

  vec3 sy = sun_dir.xzy;
  float lit = (0.68 + 0.6 * max(dot(ny, sy), 0.0)) / (0.68 + 0.6 * max(sy.y, 0.0));

  float steep = smoothstep(0.3, 0.62, 1.0 - ny.y) * max(wall_k, mount_k);
  steep *= 1.0 - para * in_band * smoothstep(0.35, 0.6, ny.z / max(length(ny.xz), 0.001));

  vec3 col = g.rgb;
  if (steep > 0.001) {
    vec3 bw = ny * ny;
    bw *= bw;
    bw /= bw.x + bw.y + bw.z;
    vec3 rk = vec3(0.0);
    vec3 ck = vec3(0.0);
    if (ck_k < 1.0 || ck_w > 0.0) rk = triplanar(rock, rock_planes, bw);
    if (ck_k > 0.0 || ck_w > 0.0) ck = triplanar(cliff, cliff_planes, bw);
    col = mix(g.rgb, mix(rk * vec3(1.02, 0.95, 0.84), ck * cliff_tint, ck_k), steep);
  }

  col *= mix(1.0, 0.02, smoothstep(0.4, 6.0, dpt));
  gl_FragColor = vec4(fogged(encode(col * lit), v_wp), 1.0);
}
)glsl";

}  // namespace map3d::glsl
