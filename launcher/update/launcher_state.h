// Launcher state that the worker threads read: the launcher's folder, its
// configuration and the one-run-at-a-time flag. Written at start-up before
// any worker exists, read-only afterwards (the flag excepted).
#pragma once

#include <atomic>
#include <string>

#include "launcher/files/launcher_config.h"

namespace qm::launcher {

const std::string& launcher_dir();
void set_launcher_dir(std::string dir);

LauncherConfig& launcher_config();

// The running launcher's file name ("Launcher" unless start-up says otherwise):
// the manifest entry with this path is the launcher itself.
const std::string& launcher_exe_name();
void set_launcher_exe_name(std::string name);

// Claimed by an update run with one atomic exchange, released on every way out.
extern std::atomic<bool> update_running;

}  // namespace qm::launcher
