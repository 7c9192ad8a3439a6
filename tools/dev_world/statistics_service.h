// The development world's lifetime statistics: the answer (3240) to the
// statistics window's request 2958.
#pragma once

#include <cstdint>
#include <string>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdStatistics = 2958;

Bytes statistics_bytes(const std::string& character);

}  // namespace qm::dev_world
