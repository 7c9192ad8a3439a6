// Vertex-list helpers shared by the front end's backdrop and its burn.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <vector>

namespace sf {
class RenderTarget;
}

// The rectangle as two triangles (corners top-left, top-right, bottom-right,
// bottom-left; triangles 0-1-2 and 0-2-3), the texture rectangle mapped
// corner to corner.
void append_quad(std::vector<sf::Vertex>& out, float x, float y, float w, float h, float tx,
                 float ty, float tw, float th, sf::Color colour);
// Four corners given in order, with their texture corners.
void append_corners(std::vector<sf::Vertex>& out, const sf::Vector2f (&corners)[4],
                    const sf::Vector2f (&tex)[4], sf::Color colour);

// The renderer's current target after its pending drawing, or null.
sf::RenderTarget* login_draw_target();
