// The texts the match HUD (banner, queue banner, scoreboard) shows or logs,
// in one place.
#pragma once

namespace arena_hud_text {

// The log line below spells this path out again, so a change of font file has to be made in both.
inline constexpr const char* kTitleFontPath = "fonts/Cinzel.ttf";
inline constexpr const char* kNoTitleFont =
    "[Arena] sin fonts/Cinzel.ttf: el cartel de la pelea va con la letra comun";
inline constexpr const char* kNoTitleCanvas =
    "[Arena] sin lienzo para el titulo del cartel: va con la letra comun";

inline constexpr const char* kSearching = "Searching for a worthy opponent";
inline constexpr const char* kInQueue = "In queue";
inline constexpr const char* kFirstTo = "first to";
inline constexpr const char* kModeNames[2] = {"1 VS 1", "2 VS 2"};
// The escapes spell one UTF-8 character byte by byte, which keeps the literal independent of the
// source file's encoding; the space after them also ends the second hex escape.
inline constexpr const char* kQueueSeparator = " \xC2\xB7 ";
inline constexpr const char* kCancelMark = "x";

inline constexpr const char* kTeamCombo = "TEAM COMBO!";
inline constexpr const char* kVersus = ".V.s";
inline constexpr const char* kDeadMark = "X";

}  // namespace arena_hud_text
