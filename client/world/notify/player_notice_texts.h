// The lines and floating texts the player-state and kill notifications show.
#pragma once

#include <array>
#include <cstdint>

namespace player_notice_text {

// Colour numbers passed along with an event line. The post helper of the player-state notices uses
// kNoticeColour unless told otherwise; server text and the observer lines ask for the plain one.
inline constexpr std::uint8_t kPlainColour = 0;
inline constexpr std::uint8_t kNoticeColour = 10;
inline constexpr std::uint8_t kExperienceColour = 47;

// The two safe attack lines are posted when the mode really changes, not for each notice that
// repeats it.
inline constexpr const char* kSafeAttackOff = "Safe attack mode inactivated.";
inline constexpr const char* kSafeAttackOn = "Safe attack mode activated.";
inline constexpr const char* kProhibitionOn = "Attack prohibition mode has been enabled!";
// Posted as a second line right after kProhibitionOn.
inline constexpr const char* kProhibitionMap = "All the attack is invalidate in this map.";
inline constexpr const char* kProhibitionOff = "Attack prohibition mode has been released!";
// Indexed by the server's reason less one: reason 1 shows the first text, reason 3 the last.
// Reason 0 or anything above the array's size shows nothing.
inline constexpr std::array<const char*, 3> kAngelRefusals = {
    "Impossible to get a Tutelary Angel.", "You need additional Majesty Points.",
    "Only Majesty characters can receive Tutelary Angel"};
inline constexpr const char* kAngelReceived = "You have received the Tutelary Angel.";
inline constexpr const char* kObserverOn = "Observer Mode On. Press 'SHIFT + ESC' to Log Out...";
inline constexpr const char* kObserverOff = "Observer Mode Off";

// Five banners, as many as the kill ring has slots. Keep both sizes in step if either changes.
inline constexpr std::array<const char*, 5> kKillBanners = {
    "ENEMY KILLED", "DOUBLE KILL", "TRIPLE KILL", "LEGENDARY KILL", "ULTRA KILL"};
inline constexpr const char* kNoGuild = "NONE";
inline constexpr const char* kKillCountDown = "Enemy-Kill-Count has been decreased by {}points.";
inline constexpr const char* kKillCountUp = "Enemy-Kill-Count has been increased by {}points.";
// Three pairs of braces, so the caller has to supply three values in this order.
inline constexpr const char* kCriminalBeaten = "Level {} win in a battle against the Criminal {}({})!";
inline constexpr const char* kExperienceGain = "+ {} Exp Increased.";
inline constexpr const char* kPrizeGold = "You can receive {} prize gold.";
inline constexpr const char* kPkPenalty =
    "You received a PK penalty because you killed an innocent player! PK-Count({})";
inline constexpr const char* kExperienceLoss = "Exp has been decreased by {} points!";
// The sentence runs on into kDiedSecond, so the two belong together and in this order.
inline constexpr const char* kDiedFirst = "You have died!  Click the restart button in system menu ";
inline constexpr const char* kDiedSecond = "to start again, or click the Log Out button to exit.";
inline constexpr const char* kArmourBroken = "BROKEN!";

}  // namespace player_notice_text
