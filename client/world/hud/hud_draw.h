// Small drawing steps the game screen's boards and prompts share: rectangles,
// borders, lines and texts in a colour, shadow and size.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

namespace hud_draw {

using Colour = qm::shared::render::RgbaColor;

// The text look: shadow 0 none, 3 the black drop shadow; size 0 the default.
struct Look {
  Colour colour;
  int shadow = 0;
  int size = 0;
  int font = 0;
};

// Alignment flags of a text in a rectangle.
inline constexpr std::uint8_t kLeft = 0;
inline constexpr std::uint8_t kCentre = 1;
inline constexpr std::uint8_t kRight = 2;
inline constexpr std::uint8_t kMiddle = 4;
inline constexpr std::uint8_t kCentreBoth = kCentre | kMiddle;

void fill(qm::shared::render::IRenderer* r, int x, int y, int w, int h, Colour c);
// A 1-pixel border.
void border(qm::shared::render::IRenderer* r, int x, int y, int w, int h, Colour c);
void line(qm::shared::render::IRenderer* r, int x1, int y1, int x2, int y2, Colour c);
void text(int x, int y, const std::string& text, const Look& look);
void text_in(int x, int y, int w, int h, const std::string& text, const Look& look,
             std::uint8_t align);
void text_wrapped(int x, int y, int w, int h, const std::string& text, const Look& look);
int text_width(const std::string& text, int size, int font = 0);
int wrapped_height(const std::string& text, int width, int font = 0);

}  // namespace hud_draw
