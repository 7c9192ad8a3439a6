// The texts the spectator panel shows, in one place.
#pragma once

namespace spectator_text {

// Text constants in ordinary case; the code that builds the title and the camera label upper-cases
// some of them.
inline constexpr const char* kSpectating = "Spectating";
inline constexpr const char* kWatching = "watching";
// The bytes C2 B7 are the UTF-8 middle dot, with a space on either side.
inline constexpr const char* kTitleSeparator = " \xC2\xB7 ";
inline constexpr const char* kPrevious = "<";
inline constexpr const char* kNext = ">";
inline constexpr const char* kFreeCamera = "Free camera";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kExit = "Exit";
inline constexpr const char* kHintHorizontal = "Split screen: horizontal (click for vertical)";
inline constexpr const char* kHintVertical = "Split screen: vertical (click for horizontal)";
inline constexpr const char* kHintMove = "WASD or drag to move the camera";

}  // namespace spectator_text
