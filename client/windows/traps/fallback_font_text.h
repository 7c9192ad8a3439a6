// Trap window texts in a chosen face, falling back to the default font for
// scripts the numbered fonts cannot show (a player's language or kit names).
#pragma once

#include <cstdint>

namespace qm::shared::text {
struct TextStyle;
}

// One line with its top left at (x, y).
void draw_text_with_fallback_font(int font, int x, int y, const char* text,
                                  const qm::shared::text::TextStyle& style);
// One line placed in the box; `flags` as the text functions' (1 centred,
// 2 right-aligned, 4 vertically centred).
void draw_text_with_fallback_font(int font, int x, int y, int w, int h, const char* text,
                                  const qm::shared::text::TextStyle& style, std::uint8_t flags);
// Word-wrapped to `w` inside the box.
void draw_wrapped_text_with_fallback_font(int font, int x, int y, int w, int h, const char* text,
                                          const qm::shared::text::TextStyle& style);
