#include <string>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"

namespace {

constexpr int kPadding = 4;

int text_width(int font, const std::string& text, const qm::shared::text::TextStyle& style) {
  if (text.empty()) return 0;
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), style.size, style.bold != 0) &
                          0xFFFFFFFFu);
}

}  // namespace

void text_input_manager::draw_input(const cc::textbox& box, std::uint32_t now_ms,
                                    const qm::shared::text::TextStyle& style,
                                    const qm::shared::text::TextStyle& placeholder_style,
                                    const char* placeholder, int font) {
  namespace text = qm::shared::text;
  const cc::rectangle r = box.screen_rect();
  const int line_height = text::get_line_height(font, style.size);
  const int y = r.y + (r.h - line_height) / 2;
  const int x = r.x + kPadding;
  const std::string shown = box.display_text();
  if (shown.empty() && !box.is_focused()) {
    if (placeholder != nullptr) text::draw_text(font, x, y, placeholder, &placeholder_style);
    return;
  }
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  // Masked text has one '*' per byte, so byte positions index it as well.
  const auto prefix_width = [&](int bytes) {
    return text_width(font, shown.substr(0, static_cast<std::size_t>(bytes)), style);
  };
  if (renderer != nullptr && box.has_selection()) {
    const int from = prefix_width(box.selection_start());
    const int to = prefix_width(box.selection_end());
    const qm::shared::render::RgbaColor selection{style.color.r, style.color.g, style.color.b, 80};
    renderer->fill_rect(x + from, y, to - from, line_height, &selection);
  }
  if (!shown.empty()) text::draw_text(font, x, y, shown.c_str(), &style);
  if (renderer != nullptr && box.is_focused() && box.caret_visible(now_ms)) {
    renderer->fill_rect(x + prefix_width(box.caret()), y, 1, line_height, &style.color);
  }
}
