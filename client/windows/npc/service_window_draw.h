// Small drawing, hit-test and sound calls the amount prompts, the sell,
// repair and recovery windows share: texts with the black drop shadow,
// filled and framed boxes, buttons placed from the window's corner, the click.
#pragma once

#include <cstdint>
#include <string>

#include "client/assets/sprite_draw_params.h"
#include "client/render/render_types.h"
#include "client/render/text/styled_text.h"

class CGame;
class IDialogBox;

namespace service_draw {

// Text effect 3: a black drop shadow under the text.
inline constexpr int kShadow = 3;
inline constexpr std::uint8_t kCentred = 1;
inline constexpr std::uint8_t kCentredBoth = 1 | 4;

qm::shared::text::TextStyle style(const qm::shared::render::RgbaColor& colour, int size = 0, int effect = kShadow);
void text(int x, int y, const std::string& text, const qm::shared::render::RgbaColor& colour, int size = 0,
          int effect = kShadow);
void text_in_rect(int x, int y, int w, int h, const std::string& text, const qm::shared::render::RgbaColor& colour,
                  int size = 0, std::uint8_t flags = kCentred, int effect = kShadow);
// The width font 0 gives the text at `size` (0 the default size).
int text_width(const std::string& text, int size = 0);
void fill(int x, int y, int w, int h, const qm::shared::render::RgbaColor& colour);
void frame(int x, int y, int w, int h, const qm::shared::render::RgbaColor& colour);
void line(int x1, int y1, int x2, int y2, const qm::shared::render::RgbaColor& colour);
// (mx, my) inside `rect`, which is relative to the window's corner; the
// right and bottom edges are outside.
bool hit(const IDialogBox& window, const qm::shared::render::IntRect& rect, int mx, int my);
// A skinned button at `rect` from the window's corner, lit while enabled and
// under (mx, my).
void button(const IDialogBox& window, const qm::shared::render::IntRect& rect, const char* label, int mx, int my,
            bool enabled = true, bool active = false);
// A click on the window's close button (header `header_height` high): the
// click sound, the window closes, true.
bool close_button_clicked(IDialogBox& window, int header_height, int mx, int my);
// Draw parameters tinted by the game's colour `index` (0: untinted).
qm::shared::sprite::SpriteDrawParams palette_tinted(const CGame& game, std::uint8_t index);
// The interface click (effect sound 14, distance 5).
void click_sound();

}  // namespace service_draw
