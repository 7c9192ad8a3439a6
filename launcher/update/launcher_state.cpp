// The launcher's process-wide state.
#include "launcher/update/launcher_state.h"

namespace qm::launcher {
namespace {

// Holds the launcher's folder, file name, configuration and run flag as process-wide state, with
// the strings and the configuration in function-local statics that are built on first use. The
// getters return references to the live objects, not copies.
std::string& dir_storage() {
  static std::string dir;
  return dir;
}

std::string& exe_name_storage() {
  static std::string name = "Launcher";
  return name;
}

}  // namespace

std::atomic<bool> update_running{false};

const std::string& launcher_dir() { return dir_storage(); }
void set_launcher_dir(std::string dir) { dir_storage() = std::move(dir); }

const std::string& launcher_exe_name() { return exe_name_storage(); }
void set_launcher_exe_name(std::string name) { exe_name_storage() = std::move(name); }

LauncherConfig& launcher_config() {
  // The lambda applies the defaults once, on the first call, before any caller sees the object.
  static LauncherConfig config = [] {
    LauncherConfig c;
    launcher_config_defaults(c);
    return c;
  }();
  return config;
}

}  // namespace qm::launcher
