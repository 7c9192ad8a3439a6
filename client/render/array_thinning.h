// Halving particle arrays when an effect must cost less: every second element
// goes, the first stays.
#pragma once

#include <cstddef>
#include <vector>

namespace qm::shared::render {

struct FloatPair {
  float first = 0.0f;
  float second = 0.0f;
};

// Element k becomes old element 2k; the length becomes half the old length,
// rounded up.
template <class T>
void thin_array(std::vector<T>& values) {
  const std::size_t kept = (values.size() + 1) / 2;
  for (std::size_t k = 1; k < kept; ++k) values[k] = values[2 * k];
  values.resize(kept);
}

inline void thin_float_array(std::vector<float>& values) { thin_array(values); }
inline void thin_pair_array(std::vector<FloatPair>& values) { thin_array(values); }

}  // namespace qm::shared::render
