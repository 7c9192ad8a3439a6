// Vertex lists compared bit for bit, for builders checked against the
// formulas they replaced.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <cstring>

namespace qm::test {

// A zero of the other sign or a differently rounded coordinate counts as a
// difference.
template <class A, class B>
::testing::AssertionResult same_bits(const A& got, const B& want) {
  if (got.size() != want.size()) {
    return ::testing::AssertionFailure() << got.size() << " vertices, the formula gives " << want.size();
  }
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::memcmp(&got[i], &want[i], sizeof(sf::Vertex)) != 0) {
      const sf::Vertex& g = got[i];
      const sf::Vertex& w = want[i];
      return ::testing::AssertionFailure()
             << "vertex " << i << ": (" << g.position.x << ", " << g.position.y << ") rgba " << int{g.color.r} << " "
             << int{g.color.g} << " " << int{g.color.b} << " " << int{g.color.a} << " tex (" << g.texCoords.x << ", "
             << g.texCoords.y << "), the formula gives (" << w.position.x << ", " << w.position.y << ") rgba "
             << int{w.color.r} << " " << int{w.color.g} << " " << int{w.color.b} << " " << int{w.color.a} << " tex ("
             << w.texCoords.x << ", " << w.texCoords.y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qm::test
