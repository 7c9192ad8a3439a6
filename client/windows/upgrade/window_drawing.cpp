/*
 * Draws small interface pieces straight from its arguments and keeps no state between calls. Text
 * sizes come from the configured interface font size, read again on each call, so a changed
 * setting shows on the next draw. The section header is built from the text helpers, while the tab
 * strip first measures its labels to choose one size for all of them. With a null renderer the
 * lines, glows and bars are skipped but texts are still drawn.
 */
#include "client/windows/upgrade/window_drawing.h"

#include <algorithm>
#include <cmath>

#include "client/core/settings/config_manager.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"

namespace window_drawing {
namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

constexpr RgbaColor kLine = rgba(0xD9344654u);
constexpr RgbaColor kSectionTitle = rgba(0xFF4AA6D4u);
constexpr RgbaColor kGrey = rgba(0xFF78868Cu);
constexpr RgbaColor kTabSelected = rgba(0xFFD6E8F0u);
constexpr RgbaColor kTabHovered = rgba(0xFFB0D6E6u);
constexpr RgbaColor kTabNormal = rgba(0xFF9CA4A8u);
constexpr RgbaColor kBarBack = rgba(0xE61E1E1Eu);
constexpr RgbaColor kBarOutline = rgba(0x96344654u);

constexpr int kTabFont = -3;
constexpr int kTabInset = 8;
constexpr int kHeaderLineDrop = 17;
// A strip with more tabs than its labels were sized for (the guild window's
// BANK page adds one) sets them all a size smaller, down to 7, until each
// keeps a pixel clear of its neighbours.
constexpr int kTabLabelMargin = 2;
constexpr int kSmallestTabSize = 7;

int font_size() { return std::clamp(ConfigManager::get().display.uiFontSize, 10, 30); }

qm::shared::text::TextStyle style_of(RgbaColor colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size > 0 ? size : 0;
  return style;
}

// Falls back to the label itself when translation gives null, so label_width has a string to
// measure.
const char* shown_label(const char* label) {
  const char* shown = qm::shared::text::translate_text(label);
  return shown != nullptr ? shown : label;
}

// The measurement packs two values into 64 bits; the cast to 32 bits keeps the low half, which is
// the width.
int label_width(const char* label, int size) {
  return static_cast<int>(
      static_cast<std::uint32_t>(qm::shared::text::measure_text(kTabFont, shown_label(label), size, false)));
}

}  // namespace

int small_size() { return std::clamp(font_size() - 4, 8, 26); }
// The outer max keeps the lower bound at 9 after the 1 is taken off: a font size of 10 gives 9, 14
// gives 11 and 30 gives 27.
int tab_size() { return std::max(std::clamp(font_size() - 2, 9, 28) - 1, 9); }
int title_size() { return std::clamp(font_size() - 2, 9, 28) + 9; }

// Tries sizes downwards from tab_size() and stops at the first where each label fits, or at 7 even
// if one is still too wide. Five tabs of 344 / 5 = 68 pixels need labels of at most 66. Null
// labels are skipped; `labels` itself must not be null when `count` is positive.
int tab_strip_size(const char* const* labels, int count, int tab_width) {
  int size = tab_size();
  const auto any_too_wide = [&](int s) {
    for (int i = 0; i < count; ++i) {
      if (labels[i] != nullptr && label_width(labels[i], s) > tab_width - kTabLabelMargin) return true;
    }
    return false;
  };
  while (size > kSmallestTabSize && any_too_wide(size)) --size;
  return size;
}

void draw_text_colored(int x, int y, const char* text, RgbaColor colour, int size) {
  if (text == nullptr) return;
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text(0, x, y, text, &style);
}

void draw_text_right_in_box(int x, int y, int width, const char* text, RgbaColor colour,
                            int size) {
  if (text == nullptr) return;
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text_in_rect(0, x, y, width, 16, text, &style, 2);
}

void draw_section_header(qm::shared::render::IRenderer* renderer, int x, int y, int width,
                         const char* title, const char* right_text) {
  draw_text_colored(x + 2, y, title, kSectionTitle, 0);
  if (right_text != nullptr) {
    draw_text_right_in_box(x, y + 1, width - 2, right_text, kGrey, small_size());
  }
  if (renderer != nullptr) renderer->fill_rect(x, y + kHeaderLineDrop, width, 1, &kLine);
}

void draw_tab_strip(qm::shared::render::IRenderer* renderer, int x, int y,
                    const char* const* labels, int count, int selected, int mouse_x, int mouse_y,
                    int y_offset, bool draw_baseline) {
  const int row = y + y_offset;
  if (count > 0 && labels != nullptr) {
    // Whole pixels only, so a remainder stays unused at the right end: five tabs of 68 cover 340
    // of the 344. The count test above also guards this division.
    const int w = kTabStripWidth / count;
    const int size = tab_strip_size(labels, count, w);
    for (int i = 0; i < count; ++i) {
      const char* label = labels[i] != nullptr ? labels[i] : "";
      const int tx = x + kTabInset + w * i;
      // The right and bottom edges are excluded, so the mouse is never over two neighbouring tabs
      // at once. The test uses `row`, which includes y_offset, and so follows a shifted strip.
      const bool hovered =
          tx <= mouse_x && mouse_x < tx + w && row <= mouse_y && mouse_y < row + kTabHeight;
      const bool is_selected = i == selected;
      const RgbaColor colour = is_selected ? kTabSelected : hovered ? kTabHovered : kTabNormal;
      if ((is_selected || hovered) && renderer != nullptr) {
        // The glow goes first so that the label lands on top of it.
        draw_tab_glow(renderer, static_cast<float>(tx + w / 2), static_cast<float>(label_width(label, size)),
                      static_cast<float>(row), static_cast<float>(kTabHeight), !is_selected);
      }
      const auto style = style_of(colour, size);
      qm::shared::text::draw_text_in_rect(kTabFont, tx, row, w, kTabHeight, label, &style, 5);
    }
  }
  if (renderer == nullptr) return;
  if (draw_baseline) renderer->fill_rect(x + kTabInset, row + 20, kTabStripWidth, 1, &kLine);
  // A selection outside the strip, such as -1, leaves it without an arrow.
  if (count > 0 && selected >= 0 && selected < count) {
    const int w = kTabStripWidth / count;
    draw_tab_arrow(renderer, static_cast<float>(x + kTabInset + w * selected + w / 2),
                   static_cast<float>(row), static_cast<float>(kTabHeight));
  }
}

void draw_progress_bar(qm::shared::render::IRenderer* renderer, int x, int y, int width,
                       int height, float fraction, RgbaColor colour) {
  if (renderer == nullptr) return;
  renderer->fill_rect(x, y, width, height, &kBarBack);
  // std::clamp would hand a NaN back unchanged, and converting that to int is undefined, so NaN
  // counts as empty.
  const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
  // Rounding down means the bar looks full only at 1.0: a width of 100 at 0.999 fills 99 pixels.
  const int filled = static_cast<int>(std::floor(static_cast<float>(width) * f));
  if (filled > 0) renderer->fill_rect(x, y, filled, height, &colour);
  renderer->draw_rect(x, y, width, height, &kBarOutline, 1);
}

}  // namespace window_drawing
