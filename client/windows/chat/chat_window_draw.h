// Drawing steps the chat window's files share: colours from 0xAABBGGRR
// words, alpha under the window's opacity, and labels in the chat font.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/render/render_types.h"
#include "client/render/rgba_word.h"

namespace chat_window_draw {

using qm::shared::render::rgba;
// The colour with its alpha replaced by n x a, clamped.
inline qm::shared::render::RgbaColor faded(std::uint32_t abgr, float n) {
  qm::shared::render::RgbaColor c = rgba(abgr);
  c.a = static_cast<std::uint8_t>(std::clamp(n, 0.0f, 255.0f));
  return c;
}

// The chat font for a label and its size: 11 for the numbered font, 12 for
// the default one.
struct LabelFont {
  int font = 0;
  int size = 12;
};
LabelFont label_font(std::string_view text);
int label_width(std::string_view text);
// A label at (x, y), shadowed, with the opacity factor times `opacity`.
void draw_label(int x, int y, std::string_view text, std::uint32_t colour, float opacity);
// Width in the default font at a size (0 the default).
int default_width(std::string_view text, int size = 0);
void draw_default(int x, int y, std::string_view text, std::uint32_t colour, int size, int effect);

}  // namespace chat_window_draw
