// The stowed item as a flat card in a small 3D model of the character,
// projected to the screen and stacked into shaded slices for its thickness.
// Pure arithmetic: no graphics context is needed to read the vertices.
#pragma once

#include <array>
#include <cstdint>

struct StowProfile;
struct StowItem;

namespace WeaponStow {

inline constexpr int kMaxStowSlices = 14;
inline constexpr int kStowVerticesPerSlice = 6;

struct StowSliceVertex {
  float x = 0.0f;  // screen
  float y = 0.0f;
  float u = 0.0f;  // texels
  float v = 0.0f;
  std::uint8_t grey = 255;  // red, green and blue alike; alpha is opaque
};

struct StowSlices {
  std::array<StowSliceVertex, kMaxStowSlices * kStowVerticesPerSlice> vertices{};
  int vertex_count = 0;
  int slice_count = 0;
};

struct StowSliceInput {
  const StowProfile* profile = nullptr;
  const StowItem* item = nullptr;
  bool is_shield = false;
  bool is_wand = false;
  float length = 0.0f;       // world units, after the hand-length scaling
  float out_offset = 0.0f;   // pushed further out behind a stowed shield
  float side_offset = 0.0f;
  float pitch = 35.0f;       // degrees
  float follow = 1.0f;       // share of the body's lean the card follows
  float scale = 0.0f;        // screen pixels per world unit
  float brightness = 1.0f;   // 0.7 at night
  float anchor_x = 0.0f;     // screen
  float anchor_y = 0.0f;
  float lean = 0.0f;         // degrees
  int direction = 0;         // 1..8
  float tex_x = 0.0f;        // texture rectangle, texels
  float tex_y = 0.0f;
  float tex_w = 0.0f;
  float tex_h = 0.0f;
};

// Fills `out` (from slice 0 upward, the front slice last); empty for a
// direction outside 1..8 or an empty texture rectangle.
void build_slices(const StowSliceInput& in, StowSlices& out);

}  // namespace WeaponStow
