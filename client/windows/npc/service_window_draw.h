// Small drawing and sound calls the sell, repair and recovery windows share:
// texts with the black drop shadow, filled and framed boxes, the click.
#pragma once

#include <cstdint>
#include <string>

#include "client/assets/sprite_draw_params.h"
#include "client/render/render_types.h"

class CGame;

namespace service_draw {

// Text effect 3: a black drop shadow under the text.
inline constexpr int kShadow = 3;
inline constexpr std::uint8_t kCentred = 1;
inline constexpr std::uint8_t kCentredBoth = 1 | 4;

void text(int x, int y, const std::string& text, const qm::shared::render::RgbaColor& colour, int size = 0,
          int effect = kShadow);
void text_in_rect(int x, int y, int w, int h, const std::string& text, const qm::shared::render::RgbaColor& colour,
                  int size = 0, std::uint8_t flags = kCentred, int effect = kShadow);
// The width font 0 gives the text at `size` (0 the default size).
int text_width(const std::string& text, int size = 0);
void fill(int x, int y, int w, int h, const qm::shared::render::RgbaColor& colour);
void frame(int x, int y, int w, int h, const qm::shared::render::RgbaColor& colour);
void line(int x1, int y1, int x2, int y2, const qm::shared::render::RgbaColor& colour);
// Draw parameters tinted by the game's colour `index` (0: untinted).
qm::shared::sprite::SpriteDrawParams palette_tinted(const CGame& game, std::uint8_t index);
// The interface click (effect sound 14, distance 5).
void click_sound();

}  // namespace service_draw
