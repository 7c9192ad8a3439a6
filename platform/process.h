// Starting other programs: no shell is involved, the arguments reach the
// child exactly as given, and the child runs in a process group of its own so
// it outlives the program that started it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct SpawnRequest {
  std::string program;                  // a path; the search path is not consulted
  std::vector<std::string> arguments;   // without the program name
  std::string working_dir;              // empty: the caller's
  // Set (or replaced) in the child's environment only; the caller's own
  // environment is not changed.
  std::vector<std::pair<std::string, std::string>> extra_environment;
};

// The child's process id, or nothing when it could not be started.
std::optional<int> spawn_detached(const SpawnRequest& request);

// Splits a parameter text into arguments: blanks separate, double quotes
// group (and are removed), nothing else is special.
std::vector<std::string> split_command_line(const std::string& text);

// Hands an http or https address to the desktop's opener; other schemes are
// refused. True when the opener was started.
bool open_url(const std::string& url);

}  // namespace platform
