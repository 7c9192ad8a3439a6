#include "client/effects/sprite_fx/thick_line.h"

#include <cmath>

#include <SFML/Graphics/VertexArray.hpp>

namespace qm::effects {

void add_thick_line(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, float width,
                    sf::Color colour) {
  const sf::Vector2f along = b - a;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  if (!(length > 0.0f)) return;
  const float half = width * 0.5f;
  const sf::Vector2f side(-along.y / length * half, along.x / length * half);
  const sf::Vector2f p0 = a + side;
  const sf::Vector2f p1 = a - side;
  const sf::Vector2f p2 = b - side;
  const sf::Vector2f p3 = b + side;
  vertices.append(sf::Vertex(p0, colour));
  vertices.append(sf::Vertex(p1, colour));
  vertices.append(sf::Vertex(p2, colour));
  vertices.append(sf::Vertex(p0, colour));
  vertices.append(sf::Vertex(p2, colour));
  vertices.append(sf::Vertex(p3, colour));
}

}  // namespace qm::effects
