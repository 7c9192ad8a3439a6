// Starting the client: the launch request's arguments, the update run before
// it, the executable choice, the start token handed to the child alone, and
// closing the launcher once the client runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process.h"

namespace qm::launcher {

// Letters, digits and "_" only, at most 23 of them.
std::string filter_map_name(std::string_view map);

// `game_args`, then one blank and the launch argument text when both are given.
std::string client_parameters(const std::string& game_args, const std::string& launch_arguments);

bool is_beta_launch(const std::string& launch_arguments);

// How the client is started: posix_spawn in the program, a recorder in tests.
using ClientSpawner = std::function<std::optional<int>(const platform::SpawnRequest&)>;
void set_client_spawner(ClientSpawner spawner);

// The request the launcher would start for these arguments (the executable
// path already resolved).
platform::SpawnRequest client_spawn_request(const std::string& exe_path, const std::string& launch_arguments);

void launch_game(const std::string& launch_arguments);

// The launch worker's body: waits for a run under way to end, runs an update
// and starts the client when the folder is current; otherwise tells the page
// why the client was not started.
void run_launch(const std::string& launch_arguments);
void start_launch_thread(std::string launch_arguments);

}  // namespace qm::launcher
