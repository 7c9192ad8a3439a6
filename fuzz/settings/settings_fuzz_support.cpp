#include "settings_fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <exception>
#include <fstream>

#include "client/base/atomic_write.h"
#include "client/core/settings/config_manager.h"

// No renderer or theme exists here: every display side effect is skipped.
SettingsDisplayHooks& settings_display_hooks() {
  static SettingsDisplayHooks hooks;
  return hooks;
}

namespace qm::fuzz {

const std::string& scratch_folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/qm-fuzz-settings-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) std::terminate();
    ::setenv("LOCALAPPDATA", pattern.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/xdg").c_str(), 1);
    // Durability is not what is tested; syncing every run would only slow it.
    qm::shared::atomic_write_ops().sync_file = [](int) { return true; };
    qm::shared::atomic_write_ops().sync_folder = [](const std::string&) { return true; };
    return pattern;
  }();
  return folder;
}

std::string write_scratch_file(const char* name, const unsigned char* data, std::size_t size) {
  const std::string path = scratch_folder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace qm::fuzz
