// The player's reports to the development server: each one is taken (2942
// result 0) unless the last one taken is less than a minute old, when the
// answer is result 1 with the seconds still to wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kFeedbackStage = "feedback";
inline constexpr std::uint32_t kMsgFeedbackReport = 0x28020F01;
inline constexpr std::int64_t kFeedbackPauseSeconds = 60;

struct FeedbackState {
  bool any_taken = false;
  std::int64_t last_taken = 0;
};

struct FeedbackAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

bool is_feedback_message(const Bytes& message);
// `now` in seconds.
FeedbackAnswer answer_feedback_message(FeedbackState& state, const Bytes& message, std::int64_t now);

}  // namespace qm::dev_world
