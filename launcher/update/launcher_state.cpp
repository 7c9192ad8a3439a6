// The launcher's process-wide state.
#include "launcher/update/launcher_state.h"

namespace qm::launcher {
namespace {

std::string& dir_storage() {
  static std::string dir;
  return dir;
}

}  // namespace

std::atomic<bool> update_running{false};

const std::string& launcher_dir() { return dir_storage(); }
void set_launcher_dir(std::string dir) { dir_storage() = std::move(dir); }

LauncherConfig& launcher_config() {
  static LauncherConfig config = [] {
    LauncherConfig c;
    launcher_config_defaults(c);
    return c;
  }();
  return config;
}

}  // namespace qm::launcher
