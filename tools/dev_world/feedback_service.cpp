// The answer in the client's layout: result byte at 6, seconds at 8.
#include "tools/dev_world/feedback_service.h"

#include <cstring>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kReportResult = 2942;
constexpr std::size_t kReportBytes = 282;
constexpr std::size_t kCategoryAt = 6;
constexpr std::size_t kNameAt = 10;
constexpr std::size_t kNameField = 16;
// The seconds at 8 take four bytes and end the message.
constexpr std::size_t kResultBytes = 12;

Bytes result_bytes(std::uint8_t result, std::uint32_t seconds) {
  qm::test::MessageBuilder m(net::kMsgNotify, kReportResult);
  m.u8(6, result).u32(8, seconds).length(kResultBytes);
  return m.bytes();
}

std::string field_text(const Bytes& message, std::size_t at, std::size_t field) {
  const auto* start = reinterpret_cast<const char*>(message.data() + at);
  // Stops at the first zero or at the field's end, so a name filling all 16 bytes is read whole
  // without a terminator.
  return std::string(start, strnlen(start, field));
}

}  // namespace

bool is_feedback_message(const Bytes& message) {
  // answer_feedback_message reads its fields without checking the size, so it relies on this test
  // having passed first.
  return message.size() == kReportBytes && net::get_u32(message.data()) == kMsgFeedbackReport;
}

FeedbackAnswer answer_feedback_message(FeedbackState& state, const Bytes& message, std::int64_t now) {
  const std::int64_t since = now - state.last_taken;
  // With the last report at 100, one at 130 is told to wait 30 seconds and one at 160 is taken. A
  // clock set back makes the difference negative, and the report is taken. Refusals leave
  // last_taken alone, so retrying does not lengthen the wait.
  if (state.any_taken && since >= 0 && since < kFeedbackPauseSeconds) {
    const auto left = static_cast<std::uint32_t>(kFeedbackPauseSeconds - since);
    return {{result_bytes(1, left)}, "too soon " + std::to_string(left)};
  }
  state.any_taken = true;
  state.last_taken = now;
  std::string record = "taken category " + std::to_string(message[kCategoryAt]);
  const std::string name = field_text(message, kNameAt, kNameField);
  if (!name.empty()) record += " player " + name;
  return {{result_bytes(0, 0)}, record};
}

}  // namespace qm::dev_world
