// The suite's counting operator new, and the counter's own checks: it sees
// the largest request on its thread inside a scope, and nothing else.
#include "tests/client/map3d/allocation_peak.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// Both variables are per thread, so an open scope neither notes nor disturbs requests made on
// other threads.
thread_local bool t_counting = false;
thread_local std::size_t t_peak = 0;

void* counted_alloc(std::size_t size) {
  // Noted before allocating, so a request that fails still counts.
  if (t_counting && size > t_peak) t_peak = size;
  // malloc(0) may return null, which the throwing forms below would take for a failed request, so
  // an empty request asks for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = counted_alloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = counted_alloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_alloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_alloc(size); }
// Memory from the replaced forms of new comes from malloc, so the matching deletes must hand it to
// free; leaving one form to the library could mix two allocators.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace qm::test {

// One pair of variables serves the whole thread: a nested scope would wipe the outer peak and, on
// closing, stop the outer count.
PeakAllocation::PeakAllocation() {
  t_peak = 0;
  t_counting = true;
}

// The peak itself stays until the next constructor clears it.
PeakAllocation::~PeakAllocation() { t_counting = false; }

std::size_t PeakAllocation::bytes() const { return t_peak; }

}  // namespace qm::test

namespace {

using qm::test::PeakAllocation;

// The pointers escape, so no allocation here can be optimised away.
void* volatile g_sink = nullptr;
void keep(void* p) { g_sink = p; }

TEST(AllocationPeak, SeesTheLargestRequestInItsScope) {
  PeakAllocation peak;
  EXPECT_EQ(peak.bytes(), 0u);
  std::vector<char> small(100);
  // The 3 MiB request sits between two smaller ones, so neither the first nor the last request can
  // pass for the largest.
  auto large = std::make_unique<char[]>(3 << 20);
  std::vector<char> middle(1000);
  keep(small.data());
  keep(large.get());
  keep(middle.data());
  EXPECT_EQ(peak.bytes(), std::size_t{3} << 20);
}

TEST(AllocationPeak, IgnoresOtherThreadsAndTimeOutsideAScope) {
  auto before = std::make_unique<char[]>(5 << 20);
  keep(before.get());
  PeakAllocation peak;
  std::thread other([] {
    auto elsewhere = std::make_unique<char[]>(7 << 20);
    keep(elsewhere.get());
  });
  other.join();
  // The bound is below both the 5 MiB made before the scope and the 7 MiB on the other thread. It
  // is not zero because starting a std::thread may allocate on this one.
  EXPECT_LT(peak.bytes(), std::size_t{5} << 20);
}

TEST(AllocationPeak, ANewScopeStartsFromNothing) {
  {
    PeakAllocation first;
    auto large = std::make_unique<char[]>(2 << 20);
    keep(large.get());
  }
  PeakAllocation second;
  std::vector<char> small(10);
  keep(small.data());
  EXPECT_EQ(second.bytes(), 10u);
}

TEST(AllocationPeak, CountsARequestThatFails) {
  PeakAllocation peak;
  // 2^62 bytes is more than malloc can supply, and the nothrow form reports that as null instead
  // of throwing.
  const std::size_t absurd = std::size_t{1} << 62;
  void* p = ::operator new(absurd, std::nothrow);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(peak.bytes(), absurd);
}

}  // namespace
