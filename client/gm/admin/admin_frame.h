// What the two admin windows (the live NPC and its drop table) share: the
// plain dark frame with its title bar, the close box, the flat buttons, and
// the reading of a typed number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "client/render/render_types.h"

namespace gm_admin {

using qm::shared::render::RgbaColor;

inline constexpr RgbaColor kFrameFill{0, 0, 0, 200};
inline constexpr RgbaColor kFrameEdge{80, 60, 30, 200};
inline constexpr RgbaColor kTitleBar{15, 15, 15, 255};
inline constexpr RgbaColor kTitleText{68, 184, 204, 255};
inline constexpr RgbaColor kPlainText{200, 205, 210, 255};
inline constexpr RgbaColor kGoldText{200, 168, 55, 255};
inline constexpr RgbaColor kValueText{130, 220, 130, 255};
inline constexpr RgbaColor kLiveText{120, 220, 120, 255};
inline constexpr RgbaColor kErrorText{220, 120, 120, 255};
inline constexpr RgbaColor kEditFill{20, 20, 20, 230};
inline constexpr RgbaColor kEditEdge{200, 168, 55, 255};

void fill_rect(int x, int y, int w, int h, const RgbaColor& colour);
void outline_rect(int x, int y, int w, int h, const RgbaColor& colour);
// One line of font 0 centred in (x, y, w, h).
void text_centred(int x, int y, int w, int h, const char* text, const RgbaColor& colour);
// One line of font 0 from (x, y).
void text_at(int x, int y, const char* text, const RgbaColor& colour);

// The window's body, its edge and the title bar across the top 22 rows,
// the title centred in (x, y + 5, w, 16).
void draw_frame(int x, int y, int w, int h, const char* title);
// The 14-pixel close box at (x + w - 18, y + 4); `hovered` reddens it.
void draw_close_box(int window_x, int window_y, int window_w, bool hovered);
bool in_close_box(int window_x, int window_y, int window_w, int px, int py);
// A flat button with its label centred in (x, y + 4, w, 18).
void draw_button(int x, int y, int w, int h, const char* label, bool hovered);

// Half-open: left and top edges inside.
constexpr bool inside(int px, int py, int x, int y, int w, int h) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

// The whole text as a decimal number that fits in 32 bits: an optional
// leading minus when `signed_number` is set, then digits only ("12-5" and
// "-" are no number). Nothing for anything else.
std::optional<std::int32_t> typed_number(std::string_view text, bool signed_number);

}  // namespace gm_admin
