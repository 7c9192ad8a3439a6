/*
 * Keeps one set of window and display settings in memory and mirrors it to a JSON file. load reads
 * and limits the values, then writes the file back through save, so keys it lacked appear with
 * their current values. A load that throws sets load_failed, and from then on save refuses, which
 * also keeps set_fullscreen and flush from writing. The default path is worked out once and
 * cached, and the text reaches the disk through write_file_atomic.
 */
#include "client/core/config_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/environment.h"

namespace {

constexpr char kProductFolder[] = "Quellmark Oathmere";
constexpr char kSettingsFile[] = "settings.json";

std::string& settings_path_cache() {
  static std::string path;
  return path;
}

std::string non_empty_env(const char* name) {
  auto value = platform::get_env(name);
  return value ? *value : std::string();
}

// num!: a number or a boolean, as int32.
int read_int(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_float()) return static_cast<int>(value.get<double>());
  if (value.is_number()) return static_cast<int>(value.get<std::int64_t>());
  // This is the library's own exception type, so a string or null where a number belongs ends in
  // load's catch block just like malformed JSON.
  throw nlohmann::json::type_error::create(302, "type must be number, but is " +
                                                    std::string(value.type_name()), &value);
}

// Unlike read_int this does not convert: 0 or 1 in place of false or true throws and fails the
// load.
bool read_bool(const nlohmann::json& value) { return value.get<bool>(); }

}  // namespace

ConfigManager& ConfigManager::get() {
  static ConfigManager instance;
  return instance;
}

// Resets once until flush clears defaults_applied; without the flag a later call would undo loaded
// values.
void ConfigManager::ensure_defaults() {
  if (defaults_applied) return;
  reset_to_defaults();
  dirty = false;
  defaults_applied = true;
}

void ConfigManager::reset_to_defaults() {
  window = WindowSection{};
  display = DisplaySection{};
  dirty = false;
}

bool ConfigManager::load(const char* path) {
  const std::string file = path ? std::string(path) : get_settings_path();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    save(path);
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto doc = nlohmann::json::parse(text.str());
    if (auto it = doc.find("window"); it != doc.end() && it->is_object()) {
      // Sizes out of range are pulled to the nearest limit: a width of 100 becomes 640 and 5000
      // becomes 3840.
      if (auto v = it->find("width"); v != it->end()) window.width = std::clamp(read_int(*v), 640, 3840);
      if (auto v = it->find("height"); v != it->end()) window.height = std::clamp(read_int(*v), 480, 2160);
    }
    if (auto it = doc.find("display"); it != doc.end() && it->is_object()) {
      if (auto v = it->find("fullscreen"); v != it->end()) display.fullscreen = read_bool(*v);
      if (auto v = it->find("captureMouse"); v != it->end()) display.captureMouse = read_bool(*v);
      if (auto v = it->find("borderless"); v != it->end()) display.borderless = read_bool(*v);
      if (auto v = it->find("vsync"); v != it->end()) display.vsync = read_bool(*v);
      // Everything below zero collapses to -1, which get_fps_limit takes as no fixed limit; there
      // is no upper bound.
      if (auto v = it->find("fpsLimit"); v != it->end()) display.fpsLimit = std::max(-1, read_int(*v));
      if (auto v = it->find("backgroundFpsThrottle"); v != it->end()) {
        display.backgroundFpsThrottle = read_bool(*v);
      }
      if (auto v = it->find("fullscreenStretch"); v != it->end()) display.fullscreenStretch = read_bool(*v);
    }
  } catch (const nlohmann::json::exception&) {
    // A damaged file is kept as it is: nothing is written over it this run.
    load_failed = true;
    return false;
  }
  save(path);
  return true;
}

bool ConfigManager::save(const char* path) {
  if (load_failed) return false;
  nlohmann::json doc;
  doc["window"] = {{"width", window.width}, {"height", window.height}};
  doc["display"] = {{"fullscreen", display.fullscreen},
                    {"captureMouse", display.captureMouse},
                    {"borderless", display.borderless},
                    {"vsync", display.vsync},
                    {"fpsLimit", display.fpsLimit},
                    {"fpsAuto", true},
                    {"backgroundFpsThrottle", display.backgroundFpsThrottle},
                    {"fullscreenStretch", display.fullscreenStretch}};
  const std::string text = doc.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string file = path ? std::string(path) : get_settings_path();
  // dirty is cleared only past this point, so a change whose write failed is tried again by flush.
  if (!write_file_atomic(file, text)) return false;
  write_file_atomic(file + ".bak", text);
  dirty = false;
  return true;
}

void ConfigManager::flush() {
  if (dirty) save();
  defaults_applied = false;
}

void ConfigManager::set_fullscreen(bool on) {
  if (display.fullscreen == on) return;
  display.fullscreen = on;
  // Either side over its limit replaces both: 1920x900 becomes 1280x960, while 1280x720 stays as
  // it is.
  if (!on && (window.width > 1280 || window.height > 960)) {
    window.width = 1280;
    window.height = 960;
  }
  dirty = true;
  save();
}

int ConfigManager::get_fps_limit() const {
  if (display.fpsLimit >= 0) return display.fpsLimit;
  if (monitor_refresh_hz >= 2) return monitor_refresh_hz;
  return 60;
}

std::string get_settings_path() {
  std::string& cached = settings_path_cache();
  if (!cached.empty()) return cached;
  std::string base = non_empty_env("LOCALAPPDATA");
  if (base.empty()) base = non_empty_env("APPDATA");
  if (base.empty()) {
    const std::string home = non_empty_env("HOME");
    if (!home.empty()) base = (std::filesystem::path(home) / ".config").string();
  }
  if (base.empty()) {
    // With no base folder the bare file name is used, relative to the working directory.
    cached = kSettingsFile;
    return cached;
  }
  const auto folder = std::filesystem::path(base) / kProductFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  cached = (folder / kSettingsFile).string();
  return cached;
}

void reset_settings_path_cache() { settings_path_cache().clear(); }

bool write_file_atomic(const std::string& path, const std::string& contents) {
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  const auto thread_hash = std::hash<std::thread::id>{}(std::this_thread::get_id());
  // The temporary file lies beside the target so that the rename stays on one file system; clock
  // and thread in the name make a clash between concurrent writers unlikely.
  const std::string temp = path + ".tmp" + std::to_string((ticks ^ thread_hash) % 1000000007ULL);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << contents;
    // Pushes the buffered bytes out so that a full disk shows in the check below; the end of the
    // block then closes the file before it is renamed.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
