// Vertices kept in a plain vector drawn as one drawable: the owner reuses its
// storage from frame to frame, which an sf::VertexArray's clear and resize
// would rebuild vertex by vertex through library calls.
#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>

namespace qm::shared::render {

class VertexSpan : public sf::Drawable {
 public:
  VertexSpan(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type)
      : vertices_(vertices), count_(count), type_(type) {}

 private:
  void draw(sf::RenderTarget& target, sf::RenderStates states) const override {
    if (count_ > 0) target.draw(vertices_, count_, type_, states);
  }
  const sf::Vertex* vertices_;
  std::size_t count_;
  sf::PrimitiveType type_;
};

}  // namespace qm::shared::render
