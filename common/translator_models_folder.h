// The translator's model folder, worked out the same way by the translator,
// which lists what it finds there, and by the client, which installs models
// into it. Header-only: the translator links nothing else of ours.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qm::common {

inline constexpr const char* kTranslatorFolderName = "Glossmill";
// The longest APPDATA value a Windows path buffer of 260 characters holds.
inline constexpr std::size_t kMaxAppDataLength = 259;

// "Glossmill" under APPDATA when that is set (1 to 259 characters, else the
// empty path); otherwise the per-user data folder (XDG_DATA_HOME when it is
// an absolute path, else HOME/.local/share), as Qt's application data
// location is for an application of that name; empty when none is known.
inline std::filesystem::path translator_models_folder() {
  if (const char* appdata = std::getenv("APPDATA")) {
    const std::string value(appdata);
    if (value.empty() || value.size() > kMaxAppDataLength) return {};
    return std::filesystem::path(value) / kTranslatorFolderName;
  }
  if (const char* data = std::getenv("XDG_DATA_HOME")) {
    const std::filesystem::path base(data);
    if (base.is_absolute()) return base / kTranslatorFolderName;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return std::filesystem::path(home) / ".local" / "share" / kTranslatorFolderName;
}

}  // namespace qm::common
