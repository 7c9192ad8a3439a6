#include "client/assets/clock.h"

#include <chrono>
#include <utility>

namespace qm::shared {
namespace {

std::function<std::uint32_t()>& time_source() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint32_t steady_ms() {
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

std::uint32_t get_time_ms() {
  const auto& source = time_source();
  return source ? source() : steady_ms();
}

void set_time_ms_source(std::function<std::uint32_t()> source) {
  time_source() = std::move(source);
}

}  // namespace qm::shared
