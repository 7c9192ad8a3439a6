/*
 * Turns a stowed weapon or shield into a stack of textured, grey-shaded triangles in screen
 * pixels. The body's facing and lean and the profile's angles place a card in 3D, and a pitched
 * parallel projection flattens it; a wand's card is first turned about its own axis toward the
 * camera. The projected thickness decides how many shifted copies are written, rear copy first, so
 * drawing the vertices in order leaves the lit front on top. Nothing is kept between calls.
 */
#include "client/effects/character/weapon_stow_slices.h"

#include <algorithm>
#include <cmath>

#include "client/effects/character/weapon_stow_config.h"

namespace WeaponStow {
namespace {

constexpr float kPi = 3.1415927f;

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(float k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length_of(Vec3 a) { return std::sqrt(dot(a, a)); }
Vec3 normalized_cross(Vec3 a, Vec3 b) {
  const Vec3 c = cross(a, b);
  const float l = length_of(c);
  // Parallel or zero edges have no normal, so straight up stands in for it instead of a division
  // by zero.
  if (!(l > 0.0f)) return {0.0f, 0.0f, 1.0f};
  return (1.0f / l) * c;
}
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(float k, Vec2 a) { return {k * a.x, k * a.y}; }

float radians(float degrees) { return degrees * kPi / 180.0f; }

// Rodrigues' rotation; `axis` is a unit vector.
Vec3 rotate_about_axis(Vec3 v, Vec3 axis, float degrees) {
  const float a = radians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  return c * v + s * cross(axis, v) + (dot(axis, v) * (1.0f - c)) * axis;
}

// Indexed by direction minus 1: direction 1 has its back to the camera, direction 5 (yaw 0) faces
// it.
constexpr std::array<float, 8> kFacingYaw = {180.0f, 135.0f, 90.0f, 45.0f,
                                             0.0f,   315.0f, 270.0f, 225.0f};
// Light on the card by facing: brightest with the back to the camera.
constexpr std::array<float, 8> kFacingLight = {1.0f, 1.0f, 0.86f, 0.72f, 0.70f, 0.72f, 0.86f, 1.0f};

}  // namespace

void build_slices(const StowSliceInput& in, StowSlices& out) {
  out.vertex_count = 0;
  out.slice_count = 0;
  // The negated comparisons turn away NaN sizes as well as zero and negative ones.
  if (in.direction < 1 || in.direction > 8 || !(in.tex_w > 0.0f) || !(in.tex_h > 0.0f)) return;
  if (in.profile == nullptr || in.item == nullptr) return;
  const StowProfile& profile = *in.profile;
  const StowItem& item = *in.item;
  const float w = in.tex_w;
  const float h = in.tex_h;

  const float p = radians(in.pitch);
  const float sin_p = std::sin(p);
  const float cos_p = std::cos(p);
  // Unit vector toward the camera; x runs right, y away from the viewer and z up.
  const Vec3 camera{0.0f, -cos_p, sin_p};
  const auto proj = [&](Vec3 v) -> Vec2 {
    return {in.scale * v.x, -in.scale * (sin_p * v.y + cos_p * v.z)};
  };

  const std::size_t facing = static_cast<std::size_t>(in.direction - 1);
  const float yaw = radians(kFacingYaw[facing]);
  const Vec3 right{-std::cos(yaw), -std::sin(yaw), 0.0f};
  const Vec3 forward{std::sin(yaw), -std::cos(yaw), 0.0f};
  const Vec3 up{0.0f, 0.0f, 1.0f};

  const float lean = -in.lean * in.follow;
  const Vec3 forward_leant = rotate_about_axis(forward, right, lean);
  const Vec3 up_leant = rotate_about_axis(up, right, lean);
  const Vec3 down_leant = rotate_about_axis(-up, right, lean);

  const Vec3 a1 = rotate_about_axis(right, up, profile.yaw);
  const Vec3 a2 = rotate_about_axis(down_leant, up, profile.yaw);

  float theta = -item.a;
  if (!in.is_shield) {
    theta += profile.tilt;
    if (profile.side_flip < 0.5f) theta += 180.0f;
  }
  const float t = radians(theta);
  // World units per texel: length 30 over a 100-texel height with l = 0.5 gives 0.6.
  const float m = in.length / std::max(h * item.l, 1.0f);
  Vec3 ex = m * (std::cos(t) * a1 + std::sin(t) * a2);
  Vec3 ey = m * ((-std::sin(t)) * a1 + std::cos(t) * a2);
  Vec3 normal = normalized_cross(ex, ey);
  // Taken before the wand turn, so a wand is shaded by the side its unturned card shows.
  const float painted_side = dot(normal, camera);

  if (in.is_wand) {
    // Turn the card about the wand's own axis as far as it can face the camera.
    const float a = radians(item.a);
    const Vec3 wand = std::sin(a) * ex - std::cos(a) * ey;
    const float wand_len = length_of(wand);
    const Vec3 across = cross(camera, wand);
    const float across_len = length_of(across);
    // A wand pointing almost straight at the camera has no usable direction across it and keeps
    // its card unturned.
    if (wand_len > 0.0f && across_len > 0.001f * wand_len) {
      const Vec3 wn = (1.0f / wand_len) * wand;
      Vec3 q = (1.0f / across_len) * across;
      const Vec3 side = cross(normal, wn);
      // Of the two opposite directions across the wand the nearer one is taken, so the turn stays
      // within 90 degrees.
      if (dot(q, side) < 0.0f) q = -q;
      const auto turn = [&](Vec3 v) { return dot(v, wn) * wn + dot(v, side) * q; };
      ex = turn(ex);
      ey = turn(ey);
      normal = normalized_cross(ex, ey);
    }
  }

  const float facing_camera = dot(normal, camera);
  const float abs_f = std::fabs(facing_camera);
  const Vec2 thick = proj(profile.thickness * normal);
  const float thick_len = std::sqrt(thick.x * thick.x + thick.y * thick.y);
  // Keeps copies within two thirds of a pixel until the cap, which also bounds the vertex array: 2
  // pixels give 3 + 1 = 4 copies, no thickness gives one.
  const int n = std::clamp(static_cast<int>(std::ceil(1.5f * thick_len)) + 1, 1, kMaxStowSlices);

  // The shear makes a card seen edge-on as wide as its thickness.
  const Vec2 xs = proj(ex) + ((1.0f - abs_f) / w) * thick;
  const Vec2 ys = proj(ey);

  const float side = profile.side + in.side_offset;
  const float out_dist = -(profile.depth + in.out_offset);
  const Vec2 anchor{in.anchor_x, in.anchor_y};
  const Vec2 behind = proj(side * right + out_dist * forward_leant - profile.drop * up_leant);
  // Steps back from the card's hold point (cx, cy), given as shares of the texture size, to its
  // top-left corner.
  const Vec2 origin = anchor + behind - (item.cx * w) * xs - (item.cy * h) * ys;

  const float light = kFacingLight[facing];
  const auto grey_of = [&](float b) {
    return static_cast<std::uint8_t>(std::clamp(b * in.brightness, 0.0f, 1.0f) * 255.0f);
  };
  const std::uint8_t back_grey = grey_of(light * 0.62f);
  const std::uint8_t front_grey = grey_of(painted_side < 0.0f ? light : light * 0.55f);

  const Vec2 across_w = w * xs;
  const Vec2 down_h = h * ys;
  const float u0 = in.tex_x;
  const float v0 = in.tex_y;
  const float u1 = in.tex_x + w;
  const float v1 = in.tex_y + h;
  for (int i = 0; i < n; ++i) {
    float r = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f;
    // The copy written last must be the one nearest the camera, so the order reverses when the
    // normal points away.
    if (facing_camera < 0.0f) r = -r;
    r *= abs_f;
    const Vec2 o = origin + r * thick;
    const std::uint8_t g = i == n - 1 ? front_grey : back_grey;
    const Vec2 corners[6] = {o, o + across_w, o + down_h, o + down_h, o + across_w,
                             o + across_w + down_h};
    const float us[6] = {u0, u1, u0, u0, u1, u1};
    const float vs[6] = {v0, v0, v1, v1, v0, v1};
    for (int k = 0; k < 6; ++k) {
      StowSliceVertex& vertex = out.vertices[static_cast<std::size_t>(out.vertex_count++)];
      vertex = {corners[k].x, corners[k].y, us[k], vs[k], g};
    }
  }
  out.slice_count = n;
}

}  // namespace WeaponStow
