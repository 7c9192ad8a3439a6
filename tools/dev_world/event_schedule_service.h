// The development world's event schedule (3174 on entering the world) and
// the week's hall of fame, the answer to 2771.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdHallOfFame = 2771;

// `now_s`: the wall clock in seconds since 1970.
std::vector<Bytes> event_schedule_messages(std::int64_t now_s);
Bytes hall_of_fame_bytes(const std::string& character);

}  // namespace qm::dev_world
