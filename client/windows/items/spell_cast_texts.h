// What the spell caster tells the player when a cast is refused.
#pragma once

namespace spell_cast_text {
inline constexpr const char* kLowIntelligence = "Insufficient Intelligence to cast this spell.";
inline constexpr const char* kNeedsMageSet = "You need the full Godly Hero Mage set to cast Call of the Gods.";
inline constexpr const char* kMounted = "You cannot attack or cast while mounted.";
inline constexpr const char* kHandsBusy = "Your hands must be free for casting magic.";
inline constexpr const char* kUsingSkill = "Can't cast while using a skill.";
}  // namespace spell_cast_text
