// Arbitrary bytes as the Launcher's settings.ini through the hand-over
// import, which applies what it recognises to the settings and saves them.
#include <cstddef>
#include <cstdint>

#include "client/core/settings/config_manager.h"
#include "client/core/settings/settings_ini_import.h"
#include "client/core/settings/settings_keys.h"
#include "settings_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::write_scratch_file("settings.ini", data, size);
  ConfigManager& config = ConfigManager::get();
  qm::client::settings::copy_sections(config, pristine_settings());
  config.load_failed = false;
  import_settings_ini();
  return 0;
}
