// Solid line quads for the vertex-array strokes of the effects.
#include "client/effects/sprite_fx/thick_line.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cmath>

void add_thick_line(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, float width, sf::Color colour) {
  const sf::Vector2f d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // The division by length below needs this guard.
  if (length < 0.01f) return;
  // Half the width along the segment's unit normal: from (0,0) to (10,0) at width 4, m is (0,2),
  // so the corners lie at y 2 and -2.
  const sf::Vector2f m(-d.y / length * width * 0.5f, d.x / length * width * 0.5f);
  for (const sf::Vector2f& p : {a + m, b + m, b - m, a + m, b - m, a - m})
    vertices.append(sf::Vertex(p, colour, sf::Vector2f(0.0f, 0.0f)));
}
