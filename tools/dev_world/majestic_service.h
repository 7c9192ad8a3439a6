// "/dev majestic": the server raises the character's Majestic points twice in
// a row, so the client's reward banner shows the two gains summed.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kMajesticLine = "/dev majestic";
// What a character holds on entering; the line's totals rise from it.
inline constexpr std::int16_t kDemoMajesticTotal = 500;
inline constexpr std::int32_t kMajesticFirstGain = 5;
inline constexpr std::int32_t kMajesticSecondGain = 7;

// The Majestic point total notice (sub-code 3013, the total at byte 6).
Bytes majestic_total_bytes(std::int32_t total);

// Two totals, the first 5 over `total` and the second 12 over it; `total`
// keeps the last one so a later line rises from there.
Reply answer_majestic_line(std::int32_t& total);

}  // namespace qm::dev_world
