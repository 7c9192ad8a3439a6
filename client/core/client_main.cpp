/*
 * Takes the process from its entry to its exit code. run_client checks the start gate, installs
 * the crash filter, sets the library folder and enters client_main, which builds the game, creates
 * its window, applies the launch switches and runs it. The order matters: constructing CGame reads
 * the settings that the deployment keys and crash report sending then use.
 */
#include "client/core/client_main.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include "client/assets/install_layout.h"
#include "client/core/crash_reporter.h"
#include "client/core/crash_upload.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/core/settings/deployment_keys.h"
#include "client/core/start_gate.h"
#include "client/render/backend.h"
#include "platform/dll_directory.h"
#include "platform/executable_path.h"
#include "platform/file_limit.h"
#include "platform/message_box.h"
#include "platform/quit_signals.h"

namespace qm::client {

int run_client(const std::string& command_line) {
  if (!check_start_gate()) {
    platform::message_box(kGateCaption, kGateText, platform::MessageBoxIcon::warning);
    // A refused start still counts as a normal exit, with code 0.
    return 0;
  }
  install_crash_filter();
  prepare_library_folder();
  return client_main(0, kIconResourceId, command_line.c_str());
}

void prepare_library_folder() {
  if (!qm::shared::data::is_packaged_layout()) return;
  const auto exe = platform::executable_path();
  // With no known executable path the library search is left as it was.
  if (!exe.empty()) platform::set_dll_directory(exe.parent_path() / "system" / "bin");
}

bool start_crash_report_sending(const ConfigManager& config) {
  // The address must be set before sending starts.
  set_crash_report_url(config.login.crashReportUrl);
  return send_pending_crash_reports_in_background();
}

int client_main(std::uintptr_t instance, int icon_resource_id, const char* command_line) {
  // Repeated here to cover a caller that enters client_main directly.
  install_crash_filter();
  // If 8192 files are refused, a lower limit is tried; should that fail too, the start goes on
  // with the limit it has.
  if (!platform::raise_open_file_limit(8192)) platform::raise_open_file_limit(2048);
  // Seeds std::rand in whole seconds, so two starts within the same second draw the same sequence.
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  auto game = std::make_unique<CGame>(instance, icon_resource_id);
  // The game object has read the settings; no connection or archive reader
  // exists yet.
  apply_deployment_keys(ConfigManager::get());
  start_crash_report_sending(ConfigManager::get());
  int result = 0;
  qm::shared::render::IWindow* window = qm::shared::render::create_window();
  if (window == nullptr) {
    qm::shared::render::show_message_box("ERROR", "Failed to allocate window!");
    result = 1;
  } else {
    game->set_window(window);
    if (command_line != nullptr) {
      const LaunchSwitches switches = read_launch_switches(command_line);
      // Only switches that were given reach the game. The pointers passed are valid no longer than
      // `switches`, which ends with this block.
      if (switches.enter_map) game->set_enter_map(switches.enter_map->c_str());
      if (switches.spectate_map) game->set_spectate_map(switches.spectate_map->c_str());
      if (switches.server) game->set_server_address(switches.server->c_str());
    }
    // SIGTERM, SIGINT and SIGHUP quit through the run loop, which saves the
    // settings; one that comes during start-up is seen at the loop's first pass.
    platform::install_quit_signal_handlers();
    if (!game->initialize()) {
      result = 1;
    } else {
      result = game->run();
    }
    platform::remove_quit_signal_handlers();
  }
  // Destroys the game before returning, including when no window could be created.
  game.reset();
  return result;
}

}  // namespace qm::client
