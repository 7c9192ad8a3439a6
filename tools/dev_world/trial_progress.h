// The Trial of Oathmere's counters the demo character carries into the
// world, so the quest log's trial tab has rows of every colour to show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qm::dev_world {

inline constexpr std::uint16_t kTrialProgressNotice = 3160;
// Enemy kills and the four monsters: one empty, two under way, one done.
inline constexpr std::array<std::int32_t, 6> kDemoTrialCounters{12, 0, 1500, 1000, 1, 0};

std::vector<std::uint8_t> trial_progress_bytes();

}  // namespace qm::dev_world
