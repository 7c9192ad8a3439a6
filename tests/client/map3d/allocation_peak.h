// The largest single allocation the calling thread asks for while a scope is
// open: how a test shows that a count a file cannot back never sized a
// vector. The suite's operator new is replaced in allocation_peak_test.cpp;
// outside a scope it only forwards to malloc.
#pragma once

#include <cstddef>

namespace qm::test {

// Largest single allocation at which a reader still counts as bounded by
// the small files the tests give it.
inline constexpr std::size_t kSmallAllocation = std::size_t{1} << 20;

class PeakAllocation {
 public:
  PeakAllocation();
  ~PeakAllocation();
  PeakAllocation(const PeakAllocation&) = delete;
  PeakAllocation& operator=(const PeakAllocation&) = delete;

  // The largest request so far in this scope, in bytes (0 when none).
  std::size_t bytes() const;
};

}  // namespace qm::test
