/*
 * Works out two successive totals from the caller's running one and packs both into a single
 * reply; starting from 500 it sends 505, then 512, and leaves 512 behind.
 */
#include "tools/dev_world/majestic_service.h"

#include <algorithm>
#include <limits>

#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

constexpr std::uint32_t kMsgNotify = 0x0FA314D0;
constexpr std::uint16_t kMajesticTotal = 3013;
constexpr std::size_t kMajesticTotalSize = 10;

// Adds in 64 bits and caps at the 32-bit maximum, so 2147483645 raised by 5 gives 2147483647
// instead of overflowing.
std::int32_t raised(std::int32_t total, std::int32_t gain) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(total) + gain, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Bytes majestic_total_bytes(std::int32_t total) {
  return qm::test::MessageBuilder(kMsgNotify, kMajesticTotal).i32(6, total).length(kMajesticTotalSize).bytes();
}

Reply answer_majestic_line(std::int32_t& total) {
  const std::int32_t first = raised(total, kMajesticFirstGain);
  total = raised(first, kMajesticSecondGain);
  return Reply{{majestic_total_bytes(first), majestic_total_bytes(total)}, false};
}

}  // namespace qm::dev_world
