// The minimum transfer rate.
#include "launcher/net/transfer_rate.h"

#include "launcher/update/system_seams.h"

namespace qm::launcher {

MinimumRate::MinimumRate() : window_start_ms_(tick_count_ms()) {}

bool MinimumRate::still_moving(uint64_t received_total) {
  const uint64_t now = tick_count_ms();
  // A clock that went backwards counts as still moving, since the unsigned difference would
  // otherwise wrap to a huge time.
  if (now < window_start_ms_ || now - window_start_ms_ < kMinRateWindowMs) return true;
  if (received_total - window_start_bytes_ < kMinRateWindowBytes) return false;
  // Each passed window starts the count afresh, so an early burst cannot excuse a later stall.
  window_start_ms_ = now;
  window_start_bytes_ = received_total;
  return true;
}

}  // namespace qm::launcher
