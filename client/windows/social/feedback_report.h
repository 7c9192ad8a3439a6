// The player's report to the server and the server's answer to it, as bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

enum class FeedbackCategory : std::uint8_t { bug = 0, suggestion = 1, report_player = 2, other = 3 };

inline constexpr std::uint32_t kFeedbackReportMessage = 0x28020F01;
inline constexpr std::size_t kFeedbackReportBytes = 282;
inline constexpr std::size_t kFeedbackCategoryAt = 6;
inline constexpr std::size_t kFeedbackNameAt = 10;
inline constexpr std::size_t kFeedbackNameField = 16;
inline constexpr std::size_t kFeedbackMessageAt = 26;
inline constexpr std::size_t kFeedbackMessageField = 256;
inline constexpr std::uint16_t kNotifyReportResult = 2942;

using FeedbackReport = std::array<std::uint8_t, kFeedbackReportBytes>;

// The name goes only with a report about a player: a name typed before the
// player switched category must not name anyone in a bug report.
FeedbackReport build_feedback_report(int category, const std::string& player_name, const std::string& message);

struct ReportResult {
  std::uint8_t result = 0;
  std::uint32_t seconds = 0;
};
// Bytes the payload lacks read as zero.
ReportResult read_report_result(const std::uint8_t* bytes, std::size_t length);
// The status line for a result other than 0.
std::string report_result_text(const ReportResult& result);
