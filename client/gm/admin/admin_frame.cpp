/*
 * Draws the common parts of the admin windows in immediate mode and parses their number fields.
 * Nothing is remembered between calls: the caller passes position and hover state each time, and
 * later calls paint over earlier ones. A window therefore draws its frame first, then its close
 * box and buttons. Rectangles are skipped while there is no renderer.
 */
#include "client/gm/admin/admin_frame.h"

#include <limits>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/ui/dialogs/window_scale.h"

namespace gm_admin {

namespace {

constexpr int kTitleBarHeight = 22;
constexpr int kCloseSize = 14;
constexpr int kCloseRightGap = 18;
constexpr int kCloseTop = 4;
constexpr RgbaColor kCloseFill{30, 5, 5, 255};
constexpr RgbaColor kCloseHoverFill{60, 10, 10, 255};
constexpr RgbaColor kCloseHoverEdge{200, 60, 60, 255};
constexpr RgbaColor kCloseMark{220, 200, 200, 255};
constexpr RgbaColor kButtonFill{28, 28, 28, 180};
constexpr RgbaColor kButtonHoverFill{60, 60, 60, 220};

}  // namespace

void fill_rect(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = qm::shared::render::get_renderer()) r->fill_rect(x, y, w, h, &colour);
}

void outline_rect(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = qm::shared::render::get_renderer()) r->draw_rect(x, y, w, h, &colour, 1);
}

// The height is ignored: y goes to the text call as given, and only the horizontal span from x to
// x + w is used for centring.
void text_centred(int x, int y, int w, int, const char* text, const RgbaColor& colour) {
  draw_text_centered(x, x + w, y, text, colour);
}

void text_at(int x, int y, const char* text, const RgbaColor& colour) { draw_text_at(x, y, text, colour); }

void draw_frame(int x, int y, int w, int h, const char* title) {
  fill_rect(x, y, w, h, kFrameFill);
  outline_rect(x, y, w, h, kFrameEdge);
  // Inset by one pixel so that the bar leaves the frame's edge visible on the left, top and right.
  fill_rect(x + 1, y + 1, w - 2, kTitleBarHeight, kTitleBar);
  text_centred(x, y + 5, w, 16, title, kTitleText);
}

bool in_close_box(int window_x, int window_y, int window_w, int px, int py) {
  // Uses the same constants as draw_close_box, so the clickable area follows the drawn one. A
  // window at x 100, 300 wide, has its box start at 382, leaving 4 pixels to the right edge.
  return inside(px, py, window_x + window_w - kCloseRightGap, window_y + kCloseTop, kCloseSize, kCloseSize);
}

void draw_close_box(int window_x, int window_y, int window_w, bool hovered) {
  const int cx = window_x + window_w - kCloseRightGap;
  const int cy = window_y + kCloseTop;
  fill_rect(cx, cy, kCloseSize, kCloseSize, hovered ? kCloseHoverFill : kCloseFill);
  outline_rect(cx, cy, kCloseSize, kCloseSize, hovered ? kCloseHoverEdge : kFrameEdge);
  text_centred(cx, cy, kCloseSize, kCloseSize, "X", kCloseMark);
}

void draw_button(int x, int y, int w, int h, const char* label, bool hovered) {
  fill_rect(x, y, w, h, hovered ? kButtonHoverFill : kButtonFill);
  outline_rect(x, y, w, h, kFrameEdge);
  // The label sits 4 pixels below the top whatever the button's height.
  text_centred(x, y + 4, w, 18, label, hovered ? kGoldText : kPlainText);
}

// Accepts plain decimal digits only, with a leading minus when signed_number is set. Empty text, a
// lone minus, a plus sign or a space gives nullopt, while leading zeros pass: "007" is 7.
std::optional<std::int32_t> typed_number(std::string_view text, bool signed_number) {
  bool negative = false;
  if (signed_number && !text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Far enough past the 32-bit range to tell, never near overflowing.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after every digit, so long input ends here before the 64-bit value can overflow.
    if (value > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) return std::nullopt;
  }
  if (negative) value = -value;
  // Tested after the sign is applied, because the range is uneven: -2147483648 is accepted and
  // 2147483648 is refused.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace gm_admin
