// The texts the arena window and its drawing kit show or log, in one place.
#pragma once

namespace arena_text {

inline constexpr const char* kPreviewUnreadable = "[Arena] no se pudo leer ";
inline constexpr const char* kNoPortraitCanvas =
    "[Arena] sin lienzo para las fotos: el HUD de la pelea va sin retratos";

inline constexpr const char* kOpponentFound = "Opponent found!";
inline constexpr const char* kModeNames[2] = {"1 VS 1", "2 VS 2"};
inline constexpr const char* kFirstTo = "first to";
inline constexpr const char* kTermsSeparator = " \xC2\xB7 ";
inline constexpr const char* kOpponentSeparator = ", ";
inline constexpr const char* kSecondsSuffix = " s";
inline constexpr const char* kWaitingForOthers = "Waiting for the others...";
inline constexpr const char* kAccept = "Accept";
inline constexpr const char* kReject = "Reject";

}  // namespace arena_text
