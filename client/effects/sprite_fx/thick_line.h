// A line of some width as two triangles, for effects that draw bolts and arcs
// into one vertex batch.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class VertexArray;
}

namespace qm::effects {

// Appends six vertices (sf::Triangles) covering the segment a-b, width wide
// and centred on it; nothing for a segment shorter than 0.01.
void add_thick_line(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, float width,
                    sf::Color colour);

}  // namespace qm::effects
