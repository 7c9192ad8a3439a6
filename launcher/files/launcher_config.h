// launcher.ini: which update server to use, the client to start and the texts
// the window shows. Read once at start-up; written only to create it or to
// replace a retired server address.
#pragma once

#include <cstdint>
#include <string>

namespace qm::launcher {

// The update server that a fresh launcher.ini names.
inline constexpr char kDefaultUpdateHost[] = "update.oathmere.net";

struct LauncherConfig {
  std::string host;
  int32_t port = 80;
  std::string manifest;
  std::string banners;
  std::string game_exe;
  std::string game_args;
  std::string title;
  std::string version;
};

void launcher_config_defaults(LauncherConfig& config);
// Keys that are absent keep their current values; an unreadable file changes nothing.
void load_launcher_config(const std::string& path, LauncherConfig& config);
// Writes the nine lines of the file; an unwritable file is silently skipped.
void save_launcher_config(const std::string& path, const LauncherConfig& config);

}  // namespace qm::launcher
