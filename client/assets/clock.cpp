// Steady-clock milliseconds counted from the first call, with a replaceable
// source so timing-heavy code can be tested without waiting.
#include "client/assets/clock.h"

#include <chrono>
#include <utility>

namespace qm::shared {
namespace {

std::function<std::int64_t()>& time_source() {
  static std::function<std::int64_t()> source;
  return source;
}

std::int64_t steady_ms() {
  // The function-local static makes the epoch latch thread-safe.
  static const auto epoch = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - epoch;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1'000'000;
}

}  // namespace

std::int64_t get_time_ms() {
  const auto& source = time_source();
  return source ? source() : steady_ms();
}

void set_time_ms_source(std::function<std::int64_t()> source) {
  time_source() = std::move(source);
}

}  // namespace qm::shared
