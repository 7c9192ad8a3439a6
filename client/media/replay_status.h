// Reads the kill-replay service's status answer: whether the clip is ready,
// has failed or is still on its way, and when the death happened.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::client::kill_replay_net {

enum class ReplayState { pending, ready, failed };

struct ReplayStatus {
  ReplayState state = ReplayState::pending;
  std::uint32_t death_ms = 0;  // 0 when the answer names no death time
};

// Spaces, tabs and line breaks are ignored, so any layout of the same JSON
// reads the same; a death time beyond u32 saturates.
ReplayStatus parse_status(std::string_view body);

}  // namespace qm::client::kill_replay_net
