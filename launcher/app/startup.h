// The start-up steps that come before any window: the launcher's folder, its
// own pending update, the folder migration, launcher.ini and the keys.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace qm::launcher {

// The two update-server addresses that launcher.ini may still name from
// older installs; such a host is replaced by the default at start-up.
inline constexpr const char* kRetiredUpdateHosts[2] = {"update.oathmere.com", "patch.oathmere.net"};

// True when `name` (a file name, letter case ignored, with or without
// ".exe") is one of the client's executables.
bool is_client_executable_name(std::string_view name);
// Running processes' executable names (from /proc); empty when unreadable.
std::vector<std::string> running_executable_names();

// Migrates the old layout when needed and no client runs.
void migrate_if_idle();

// Reads launcher.ini (creating it, or rewriting a retired host) and the keys.
void load_startup_configuration();

enum class SelfUpdateOutcome { kContinue, kRelaunched };
using LauncherSpawner = std::function<std::optional<int>(const platform::SpawnRequest&)>;
// Swaps in a waiting copy of the running executable and starts it; when the
// new copy cannot be started the previous one is put back, the player is told
// and this one carries on. Also swaps the canonical "Launcher" beside it.
// An empty spawner starts processes for real.
SelfUpdateOutcome apply_startup_self_update(const std::string& executable,
                                            const LauncherSpawner& spawner = {});

// Starts the launcher at `executable` again for a restart; false (and the
// player told) when it could not be started.
bool relaunch(const std::string& executable, const LauncherSpawner& spawner = {});

}  // namespace qm::launcher
