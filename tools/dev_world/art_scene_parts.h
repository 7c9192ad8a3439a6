// The pieces the development world's 3D scenes are built from: flat-shaded
// meshes, grained pictures, the floor atlas and the models' placing.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/m3d_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world::scene_parts {

using qm::test::M3dBytes;
using qm::test::M3dFile;
using qm::test::M3dMesh;
using qm::test::M3dModelPart;

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTileMetres = kTilePixels * kMap3dScale;
// Textures repeat once per this many metres of a surface.
inline constexpr float kTextureMetres = 0.7f;
// The side of a floor layer and of the small model pictures.
inline constexpr int kLayerPixels = 32;

struct V3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline V3 normalised(V3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0.0f ? V3{v.x / l, v.y / l, v.z / l} : v;
}

inline std::int8_t normal_byte(float c) { return static_cast<std::int8_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 127.0f)); }

// Flat-shaded geometry in model space (metres, y up): each face has its own
// vertices carrying the face's normal.
class MeshBuilder {
 public:
  // a, b along the bottom edge, c, d along the top; the texture runs u_len
  // repetitions from a to b and v_len from the bottom up.
  void quad(V3 a, V3 b, V3 c, V3 d, V3 n, float u_len, float v_len) {
    const std::uint32_t i = vertex(a, n, 0.0f, v_len);
    vertex(b, n, u_len, v_len);
    vertex(c, n, u_len, 0.0f);
    vertex(d, n, 0.0f, 0.0f);
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  }
  void triangle(V3 a, V3 b, V3 c, V3 n, std::array<float, 6> uv) {
    const std::uint32_t i = vertex(a, n, uv[0], uv[1]);
    vertex(b, n, uv[2], uv[3]);
    vertex(c, n, uv[4], uv[5]);
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2});
  }
  // The sides and top of a box (its bottom stands on the ground).
  void box(V3 lo, V3 hi) {
    const float w = (hi.x - lo.x) / kTextureMetres;
    const float h = (hi.y - lo.y) / kTextureMetres;
    const float d = (hi.z - lo.z) / kTextureMetres;
    quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1}, w, h);
    quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {0, 0, -1}, w, h);
    quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {1, 0, 0}, d, h);
    quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0}, d, h);
    quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0}, w, d);
  }
  // A roof whose ridge runs along x over walls of half sizes hw, hd whose
  // tops are at `base`.
  void gable_roof(float hw, float hd, float base, float rise, float overhang) {
    const float x0 = -hw - overhang, x1 = hw + overhang, z1 = hd + overhang, top = base + rise;
    const float slope = std::hypot(z1, rise) / kTextureMetres;
    const float length = (x1 - x0) / kTextureMetres;
    quad({x0, base, z1}, {x1, base, z1}, {x1, top, 0}, {x0, top, 0}, normalised({0, z1, rise}), length, slope);
    quad({x1, base, -z1}, {x0, base, -z1}, {x0, top, 0}, {x1, top, 0}, normalised({0, z1, -rise}), length, slope);
    const float s = hd / kTextureMetres;
    for (const float side : {1.0f, -1.0f}) {
      triangle({side * hw, base, -side * hd}, {side * hw, base, side * hd}, {side * hw, top, 0}, {side, 0, 0},
               {0, rise / kTextureMetres, 2 * s, rise / kTextureMetres, s, 0});
    }
  }
  // A cone around the y axis from a ring at `base` to a point at `tip`
  // (below the ring for a hanging cone).
  void cone(float base, float tip, float radius, int segments, float turn) {
    const float h = tip - base;
    const float up = h >= 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < segments; ++i) {
      const float a0 = turn + 2.0f * kPi * i / segments;
      const float a1 = turn + 2.0f * kPi * (i + 1) / segments;
      const float am = 0.5f * (a0 + a1);
      const V3 n = normalised({std::cos(am) * std::fabs(h), radius * up, std::sin(am) * std::fabs(h)});
      const float u0 = static_cast<float>(i) / segments * 2.0f;
      const float u1 = static_cast<float>(i + 1) / segments * 2.0f;
      triangle({radius * std::cos(a0), base, radius * std::sin(a0)}, {radius * std::cos(a1), base, radius * std::sin(a1)},
               {0, tip, 0}, n, {u0, 1, u1, 1, 0.5f * (u0 + u1), 0});
    }
  }
  M3dMesh take() { return std::move(mesh_); }

 private:
  std::uint32_t vertex(V3 p, V3 n, float u, float v) {
    const auto index = static_cast<std::uint32_t>(mesh_.positions.size() / 3);
    mesh_.positions.insert(mesh_.positions.end(), {p.x, p.y, p.z});
    mesh_.normals.insert(mesh_.normals.end(), {normal_byte(n.x), normal_byte(n.y), normal_byte(n.z)});
    mesh_.texcoords.insert(mesh_.texcoords.end(), {u, v});
    return index;
  }
  M3dMesh mesh_;
};

// `base` with a grain of brighter and darker pixels.
Canvas speckled(int w, int h, Rgb8 base, float amount, std::uint32_t salt);
M3dBytes wood_picture(std::uint32_t seed);
M3dBytes rock_picture(Rgb8 rock, std::uint32_t seed);
// One floor layer of the atlas: a ground colour with a light grain.
Canvas ground_layer(Rgb8 colour, std::uint32_t salt);
// The floor atlas: `layers` 32 x 32 pictures, `columns` a row; the alpha
// picture is white but for the hole layers, where the floor has no ground.
void set_floor_atlas(M3dFile& file, const std::vector<Canvas>& layers, const std::vector<bool>& holes, int columns);

std::int32_t add_texture(M3dFile& file, M3dBytes picture, std::uint8_t flags = 0);
std::uint32_t add_mesh(M3dFile& file, M3dMesh mesh);
std::uint32_t add_model(M3dFile& file, std::string name, float size_x, float size_z, float height,
                        std::vector<M3dModelPart> parts);
// Places a model with its origin at the centre of tile (tx, ty) (fractions
// allowed), `height` metres up.
void place(M3dFile& file, std::uint32_t model, std::uint8_t kind, float tx, float ty, float height, float yaw,
           float scale = 1.0f);

}  // namespace qm::dev_world::scene_parts
