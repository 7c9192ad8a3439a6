// The exact log reasons and chat lines of a model install, in one place so
// tests compare against the same words the player and the log get.
#pragma once

namespace chat_translator::texts {

// "[chat translate] no se pudo instalar " + source code + "-" + target code + ": " + reason
inline constexpr char kInstallFailedLog[] = "[chat translate] no se pudo instalar ";
// "[chat translate] instalado el modelo " + source code + "-" + target code
inline constexpr char kInstalledLog[] = "[chat translate] instalado el modelo ";

inline constexpr char kListDownloadFailed[] = "no se pudo bajar la lista de modelos";
inline constexpr char kListUnreadable[] = "la lista de modelos no se pudo leer";
inline constexpr char kListTooLarge[] = "la lista de modelos es demasiado grande";
inline constexpr char kListTooSlow[] = "la lista de modelos tardo demasiado en llegar";
inline constexpr char kEntryIncomplete[] = "la entrada de la lista esta incompleta";
inline constexpr char kNoModelFolder[] = "no hay carpeta %APPDATA%";
inline constexpr char kFolderNotCreated[] = "no se pudo crear la carpeta";
inline constexpr char kDownloadCut[] = "se corto la descarga";
inline constexpr char kDownloadDamaged[] = "la descarga vino danada";
inline constexpr char kModelMismatch[] = "el modelo no coincide con su hash";
inline constexpr char kModelNotSaved[] = "no se pudo guardar el modelo";
inline constexpr char kConfigNotSaved[] = "no se pudo guardar la config del modelo";
inline constexpr char kMoveFailed[] = "no se pudo mover el modelo a su lugar";

// "Chat translation: downloading " + source + " -> " + target + " (only once)..."
inline constexpr char kDownloadingStart[] = "Chat translation: downloading ";
inline constexpr char kDownloadingEnd[] = " (only once)...";
// "Chat translation: could not download " + source + " -> " + target + ". Check your internet."
inline constexpr char kCouldNotDownloadStart[] = "Chat translation: could not download ";
inline constexpr char kCouldNotDownloadEnd[] = ". Check your internet.";
// "Chat translation: " + source + " -> " + target + " could not be installed."
inline constexpr char kNotInstalledEnd[] = " could not be installed.";

}  // namespace chat_translator::texts
