// Texts that name amounts of a currency ("120 Contrib", "+5 Contribution"),
// drawn at a point or ending at a right edge. No currency has an icon of its
// own yet, so the words stay words.
#pragma once

#include <string>

#include "client/render/text/styled_text.h"

class CGame;

// The width the text takes when drawn as currency text.
int currency_text_width(int font, const std::string& text, const qm::shared::text::TextStyle& style);
void draw_currency_text_at(const CGame* game, int font, int x, int y, const std::string& text,
                           const qm::shared::text::TextStyle& style);
// The text's right end sits at `right_x`, measured in the style's size.
// The text centred on `centre_x`.
void draw_currency_text_centered(const CGame* game, int font, int centre_x, int y,
                                 const std::string& text, const qm::shared::text::TextStyle& style);
// The text at (x, y) in font 0 at the default size, shadowed.
void draw_currency_text_colored(const CGame* game, int x, int y, const std::string& text,
                                const qm::shared::render::RgbaColor& colour);
// A button whose label names an amount; a plain skinned button for now.
void draw_currency_button(int x, int y, int w, int h, const char* label, bool hovered, bool enabled,
                          bool active);
void draw_currency_text_right(const CGame* game, int font, int right_x, int y,
                              const std::string& text, const qm::shared::text::TextStyle& style);
