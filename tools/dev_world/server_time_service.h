// The development server's clock: the client's time request (a 14-byte
// message carrying its send time) is answered with that echo, the server's
// wall clock and its offset from UTC, so clocks such as the upcoming events'
// server time line show a time.
#pragma once

#include <cstdint>
#include <optional>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

bool is_server_time_request(const Bytes& message);
// None for a request too short to carry its send time.
std::optional<Bytes> server_time_reply(const Bytes& request, std::int64_t wall_ms, std::int16_t utc_offset_minutes);

}  // namespace qm::dev_world
