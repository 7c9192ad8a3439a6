// The slowest transfer the launcher keeps waiting for. A per-read timeout
// alone lets a server that sends a few bytes now and then hold an update (and
// a waiting launch click) for hours.
#pragma once

#include <cstdint>

namespace qm::launcher {

// Less than 60 KiB in any 60 s (1 KiB/s on average) ends the transfer.
inline constexpr uint64_t kMinRateWindowMs = 60000;
inline constexpr uint64_t kMinRateWindowBytes = 60 * 1024;

// Follows one transfer on the launcher's clock (so tests drive it).
class MinimumRate {
 public:
  MinimumRate();
  // Called whenever bytes arrive; false once a whole window passed with too
  // few bytes in it.
  bool still_moving(uint64_t received_total);

 private:
  uint64_t window_start_ms_;
  uint64_t window_start_bytes_ = 0;
};

}  // namespace qm::launcher
