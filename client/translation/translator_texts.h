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

// The translation service's own lines.
inline constexpr char kMissingExeLog[] = "[chat translate] falta translator/Glossmill junto al cliente";
inline constexpr char kMissingExeStatus[] =
    "Chat translation is not installed (translator/Glossmill is missing).";
inline constexpr char kExceptionLog[] = "[chat translate] excepcion: ";  // + the exception's message
// "[chat translate] " + source code + " -> " + target code + " fallo: " + error
inline constexpr char kPairFailedLogPrefix[] = "[chat translate] ";
inline constexpr char kPairFailedLogMiddle[] = " fallo: ";
// "Chat translation: " + source name + " -> " + target name + " failed."
inline constexpr char kPairFailedStatusPrefix[] = "Chat translation: ";
inline constexpr char kPairFailedStatusSuffix[] = " failed.";

}  // namespace chat_translator::texts
