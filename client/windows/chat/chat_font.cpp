/*
 * Picks a font for a chat text and measures the text in it. The choice is made for the whole text:
 * one character outside the covered ranges moves all of it to font 0. Font and size belong
 * together, so code that draws should take both from chat_line_font, or its widths will not match
 * what chat_text_width reports.
 */
#include "client/windows/chat/chat_font.h"

#include <cstdint>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_renderer.h"

namespace {

constexpr int kChatFont = -4;
// Renderer index of the numbered font 4.
constexpr int kChatFontRenderer = 3;

bool shown_by_chat_font(std::uint32_t code_point) {
  return code_point <= 0x024F || (code_point >= 0x2000 && code_point <= 0x206F);
}

}  // namespace

// Decodes the UTF-8 by hand: the lead byte gives the top bits and the number of bytes to follow.
// C3 A9 becomes (3 << 6) | 0x29 = 0xE9 and passes; E2 82 AC becomes 0x20AC, above 0x206F, and
// returns 0.
int chat_font_for_text(std::string_view text) {
  qm::shared::text::ITextRenderer* renderer = qm::shared::text::get_text_renderer(kChatFontRenderer);
  if (renderer == nullptr || !renderer->is_loaded()) return 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    std::uint32_t code_point = lead;
    int follow = 0;
    if (lead >= 0xF0) {
      code_point = lead & 0x07u;
      follow = 3;
    } else if (lead >= 0xE0) {
      code_point = lead & 0x0Fu;
      follow = 2;
    } else if (lead >= 0xC0) {
      code_point = lead & 0x1Fu;
      follow = 1;
    }
    // A sequence cut short by the end of the text or a zero byte is judged on the bits gathered so
    // far, and no read goes past the view.
    for (; follow > 0 && i < text.size() && text[i] != '\0'; --follow, ++i) {
      code_point = (code_point << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    }
    if (!shown_by_chat_font(code_point)) return 0;
  }
  return kChatFont;
}

ChatLineFont chat_line_font(std::string_view text) {
  const int font = chat_font_for_text(text);
  const int chat_px = ConfigManager::get().display.chatFontPx;
  return {font, font == kChatFont ? chat_px : chat_px + 1};
}

int text_width_in(int font, std::string_view text, int size) {
  if (text.empty()) return 0;
  // A view need not end in a zero byte, which the C string handed to measure_text must have.
  const std::string copy(text);
  const std::uint64_t measured = qm::shared::text::measure_text(font, copy.c_str(), size, false);
  // The width sits in the low 32 bits of the measured value; the upper half is dropped.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(measured));
}

int chat_text_width(std::string_view text) {
  const ChatLineFont f = chat_line_font(text);
  return text_width_in(f.font, text, f.size);
}
