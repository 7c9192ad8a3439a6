/*
 * Places and paints a small titled box beside a screen rectangle. The drawing function takes its
 * box from the placing function, so a caller that asks for the rectangle gets the same one that is
 * painted. The sizes are fixed and nothing is kept between calls.
 */
#include "client/windows/chat/hint_tooltip.h"

#include <algorithm>

#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr RgbaColor kFill{0x08, 0x08, 0x0A, 0xF5};
constexpr RgbaColor kBorder{0x6A, 0x56, 0x36, 0xFF};
constexpr RgbaColor kTitle{0xFF, 0xDE, 0x96, 0xFF};
constexpr RgbaColor kText{0xDC, 0xDE, 0xE2, 0xFF};
constexpr int kGap = 4;
constexpr int kPad = 8;
constexpr int kTitleHeight = 18;

}  // namespace

qm::shared::render::IntRect hint_tooltip_rect(const qm::shared::render::IntRect& rect, int screen_width) {
  // At least kGap, so the clamp's bounds stay in order on a very narrow screen. At width 800 it is
  // 576, and an element at x 700 gets its box at 576.
  const int right = std::max(kGap, screen_width - kHintTooltipWidth - kGap);
  const int x = std::clamp(rect.x, kGap, right);
  int y = rect.y - kHintTooltipHeight - kGap;
  // An element at y 60 would put the box at -10, so it goes below; at y 70 it fits exactly at 0.
  if (y < 0) y = rect.y + rect.height + kGap;
  return {x, y, kHintTooltipWidth, kHintTooltipHeight};
}

void draw_hint_tooltip(qm::shared::render::IRenderer* renderer, const qm::shared::render::IntRect& rect,
                       const char* title, const char* text, int screen_width) {
  if (renderer == nullptr) return;
  const auto box = hint_tooltip_rect(rect, screen_width);
  renderer->fill_rect(box.x, box.y, box.width, box.height, &kFill);
  renderer->draw_rect(box.x, box.y, box.width, box.height, &kBorder, 1);
  qm::shared::text::TextStyle style;
  style.color = kTitle;
  if (title != nullptr) qm::shared::text::draw_text(0, box.x + kPad, box.y + kPad - 2, title, &style);
  style.color = kText;
  if (text != nullptr) {
    // The wrapped text gets what padding and title leave: 204 by 32 pixels.
    qm::shared::text::draw_text_wrapped(0, box.x + kPad, box.y + kPad + kTitleHeight, box.width - 2 * kPad,
                                        box.height - 2 * kPad - kTitleHeight, text, &style, 0);
  }
}
