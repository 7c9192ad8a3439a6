// Characters leaving through a portal: while a departure runs, the local
// player may not act.
#pragma once

#include <cstdint>

namespace qm::client::teleport_fx {

// How long a departure keeps its character busy.
inline constexpr std::uint32_t kDepartureMs = 4900;

// A departure of `object_id` starting at `start_ms` (replacing an earlier one).
void start_departure(std::uint16_t object_id, std::uint32_t start_ms);
void end_departure(std::uint16_t object_id);
// True while `object_id` has a departure that started less than kDepartureMs ago.
bool departure_running(std::uint16_t object_id, std::uint32_t now_ms);

}  // namespace qm::client::teleport_fx
