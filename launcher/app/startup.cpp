// Start-up steps before the window.
#include "launcher/app/startup.h"

#include <cctype>
#include <filesystem>

#include "launcher/app/app_texts.h"
#include "launcher/app/bridge_host.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/files/launcher_config.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/files/migration.h"
#include "launcher/files/self_update.h"
#include "launcher/update/launcher_state.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace qm::launcher {
namespace {

bool equals_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool is_client_executable_name(std::string_view name) {
  static constexpr std::string_view kClients[] = {"Dunmarch.exe", "Play Oathmere.exe", "Dunmarch_beta.exe",
                                                  "Dunmarch_bench.exe"};
  for (std::string_view client : kClients) {
    if (equals_ci(name, client) || equals_ci(name, client.substr(0, client.size() - 4))) return true;
  }
  return false;
}

std::vector<std::string> running_executable_names() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
    std::error_code link_ec;
    const auto target = std::filesystem::read_symlink(entry.path() / "exe", link_ec);
    if (!link_ec) names.push_back(target.filename().string());
  }
  return names;
}

void migrate_if_idle() {
  if (!needs_layout_migration()) return;
  for (const std::string& name : running_executable_names()) {
    if (is_client_executable_name(name)) return;
  }
  std::string log;
  const unsigned failures = migrate_legacy_layout(log);
  append_migration_log(log, failures);
}

void load_startup_configuration() {
  const std::string path = launcher_dir() + "/" + resolve_layout_path("launcher.ini");
  LauncherConfig& config = launcher_config();
  launcher_config_defaults(config);
  load_launcher_config(path, config);
  for (const char* retired : kRetiredUpdateHosts) {
    if (config.host == retired) {
      config.host = kDefaultUpdateHost;
      save_launcher_config(path, config);
      break;
    }
  }
  if (!path_exists(path)) save_launcher_config(path, config);

  LauncherKeys keys = launcher_keys_defaults();
  load_launcher_keys(launcher_dir() + "/" + resolve_layout_path(kLauncherKeysFile), keys);
  set_launcher_keys(keys);
}

namespace {

std::optional<int> start_launcher(const std::string& executable, const LauncherSpawner& spawner) {
  platform::SpawnRequest request;
  request.program = executable;
  request.working_dir = launcher_dir();
  return spawner ? spawner(request) : platform::spawn_detached(request);
}

void tell_player(const char* text) {
  if (BridgeHost* host = bridge_host()) {
    host->show_message(texts::kBoxCaption, text);
  } else {
    platform::message_box(texts::kBoxCaption, text, platform::MessageBoxIcon::error);
  }
}

}  // namespace

bool relaunch(const std::string& executable, const LauncherSpawner& spawner) {
  if (start_launcher(executable, spawner)) return true;
  tell_player(texts::kRestartFailed);
  return false;
}

SelfUpdateOutcome apply_startup_self_update(const std::string& executable, const LauncherSpawner& spawner) {
  if (const std::optional<std::string> kept = swap_in_update(executable)) {
    // The exit is only safe once the new copy runs; a copy that cannot start
    // would otherwise leave the player with no launcher at all.
    if (start_launcher(executable, spawner)) {
      remove_old_copies(executable);
      return SelfUpdateOutcome::kRelaunched;
    }
    undo_self_update(executable, *kept);
    tell_player(texts::kUpdatedLauncherWouldNotStart);
    return SelfUpdateOutcome::kContinue;
  }
  remove_old_copies(executable);
  const std::string canonical = launcher_dir() + "/Launcher";
  if (executable != canonical) {
    apply_self_update(canonical);
    remove_old_copies(canonical);
  }
  return SelfUpdateOutcome::kContinue;
}

}  // namespace qm::launcher
