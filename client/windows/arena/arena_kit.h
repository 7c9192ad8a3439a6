// The arena's drawing kit: gradient rectangles, ellipses and rings drawn as
// small vertex lists straight on the current render target, text labels and
// list rows, shared by the arena window and the match overlay. Colours are
// 0xAARRGGBB words.
#pragma once

#include <cstdint>

namespace sf {
class RenderTarget;
class Transform;
}
namespace qm::shared::render {
struct RgbaColor;
}
namespace qm::shared::text {
struct TextStyle;
}
class CGame;

// A 0xAARRGGBB word as the renderer's colour.
qm::shared::render::RgbaColor rgba_of_argb(std::uint32_t argb);
// An opaque text style of that colour, effect and size.
qm::shared::text::TextStyle argb_text_style(std::uint32_t argb, int effect, int size);

// The renderer's current target (the top of its target stack, else the back
// buffer); null without an SFML renderer.
sf::RenderTarget* get_current_target(CGame& game);

// Two triangles, the top edge in `top` and the bottom edge in `bottom`;
// nothing when w or h is 0 or less.
void fill_gradient_rect(sf::RenderTarget* target, float x, float y, float w, float h,
                        std::uint32_t top, std::uint32_t bottom);
// The same, placed by `transform` (a tilted poster).
void fill_gradient_rect(sf::RenderTarget* target, float x, float y, float w, float h,
                        std::uint32_t top, std::uint32_t bottom, const sf::Transform& transform);
// The same from the left edge to the right edge.
void fill_gradient_rect_h(sf::RenderTarget* target, float x, float y, float w, float h,
                          std::uint32_t left, std::uint32_t right);
// A fan from the centre to 57 rim points (the last closes the rim).
void fill_ellipse(sf::RenderTarget* target, float cx, float cy, float rx, float ry,
                  std::uint32_t centre, std::uint32_t rim);
// A strip alternating inner and outer rim points, 114 vertices.
void draw_ellipse_ring(sf::RenderTarget* target, float cx, float cy, float inner_rx,
                       float inner_ry, float outer_rx, float outer_ry, std::uint32_t inner,
                       std::uint32_t outer);

// Each channel a + (b - a) * t, rounded; t is not clamped, the channels are
// kept inside 0..255.
std::uint32_t lerp_rgba(std::uint32_t a, std::uint32_t b, float t);

// One line in the box (x, y - (size + 8) / 2, width, size + 8): y is the
// line's vertical centre. `align` takes the text functions' flags. A line
// wider than the box is cut to it with a trailing "...".
void draw_label(int font, float x, float y, float width, const char* text, std::uint32_t colour,
                int size, std::uint8_t align, bool shadow);

// A list row's background: dark fill, the theme accent's gradient and frame
// when selected, a faint veil when only hovered.
void draw_list_row(CGame& game, float x, float y, float w, float h, bool hovered, bool selected);

// The theme's first accent colour as 0xAARRGGBB, 0xFF1EC2FF without a theme.
std::uint32_t arena_accent_colour();
