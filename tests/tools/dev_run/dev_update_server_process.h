// The loopback update server of `make run`, started as the run script starts
// it: `options` go before the folders, and the call returns once it serves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/spawned_process.h"

namespace qm::test {

inline std::unique_ptr<SpawnedProcess> start_dev_update_server(std::vector<std::string> options,
                                                               const std::filesystem::path& game,
                                                               const std::filesystem::path& web) {
  SpawnOptions spawn;
  spawn.program = LAUNCHER_DEV_SERVER_PATH;
  spawn.arguments = std::move(options);
  spawn.arguments.insert(spawn.arguments.end(), {game.string(), web.string(), "Dunmarch", ""});
  spawn.capture_stdout = true;
  spawn.pipe_stdin = true;
  auto server = std::make_unique<SpawnedProcess>(spawn);
  EXPECT_TRUE(server->started()) << server->error();
  EXPECT_TRUE(server->wait_for_output("serving ", std::chrono::seconds(30))) << server->output();
  return server;
}

}  // namespace qm::test
