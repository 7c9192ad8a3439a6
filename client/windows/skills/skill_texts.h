// The skill window's texts.
#pragma once

namespace skill_text {
// Holds the window's fixed strings as inline compile-time pointers, so the files that include them
// share one definition of each string.
inline constexpr const char* kTitle = "SKILLS";
inline constexpr const char* kTalentFallback = "Talent";
inline constexpr const char* kTalentBadge = "TALENT";
inline constexpr const char* kTalentMastery = "100%";
inline constexpr const char* kSkillBusy = "You are already using other skill.";
inline constexpr const char* kMoving = "You can't use a skill while you are moving.";
}  // namespace skill_text
