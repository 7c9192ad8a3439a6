// A per-user folder for settings tests: LOCALAPPDATA and the data-protection
// key live in a temporary folder, the store starts as a new process has it,
// and the client log can be captured and read back.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/base/logger.h"
#include "client/core/settings/settings_keys.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class SettingsTestHome {
 public:
  SettingsTestHome() { reset(); }
  ~SettingsTestHome() {
    qm::logger::shutdown();
    reset();
  }
  SettingsTestHome(const SettingsTestHome&) = delete;
  SettingsTestHome& operator=(const SettingsTestHome&) = delete;

  std::filesystem::path root() const { return dir_.path(); }
  std::filesystem::path settings_file() const {
    return dir_.path() / "Quellmark Oathmere" / "settings.json";
  }
  std::string settings_path() const { return settings_file().string(); }

  void write_settings(const std::string& text) const { write(settings_file(), text); }

  static void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A template so that only the tests that read the saved file parse the
  // JSON library's header (they include it themselves); the many that only
  // need a settings folder stay cheap to compile.
  template <typename Json = nlohmann::json>
  Json saved() const {
    return Json::parse(read(settings_file()));
  }

  // Starts writing client.log into the temporary folder.
  void capture_log() const { qm::logger::init_client_log((dir_.path() / "logs").string()); }
  std::string log_text() const {
    qm::logger::flush_repeats();
    return read(dir_.path() / "logs" / "client.log");
  }

  // A store freshly built and given its defaults, as at start-up.
  static ConfigManager& fresh_config() {
    ConfigManager& config = ConfigManager::get();
    qm::client::settings::copy_sections(config, pristine_settings());
    config.dirty = false;
    config.defaults_applied = false;
    config.load_failed = false;
    config.monitor_refresh_hz = 0;
    config.name_plate_preview = -1;
    config.ensure_defaults();
    return config;
  }

 private:
  static void reset() {
    reset_settings_path_cache();
    fresh_config();
  }

  TempDir dir_;
  ScopedEnv local_{"LOCALAPPDATA", dir_.path().string()};
  ScopedEnv xdg_{"XDG_CONFIG_HOME", (dir_.path() / "xdg").string()};
};

}  // namespace qm::test
