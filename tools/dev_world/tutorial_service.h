// The guide's tutorial on the development server: where each player stands
// in it, told at every map enter and after each progress report, and the
// "/dev tutorial" line that starts it over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdTutorialProgress = 2772;
inline constexpr std::uint16_t kTutorialNotice = 3220;
inline constexpr std::size_t kTutorialNoticeSize = 16;
inline constexpr std::string_view kTutorialLine = "/dev tutorial";
inline constexpr std::string_view kTutorialStage = "tutorial";
// The gold the guide's last step promises.
inline constexpr std::int32_t kDemoTutorialReward = 500;

// The report's values: the step was entered, skipped, completed; a step
// waiting for one of the two server-side conditions was reached.
enum class TutorialReport : std::int32_t { entered = 0, skipped = 1, completed = 2, dk_set = 3, dk_item = 4 };

// Kept on the connection, so a later map enter sends where the player stands.
struct TutorialProgress {
  std::int16_t step = 0;
  bool finished = false;
};

struct TutorialAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The progress notice: step, finished, no city guides after the end, the
// reward and neither server-side condition.
Bytes tutorial_progress_bytes(const TutorialProgress& progress);

// The client's report (a common command: the step index at 11, the value at
// 15) moves the progress and is answered with the notice: entered keeps the
// tutorial going at that step, skipped and completed end it. The two
// conditions the demo never grants are only noted; a short report, a step
// out of range or an unknown value is noted and answered with nothing.
TutorialAnswer answer_tutorial_progress(TutorialProgress& progress, const Bytes& message);

// Back to the first step, not finished.
TutorialAnswer restart_tutorial(TutorialProgress& progress);

}  // namespace qm::dev_world
