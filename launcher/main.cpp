// The Launcher's entry: the start-up checks in order, then the window.
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "launcher/app/startup.h"
#include "launcher/files/self_update.h"
#include "launcher/gui/launcher_window.h"
#include "launcher/update/launcher_state.h"

int main(int argc, char** argv) {
  using namespace qm::launcher;
  // Children (the client, the URL opener) are never waited for.
  std::signal(SIGCHLD, SIG_IGN);

  const std::string executable = exe_path();
  set_launcher_dir(std::filesystem::path(executable).parent_path().string());
  set_launcher_exe_name(std::filesystem::path(executable).filename().string());
  if (chdir(launcher_dir().c_str()) != 0) return 1;

  if (!gui::init_toolkit(&argc, &argv)) return 1;
  if (apply_startup_self_update(executable) == SelfUpdateOutcome::kRelaunched) return 0;
  migrate_if_idle();
  load_startup_configuration();
  return gui::run_main_window();
}
