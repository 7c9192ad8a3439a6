// One replay frame as it waits and travels: a JPEG picture and the moment it
// shows. The bytes are shared, so a clip and the ring hold the same buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qm::client {

struct timed_jpeg {
  std::uint32_t ms = 0;
  std::shared_ptr<std::vector<std::uint8_t>> jpeg;
};

}  // namespace qm::client
