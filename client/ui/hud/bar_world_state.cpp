/*
 * Ages a pending item use by 32-bit unsigned subtraction, so the guard still holds when the clock
 * wraps.
 */
#include "client/ui/hud/bar_world_state.h"

namespace qm::hud {

namespace {
constexpr std::uint32_t kItemGuardMs = 1501;
}

bool recent_flag_active(std::uint8_t& pending, std::uint32_t use_time, std::int64_t now) {
  if (pending == 0) return false;
  if (static_cast<std::uint32_t>(now) - use_time < kItemGuardMs) return true;
  pending = 0;
  return false;
}

}  // namespace qm::hud
