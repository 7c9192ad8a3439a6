// The client's own update check: a background thread compares the digest of
// the running executable with the manifest's entry for it and publishes a few
// flags and the two version texts the front end and the notices show.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process.h"

namespace qm::client::frontend {

// Starts the check thread on the first call, after `delay_seconds`; later
// calls do nothing. Answers whether it had been started before.
bool start_update_check(int delay_seconds);

bool update_check_state();  // a build other than the running one is published
bool update_dismissed();
bool update_check_done();    // the first round has ended, or no check is possible
std::string installed_client_version();
std::string available_client_version();
// Both answer the flag's previous value.
bool dismiss_update();
bool notify_update_available();

// Starts the Launcher from the executable's folder and closes the game
// window. When the Launcher cannot be started the client stays open, logs
// why and answers false.
bool launch_launcher_and_close();
// The last launch attempt failed (the notices say so).
bool launcher_start_failed();

// The manifest name the running executable is listed under: its file name,
// with the packaged install's name for the client read as the plain one.
std::string client_manifest_name(const std::filesystem::path& executable_path);

// What the thread reaches outside itself; empty members keep the real ones.
struct UpdateHttpReply {
  bool ok = false;  // a response arrived with status 200 and a body within the limit
  int status = 0;
  std::string body;
};
struct UpdateCheckSeams {
  std::function<std::filesystem::path()> executable_path;
  std::function<UpdateHttpReply(const std::string& host, int port, const std::string& path)>
      http_get;
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::steady_clock::time_point)> sleep_until;
  std::function<std::optional<int>(const platform::SpawnRequest&)> spawn;
  std::function<void()> close_window;
};
// Tests install seams before the thread starts.
void set_update_check_seams(UpdateCheckSeams seams);

// Ends a running check thread, waits for it, and puts every flag and text
// back to the start state; the seams stay (tests).
void reset_update_check();

// The real HTTP fetch: GET `path` from host:port with 10 s to connect and
// 30 s to read; bodies over the manifest limit are refused.
UpdateHttpReply fetch_update_manifest(const std::string& host, int port, const std::string& path);

}  // namespace qm::client::frontend
