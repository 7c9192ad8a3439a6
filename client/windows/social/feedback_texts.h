// What the feedback window shows and posts, in one place.
#pragma once

namespace feedback_text {

inline constexpr const char* kTitle = "Send Feedback";
inline constexpr const char* kCategory = "Category:";
// Same order as FeedbackCategory, 0 bug to 3 other. Reordering one without the other would show a
// label that differs from the category byte sent.
inline constexpr const char* kCategories[4] = {"Bug", "Suggestion", "Report Player", "Other"};
inline constexpr const char* kPlayerLabel = "Jugador a reportar:";
inline constexpr const char* kNamePlaceholder = "click to type...";
inline constexpr const char* kMessageLabel = "Message:";
inline constexpr const char* kMessagePlaceholder = "describe the bug / suggestion / abuse...";
inline constexpr const char* kSend = "Send";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kNeedMessage = "Write a message before sending.";
inline constexpr const char* kNeedName = "Fill in the name of the player to report.";
inline constexpr const char* kSending = "Sending report...";
inline constexpr const char* kSent = "Report sent, thanks!";
// report_result_text puts the seconds between the two halves, so 30 reads "Wait 30s before sending
// another report." The space ending this half is part of the sentence.
inline constexpr const char* kWaitBefore = "Wait ";
inline constexpr const char* kWaitAfter = "s before sending another report.";
inline constexpr const char* kEmptyMessage = "Empty message.";
inline constexpr const char* kMissingName = "The name of the player to report is missing.";
// Used for results other than 1, 2 and 3, which have their own texts.
inline constexpr const char* kNotSaved = "The server could not save the report. Try again.";

}  // namespace feedback_text
