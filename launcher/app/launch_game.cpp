// The launch worker and launch_game.
#include "launcher/app/launch_game.h"

#include <mutex>

#include "common/start_token.h"
#include "launcher/app/app_texts.h"
#include "launcher/app/beta_login.h"
#include "launcher/app/bridge_host.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/files/self_update.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/system_seams.h"
#include "launcher/update/update_run.h"
#include "platform/message_box.h"

namespace qm::launcher {
namespace {

constexpr char kBetaExe[] = "Dunmarch_beta.exe";
constexpr int kClaimRetries = 20;

std::mutex spawner_mutex;
ClientSpawner spawner;

void show_error(const std::string& text) {
  if (BridgeHost* host = bridge_host()) {
    host->show_message(texts::kBoxCaption, text);
  } else {
    platform::message_box(texts::kBoxCaption, text, platform::MessageBoxIcon::error);
  }
}

std::optional<int> spawn(const platform::SpawnRequest& request) {
  ClientSpawner current;
  {
    std::lock_guard lock(spawner_mutex);
    current = spawner;
  }
  return current ? current(request) : platform::spawn_detached(request);
}

}  // namespace

std::string filter_map_name(std::string_view map) {
  std::string out;
  for (char c : map) {
    if (out.size() >= 23) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') out.push_back(c);
  }
  return out;
}

std::string client_parameters(const std::string& game_args, const std::string& launch_arguments) {
  std::string params = game_args;
  if (!launch_arguments.empty()) {
    if (!params.empty()) params += " ";
    params += launch_arguments;
  }
  return params;
}

bool is_beta_launch(const std::string& launch_arguments) {
  const std::string option = beta_server_option();
  return launch_arguments.size() >= option.size() && launch_arguments.find(option) != std::string::npos;
}

void set_client_spawner(ClientSpawner s) {
  std::lock_guard lock(spawner_mutex);
  spawner = std::move(s);
}

platform::SpawnRequest client_spawn_request(const std::string& exe_path, const std::string& launch_arguments) {
  platform::SpawnRequest request;
  request.program = exe_path;
  // No shell: the parameter text is split into arguments and nothing in it
  // can start another command.
  request.arguments = platform::split_command_line(client_parameters(launcher_config().game_args, launch_arguments));
  request.working_dir = launcher_dir();
  // The token goes to the child alone; the launcher's own environment, which
  // any later child would inherit, never holds it.
  request.extra_environment = {{qm::common::kStartTokenVariable, qm::common::kStartToken}};
  return request;
}

void launch_game(const std::string& launch_arguments) {
  const bool beta = is_beta_launch(launch_arguments);
  const std::string relative = beta ? std::string(kBetaExe) : launcher_config().game_exe;
  const std::string path = launcher_dir() + "/" + resolve_layout_path(relative);
  apply_self_update(path);
  remove_old_copies(path);
  if (!path_exists(path)) {
    std::string text = texts::kGameNotFound + path;
    if (beta) text += texts::kBetaClientMissing;
    show_error(text);
    return;
  }
  if (!spawn(client_spawn_request(path, launch_arguments))) {
    show_error(texts::kLaunchFailed);
    return;
  }
  if (BridgeHost* host = bridge_host()) host->post_close();
}

void run_launch(const std::string& launch_arguments) {
  for (int attempt = 0; attempt < kClaimRetries; ++attempt) {
    // A click during a run is kept, not dropped: it waits for that run to end.
    while (update_running.load()) sleep_ms(100);
    if (run_update_check_impl(false)) {
      launch_game(launch_arguments);
      return;
    }
    // False with the flag set again means another run claimed the folder
    // first: wait for that one too. Otherwise the run failed and said why.
    if (!update_running.load()) break;
  }
  send_progress_event(texts::kLaunchNotStarted, "error", 0, -1, 0, 0);
}

void start_launch_thread(std::string launch_arguments) {
  start_worker("launch", [arguments = std::move(launch_arguments)] { run_launch(arguments); });
}

}  // namespace qm::launcher
