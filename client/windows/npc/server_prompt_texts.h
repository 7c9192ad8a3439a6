// What the small windows the server drives show the player: the shutdown
// notice, the resurrection and exchange prompts, the area map and the
// movement feel settings.
#pragma once

namespace prompt_text {

// Shutdown notice.
inline constexpr const char* kShutdownNow = "Server shutting down now!";
inline constexpr const char* kShutdownIn = "Server shutting down in ";
inline constexpr const char* kSecond = " second";
inline constexpr const char* kMinute = " minute";
inline constexpr const char* kPluralS = "s";
inline constexpr const char* kHeadlineEnd = "!";
inline constexpr const char* kShutdownAdvice = "You should find a safe place to logout.";
inline constexpr const char* kOk = "OK";

// Yes/no prompts.
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";
inline constexpr const char* kResurrectOffer = "Someone intend to resurrect you.";
inline constexpr const char* kResurrectQuestion = "Will you revive here?";
inline constexpr const char* kExchangeQuestion = "Do you really want to exchange?";
inline constexpr const char* kExchangeWaiting = "Waiting for response...";

// Movement feel.
inline constexpr const char* kMovementTitle = "Movement Feel";
inline constexpr const char* kRejectRecovery = "Reject recovery";
inline constexpr const char* kAntiRubberBand = "Anti rubber-band";
inline constexpr const char* kHoldClicks = "Hold clicks";
inline constexpr const char* kAutoStop = "Auto-stop at walls";
inline constexpr const char* kRecoveryOff = "Off";
inline constexpr const char* kRecoverySmooth = "Smooth";
inline constexpr const char* kRecoverySmoothest = "Smoothest";
inline constexpr const char* kOn = "ON";
inline constexpr const char* kOff = "OFF";
inline constexpr const char* kMovementHint = "Click a value to change. Saved instantly.";

}  // namespace prompt_text
