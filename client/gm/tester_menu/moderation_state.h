// The Moderation tab's two sanction forms: a duration from presets or typed,
// a reason and the text the player reads. They outlive player selections, so
// a game master can prepare one measure and apply it to several players.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tester_menu {

inline constexpr int kMuteKind = 0;
inline constexpr int kBanKind = 1;

struct SanctionForm {
  std::int32_t preset = 0;
  // A reason label; empty for none.
  std::string reason;
  // At most 240 characters.
  std::string text;
  // Recomputed every frame: the text is not the reason's standard one.
  bool text_edited = false;
  // Digits only, at most 4, for the "Custom" preset.
  std::string custom_amount = "1";
  // 0 minutes, 1 hours, 2 days.
  std::int32_t unit = 1;
};

// The forms as the window starts them: a ban of three days for "Bug abuse",
// a mute of 30 minutes for "Spam", each with its reason's standard text.
SanctionForm initial_sanction_form(int kind);
// The form's duration in seconds; 0 for a permanent ban.
std::int32_t sanction_seconds(const SanctionForm& form, int kind);
// The standard text of a reason, by exact label; empty for "Other" and any
// label the kind does not list.
std::string reason_text(int kind, std::string_view label);
// Takes the reason; a text the game master changed is never overwritten.
void select_reason(SanctionForm& form, int kind, const std::string& label);

}  // namespace tester_menu
