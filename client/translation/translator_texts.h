// The exact log and status texts of the translator link, in one place so
// tests compare against the same words the player and the log get.
#pragma once

namespace chat_translator::texts {

// "Chat translation: " + language + " is not available."
inline constexpr char kStatusPrefix[] = "Chat translation: ";
inline constexpr char kNotAvailableEnd[] = " is not available.";
// "Chat translation: " + source + " -> " + target + " is ready."
inline constexpr char kPairArrow[] = " -> ";
inline constexpr char kReadyEnd[] = " is ready.";

inline constexpr char kStartFailed[] = "[chat translate] Glossmill no arranco (error ";  // + code + ")"
inline constexpr char kStarted[] = "[chat translate] Glossmill arranco (pid ";          // + pid + ")"
inline constexpr char kNoAnswerStopped[] = "[chat translate] Glossmill no contesta 3 veces seguidas: apagado";
inline constexpr char kStoppedStatus[] = "Chat translation stopped: the translator is not responding.";

}  // namespace chat_translator::texts
