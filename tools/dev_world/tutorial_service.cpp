/*
 * Moves a player's tutorial progress on request and answers with the notice that mirrors it. A
 * report is length-checked, then range-checked, and only then changes the caller's progress; every
 * refusal returns no messages and just a text for the record. The restart line goes through the
 * same notice helper.
 */
#include "tools/dev_world/tutorial_service.h"

#include <limits>
#include <utility>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::size_t kStepAt = 11;
constexpr std::size_t kValueAt = 15;

TutorialAnswer notice(const TutorialProgress& progress, std::string record) {
  return {{tutorial_progress_bytes(progress)}, std::move(record)};
}

std::string step_text(std::int32_t step) { return "2772 step " + std::to_string(step); }

}  // namespace

Bytes tutorial_progress_bytes(const TutorialProgress& progress) {
  return qm::test::MessageBuilder(net::kMsgNotify, kTutorialNotice)
      .i16(6, progress.step)
      .u8(8, progress.finished ? 1 : 0)
      .u8(9, 0)
      .i32(10, kDemoTutorialReward)
      .u8(14, 0)
      .u8(15, 0)
      .length(kTutorialNoticeSize)
      .bytes();
}

TutorialAnswer answer_tutorial_progress(TutorialProgress& progress, const Bytes& message) {
  // The value is the last field read, so 19 bytes cover both reads; a longer message is accepted
  // and its tail ignored.
  if (message.size() < kValueAt + 4) return {{}, "2772 short request refused"};
  const auto step = static_cast<std::int32_t>(net::get_u32(message.data() + kStepAt));
  const auto value = static_cast<std::int32_t>(net::get_u32(message.data() + kValueAt));
  // The notice carries the step in 16 bits.
  if (step < 0 || step > std::numeric_limits<std::int16_t>::max()) return {{}, "2772 step out of range refused"};
  // A value outside the enum matches no case and drops to the refusal after the switch, with the
  // progress untouched.
  switch (static_cast<TutorialReport>(value)) {
    case TutorialReport::entered:
      progress = {static_cast<std::int16_t>(step), false};
      return notice(progress, step_text(step) + " entered");
    case TutorialReport::skipped:
      // A skipped tutorial is stored just like a completed one; the two differ only in the
      // record's text.
      progress = {static_cast<std::int16_t>(step), true};
      return notice(progress, step_text(step) + " skipped");
    case TutorialReport::completed:
      progress = {static_cast<std::int16_t>(step), true};
      return notice(progress, step_text(step) + " completed");
    case TutorialReport::dk_set:
    case TutorialReport::dk_item:
      // The demo world grants neither condition: the step keeps waiting.
      return {{}, step_text(step) + " waits for a condition the demo never grants"};
  }
  return {{}, step_text(step) + " value " + std::to_string(value) + " refused"};
}

TutorialAnswer restart_tutorial(TutorialProgress& progress) {
  // The empty braces bring back the struct's defaults, step 0 and not finished.
  progress = {};
  return notice(progress, "restarted at step 0");
}

}  // namespace qm::dev_world
