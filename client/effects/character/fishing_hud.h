// The local player's fishing display: the ring and its text over the bobber,
// the blinking bite marker over the head and the rising result text. Drawing
// the display also refreshes the bobber anchor the pull's click is tested
// against (fishing_state.h).
#pragma once

#include <cstdint>

namespace sf {
class Color;
class RenderTarget;
class VertexArray;
}  // namespace sf

namespace qm::shared::render {
struct ViewOptions;
}

namespace fishing {

// (ox, oy) is the bobber's projected point, cx and head_top the body
// frame's centre and top; `marker_anchor` is the placement in force when
// the scene began, which the bite marker is pinned to.
void draw_hud(sf::RenderTarget& target, sf::VertexArray& vertices, int state, std::uint32_t elapsed,
              std::uint32_t duration_ms, int tier, std::uint32_t now, float ox, float oy, float cx, float head_top,
              const qm::shared::render::ViewOptions& marker_anchor);
// "Success!" for state 3, "Try again" otherwise.
void draw_result_text(sf::RenderTarget& target, int state, std::uint32_t elapsed, float cx, float head_top);
// Appends the ring's triangles; nothing for a fraction of 0 or less.
void draw_ring(sf::VertexArray& vertices, float centre_x, float centre_y, float radius, float thickness,
               float fraction, const sf::Color& colour);

}  // namespace fishing
