/*
 * Turns a player's report into a fixed block of bytes, and the server's answer back into a result
 * code, a wait in seconds and a status line. The block starts zeroed, so whatever is not written
 * reads as zero.
 */
#include "client/windows/social/feedback_report.h"

#include <algorithm>
#include <cstring>

#include "client/net/messages.h"
#include "client/windows/social/feedback_texts.h"

namespace {

constexpr std::size_t kResultAt = 6;
constexpr std::size_t kSecondsAt = 8;

// NUL-terminated within the field, however long the text.
void put_text(FeedbackReport& out, std::size_t at, std::size_t field, const std::string& text) {
  // The last byte of the field is never written, so the zeroed report supplies the NUL: the
  // 16-byte name field takes at most 15 bytes of text.
  const std::size_t n = std::min(text.size(), field - 1);
  std::memcpy(out.data() + at, text.data(), n);
}

}  // namespace

FeedbackReport build_feedback_report(int category, const std::string& player_name, const std::string& message) {
  FeedbackReport out{};
  qm::shared::net::put_u32(out.data(), kFeedbackReportMessage);
  out[kFeedbackCategoryAt] = static_cast<std::uint8_t>(category);
  if (category == static_cast<int>(FeedbackCategory::report_player)) {
    put_text(out, kFeedbackNameAt, kFeedbackNameField, player_name);
  }
  put_text(out, kFeedbackMessageAt, kFeedbackMessageField, message);
  return out;
}

ReportResult read_report_result(const std::uint8_t* bytes, std::size_t length) {
  ReportResult r;
  if (bytes == nullptr) return r;
  if (length > kResultAt) r.result = bytes[kResultAt];
  // The four bytes at 8 need a length of 12; a 7-byte answer yields the result and leaves seconds
  // at 0.
  if (length >= kSecondsAt + 4) r.seconds = qm::shared::net::get_u32(bytes + kSecondsAt);
  return r;
}

std::string report_result_text(const ReportResult& result) {
  switch (result.result) {
    case 1:
      return feedback_text::kWaitBefore + std::to_string(result.seconds) + feedback_text::kWaitAfter;
    case 2: return feedback_text::kEmptyMessage;
    case 3: return feedback_text::kMissingName;
    // A result of 0 lands here too, so callers must handle success before asking for a text.
    default: return feedback_text::kNotSaved;
  }
}
