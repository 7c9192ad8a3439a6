// The development world's titles: the character has reached a few monster
// and rank titles; the counters (3069) come at entry and again, with the worn
// kind, after every title command (2689); a leaders request (2956) is
// answered with the best players of a few kinds (3196).
#pragma once

#include <array>
#include <cstdint>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdWearTitle = 2689;
inline constexpr std::uint16_t kCmdTitleLeaders = 2956;
inline constexpr std::uint16_t kTitleCountersNotice = 3069;
inline constexpr std::uint16_t kTitleLeadersNotice = 3196;
inline constexpr std::size_t kTitleCountersBytes = 315;
inline constexpr std::size_t kTitleLeadersBytes = 1240;

struct DemoTitles {
  std::array<std::int32_t, 77> counters{};
  std::int32_t worn = -1;
};

DemoTitles demo_titles();
Bytes title_counters_bytes(const DemoTitles& titles);
Bytes title_leaders_bytes();
// The worn kind from a title command; kinds past the table wear nothing.
Reply answer_wear_title(DemoTitles& titles, const Bytes& message);

}  // namespace qm::dev_world
