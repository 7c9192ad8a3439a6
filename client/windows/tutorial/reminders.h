// After the tutorial the guide still speaks up at quiet moments, seldom: a
// finished quest to claim, unspent points, a nearly unlocked achievement or a
// quest left halfway, shown as the bubble's note for a few seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CGame;

namespace qm::client::navi {

// The English texts, translated through the language tables; a translation
// whose fields differ from these is not used.
inline constexpr const char* kRemQuestDoneText = "Your quest \"%s\" is done - go back and claim it.";
inline constexpr const char* kRemPointsText = "You have %d stat points to spend.";
inline constexpr const char* kRemAchText = "%d more and you unlock \"%s\".";
inline constexpr const char* kRemQuestHalfText = "\"%s\": %d of %d. You left it halfway.";
// The reminder's voice keys.
inline constexpr const char* kRemQuestDoneKey = "rem_quest_done";
inline constexpr const char* kRemPointsKey = "rem_points";
inline constexpr const char* kRemAchKey = "rem_ach";
inline constexpr const char* kRemQuestHalfKey = "rem_quest_half";

// The bubble's text buffer: a reminder holds fewer bytes than this.
inline constexpr std::size_t kReminderBufferBytes = 220;
// Quiet moments: a while after the first idle frame, or after a map change.
inline constexpr std::uint32_t kIdleWindowFromMs = 20000;
inline constexpr std::uint32_t kIdleWindowToMs = 24000;
inline constexpr std::uint32_t kMapWindowFromMs = 6000;
inline constexpr std::uint32_t kMapWindowToMs = 10000;
// Pauses: after damage or an attack target, between reminders, before the
// same text again.
inline constexpr std::uint32_t kHurtPauseMs = 12000;
inline constexpr std::uint32_t kReminderSpacingMs = 599999;
inline constexpr std::uint32_t kSameTextPauseMs = 2699999;
inline constexpr std::uint32_t kReminderNoteMinMs = 8000;
inline constexpr std::uint32_t kReminderVoiceTailMs = 700;
// Achievements count as near strictly between these percentages.
inline constexpr std::uint32_t kNearAchievementAbovePercent = 60;
inline constexpr std::uint32_t kNearAchievementBelowPercent = 100;

struct Reminder {
  std::string text;  // empty: no reminder applies
  std::string key;   // the voice key, empty with no reminder
};

// Once a frame from the guide's update, before the NPC menu help.
void reminder_tick(CGame& game);
// The first reminder that applies now.
Reminder build_reminder(const CGame& game);
// At most kReminderBufferBytes - 1 bytes, never ending inside a UTF-8
// character.
std::string cut_reminder_text(std::string text);

}  // namespace qm::client::navi
