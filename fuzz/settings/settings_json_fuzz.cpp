// Arbitrary bytes as settings.json (with the first byte choosing whether a
// last good ".bak" copy of the same bytes stands beside it), through the
// store's load with its recovery and the save that follows.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "client/core/settings/config_manager.h"
#include "client/core/settings/settings_keys.h"
#include "settings_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string folder = qm::fuzz::scratch_folder();
  std::error_code ec;
  for (const char* name : {"settings.json.bak", "settings.json.corrupt"}) {
    std::filesystem::remove(folder + "/" + name, ec);
  }
  const std::string path = qm::fuzz::write_scratch_file("settings.json", data + 1, size - 1);
  if (data[0] & 1) qm::fuzz::write_scratch_file("settings.json.bak", data + 1, size - 1);

  ConfigManager& config = ConfigManager::get();
  qm::client::settings::copy_sections(config, pristine_settings());
  config.load_failed = false;
  config.defaults_applied = false;
  config.ensure_defaults();
  config.load(path.c_str());
  config.save(path.c_str());
  return 0;
}
