// The record every caller hands a sprite to say how one frame is drawn, the
// process-wide override used while a layered character is drawn, and the
// order in which both (and the interface opacity) are resolved.
#pragma once

#include <cstdint>

namespace qm::shared::sprite {

struct SpriteDrawParams {
  float alpha = 1.0f;
  std::int16_t tint_r = 0;
  std::int16_t tint_g = 0;
  std::int16_t tint_b = 0;
  bool tint = false;
  bool color_key = true;  // set by some callers; sprites do not read it
  bool shadow = false;
  bool darken = false;
  bool skip_under_override = false;
  bool keep_filter = false;
  bool ignore_pivot = false;
  bool dye = false;
  bool gradient_dye = false;
  float gradient_offset = 0.0f;
  bool gradient_flow = false;
  bool gradient_keep = false;
  std::int16_t dye2_r = 0;
  std::int16_t dye2_g = 0;
  std::int16_t dye2_b = 0;
  std::uint8_t detail_mode = 0;
  std::uint8_t detail_r = 0;
  std::uint8_t detail_g = 0;
  std::uint8_t detail_b = 0;
  std::uint16_t detail_hue = 0;
  const std::uint8_t* design_pixels = nullptr;  // RGBA rows, owned by the caller
  std::uint16_t design_width = 0;
  std::uint16_t design_height = 0;
  std::uint64_t design_id = 0;  // equal ids must mean equal pixels
  float design_opacity = 1.0f;
  float design_aspect = 0.0f;
  // 0 alpha, 1 additive, 2 colour offset, 3 glow, 4 half-transparent,
  // 5 multiplicative, 6 subtractive; anything else draws as 0.
  std::uint32_t blend_mode = 0;
  float scale = 1.0f;
  bool smooth = false;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
  float rotation = 0.0f;  // degrees about the draw position
  float scale_x = 1.0f;
  float dissolve = -1.0f;  // negative: off
  bool flat_color = false;
  bool depth_opaque = false;
  bool no_depth_list = false;
};

struct SpriteDrawOverride {
  bool active = false;
  SpriteDrawParams params;
};

// Main thread only; layered-character drawing saves, sets and restores it.
extern SpriteDrawOverride sprite_draw_override;

// The parameters a draw really uses: the override (when active) with the
// caller's scale, pivot and filter choices, then the interface opacity on
// alpha. False when the override suppresses the draw.
bool resolve_draw_params(const SpriteDrawParams& caller, SpriteDrawParams& out);

// A tint component as a vertex colour byte.
inline std::uint8_t clamp_color_byte(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Alpha below 1 as the vertex colour alpha (truncated).
inline std::uint8_t alpha_byte(float alpha) {
  if (alpha <= 0.0f) return 0;
  if (alpha >= 1.0f) return 255;
  return static_cast<std::uint8_t>(alpha * 255.0f);
}

}  // namespace qm::shared::sprite
