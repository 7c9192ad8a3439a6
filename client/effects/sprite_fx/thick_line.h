// A solid line as two triangles, for the effects that build their strokes in
// one vertex array.
#pragma once

namespace sf {
class Color;
class VertexArray;
template <typename T>
class Vector2;
using Vector2f = Vector2<float>;
}  // namespace sf

// The quad `width` wide centred on a -> b, in one colour; nothing for a
// segment shorter than 0.01.
void add_thick_line(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, float width, sf::Color colour);
