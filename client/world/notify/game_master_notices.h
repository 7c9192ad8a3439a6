// Game-master replies and tool notices: the answers go to the windows that
// asked; the moderation decisions act on the game itself.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

namespace gm_notices {

inline constexpr std::uint16_t kItemCreatorNotice = 2666;
inline constexpr std::uint16_t kTesterMenuNotice = 2667;

inline constexpr std::uint16_t kAccountModeration = 26;
inline constexpr std::uint16_t kRestriction = 39;
inline constexpr std::uint16_t kModerationNotice = 59;

inline constexpr const char* kMuteLifted = "A GM removed your mute. You can talk again.";
inline constexpr const char* kBlockedCode = "5P";
inline constexpr const char* kRestrictionEndedCode = "5S";
inline constexpr std::uint8_t kResultMode = 14;

// Block, mute and mute lift.
void apply_account_moderation(CGame& game, const NotifyReader& message);
// A timed restriction starts, ends, or ends with the result card.
void apply_restriction(CGame& game, const NotifyReader& message);
void show_moderation_notice(CGame& game, const NotifyReader& message);

}  // namespace gm_notices
