#include "client/effects/sprite_fx/thick_line.h"

#include <cmath>

#include <SFML/Graphics/VertexArray.hpp>

namespace qm::effects {

void add_thick_line(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, float width,
                    sf::Color colour) {
  const sf::Vector2f along = b - a;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  if (!(length >= 0.01f)) return;
  const float half = width * 0.5f;
  const sf::Vector2f m(-along.y / length * half, along.x / length * half);
  vertices.append(sf::Vertex(a + m, colour));
  vertices.append(sf::Vertex(b + m, colour));
  vertices.append(sf::Vertex(b - m, colour));
  vertices.append(sf::Vertex(a + m, colour));
  vertices.append(sf::Vertex(b - m, colour));
  vertices.append(sf::Vertex(a - m, colour));
}

}  // namespace qm::effects
