// A fuzz target's own per-user and working folder, made once and removed at
// exit, so the game's settings and caches never touch the player's.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace qm::fuzz {

// `pattern` ends in "XXXXXX"; the folder made from it becomes the working
// folder and the per-user folders point into it.
inline std::string enter_scratch_home(std::string pattern) {
  static std::string folder;
  if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
  folder = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  ::setenv("LOCALAPPDATA", folder.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder + "/xdg").c_str(), 1);
  if (::chdir(folder.c_str()) != 0) std::terminate();
  return folder;
}

}  // namespace qm::fuzz
