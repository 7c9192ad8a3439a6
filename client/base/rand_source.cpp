/*
 * Draws integers from an installed source, or from std::rand when none is set, and registers a
 * reset that empties the source again.
 */
#include "client/base/rand_source.h"

#include <cstdlib>
#include <utility>

#include "client/base/static_reset.h"

namespace qm::shared {
namespace {

std::function<int()>& source() {
  static std::function<int()> s;
  return s;
}

}  // namespace

int rand_value() {
  if (source()) {
    const int v = source()();
    // A source's value is clamped, not scaled, so -5 becomes 0.
    return v < 0 ? 0 : (v > kRandMax ? kRandMax : v);
  }
  // glibc's RAND_MAX is 2^31 - 1: the top 15 bits keep the intended range.
  return std::rand() >> 16;
}

void set_rand_source(std::function<int()> s) { source() = std::move(s); }

std::function<int()> exchange_rand_source(std::function<int()> s) {
  return std::exchange(source(), std::move(s));
}

namespace {

[[maybe_unused]] const bool kSourceReset = register_static_reset([] { source() = nullptr; });

}  // namespace

}  // namespace qm::shared
