// A vertex vector whose growth leaves the new vertices unwritten, so a
// builder sizes it and writes each vertex once, in place: sf::Vertex's own
// constructors are library calls, and copying a blank vertex in first costs
// as much as the writing itself.
#pragma once

#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace qm::shared::render {

template <class T>
struct UnwrittenGrowth : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnwrittenGrowth<U>;
  };
  UnwrittenGrowth() = default;
  template <class U>
  explicit UnwrittenGrowth(const UnwrittenGrowth<U>& /*other*/) noexcept {}

  // What resize() adds is left for the caller to write.
  template <class U>
  void construct(U* /*p*/) noexcept {
    static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) noexcept(std::is_nothrow_constructible_v<U, Args...>) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using VertexList = std::vector<sf::Vertex, UnwrittenGrowth<sf::Vertex>>;

// `count` more vertices at the end, unwritten: the caller sets every field.
inline sf::Vertex* append_unwritten(VertexList& list, std::size_t count) {
  const std::size_t old = list.size();
  list.resize(old + count);
  return list.data() + old;
}

}  // namespace qm::shared::render
