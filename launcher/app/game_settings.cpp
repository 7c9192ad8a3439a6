// settings.json reading, settings.ini writing and the settings event.
#include "launcher/app/game_settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "launcher/app/app_texts.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/text/text_utils.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "platform/environment.h"

namespace qm::launcher {
namespace {

std::string in_launcher_dir(const std::string& relative) { return launcher_dir() + "/" + relative; }

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int preset_for(int32_t resolution, int32_t shadows, bool grass, bool weather) {
  struct Row {
    bool hires;
    int32_t shadows;
    bool grass;
    bool weather;
  };
  static constexpr Row kPresets[4] = {
      {false, 0, false, false}, {true, 1, false, false}, {true, 1, true, true}, {true, 2, true, true}};
  for (int p = 3; p >= 0; --p) {
    const Row& r = kPresets[p];
    if (r.hires == (resolution != 0) && r.shadows == shadows && r.grass == grass && r.weather == weather) {
      return p;
    }
  }
  return -1;
}

// The reading of the C library's atol: blanks, a sign, digits; none gives 0.
long atol_like(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

void overlay_hand_over(const std::string& text, GameSettings& s) {
  std::istringstream in(text);
  std::string raw;
  std::string section;
  while (std::getline(in, raw)) {
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = trim(std::string_view(line).substr(0, eq));
    const std::string value = trim(std::string_view(line).substr(eq + 1));
    if (section == "display" && key == "mode") {
      s.mode = value;
    } else if (section == "performance") {
      const bool on = atol_like(value) != 0;
      if (key == "vsync") s.vsync = on;
      if (key == "unlimited_fps") s.unlimited_fps = on;
      if (key == "lock_mouse") s.lock_mouse = on;
    } else if (section == "graphics") {
      const long n = atol_like(value);
      if (key == "quality") s.quality = static_cast<int32_t>(std::clamp(n, 0L, 3L));
      if (key == "resolution") s.resolution = n != 0 ? 1 : 0;
    }
  }
}

// The mode is written on a line of its own: a line break or other control
// character from the page would start a line the client reads as an entry.
std::string single_line(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
  }
  return out;
}

}  // namespace

std::string client_settings_path() {
  for (const char* variable : {"LOCALAPPDATA", "APPDATA"}) {
    const auto value = platform::get_env(variable);
    if (!value || value->empty() || value->size() > 259) continue;
    const std::string candidate = *value + "/Quellmark Oathmere/settings.json";
    if (path_exists(candidate)) return candidate;
  }
  // Where neither variable is set the client keeps its file under HOME/.config.
  if (!platform::get_env("LOCALAPPDATA") && !platform::get_env("APPDATA")) {
    if (const auto home = platform::get_env("HOME"); home && !home->empty()) {
      const std::string candidate = *home + "/.config/Quellmark Oathmere/settings.json";
      if (path_exists(candidate)) return candidate;
    }
  }
  return in_launcher_dir(resolve_layout_path("settings.json"));
}

std::string game_settings_path() { return in_launcher_dir(resolve_layout_path("settings.ini")); }

GameSettings client_settings_from_json(std::string_view json) {
  GameSettings s;
  if (json_get_bool(json, "fullscreen", true)) {
    s.mode = "fullscreen";
  } else if (json_get_bool(json, "borderless", true)) {
    s.mode = "borderless";
  } else {
    s.mode = "windowed";
  }
  s.vsync = json_get_bool(json, "vsync", false);
  s.unlimited_fps = json_get_int(json, "fpsLimit", -1) == 0;
  s.lock_mouse = json_get_bool(json, "captureMouse", true);
  s.resolution = json_get_int(json, "gfxResolution", 1) != 0 ? 1 : 0;
  s.quality = preset_for(s.resolution, json_get_int(json, "gfxShadows", 2),
                         json_get_bool(json, "gfxGrass", true), json_get_bool(json, "gfxWeather", true));
  return s;
}

SettingsDiff settings_diff(const GameSettings& wanted, const GameSettings& client, bool client_file_exists) {
  SettingsDiff d;
  d.mode = !client_file_exists || single_line(wanted.mode) != client.mode;
  d.vsync = !client_file_exists || wanted.vsync != client.vsync;
  d.unlimited_fps = !client_file_exists || wanted.unlimited_fps != client.unlimited_fps;
  d.lock_mouse = !client_file_exists || wanted.lock_mouse != client.lock_mouse;
  d.quality = wanted.quality >= 0 && wanted.quality != client.quality;
  d.resolution = d.quality || wanted.resolution != client.resolution;
  return d;
}

std::string settings_ini_text(const GameSettings& s, const SettingsDiff& d) {
  auto digit = [](bool b) { return b ? "1" : "0"; };
  std::string out;
  out += texts::kSettingsHeader;
  out += "\n\n[display]\n";
  if (d.mode) out += "mode = " + single_line(s.mode) + "\n";
  out += "\n[performance]\n";
  if (d.vsync) out += std::string("vsync = ") + digit(s.vsync) + "\n";
  if (d.unlimited_fps) out += std::string("unlimited_fps = ") + digit(s.unlimited_fps) + "\n";
  if (d.lock_mouse) out += std::string("lock_mouse = ") + digit(s.lock_mouse) + "\n";
  if (d.quality || d.resolution) {
    out += "\n[graphics]\n";
    if (d.quality) out += "quality = " + std::to_string(s.quality) + "\n";
    if (d.resolution) out += std::string("resolution = ") + digit(s.resolution != 0) + "\n";
  }
  return out;
}

void load_game_settings(GameSettings& settings) {
  settings = client_settings_from_json(read_all(client_settings_path()));
  overlay_hand_over(read_all(game_settings_path()), settings);
}

void save_game_settings(const GameSettings& settings) {
  const std::string json_path = client_settings_path();
  const bool exists = path_exists(json_path);
  const GameSettings client = client_settings_from_json(read_all(json_path));
  const SettingsDiff diff = settings_diff(settings, client, exists);
  const std::string path = game_settings_path();
  if (!diff.any()) {
    remove_path(path);
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return;
  out << settings_ini_text(settings, diff);
}

std::string settings_event_json(const GameSettings& s) {
  auto b = [](bool v) { return v ? "true" : "false"; };
  return std::string("{\"event\":\"settings\",\"data\":{\"mode\":\"") + json_escape(s.mode) +
         "\",\"vsync\":" + b(s.vsync) + ",\"unlockFps\":" + b(s.unlimited_fps) +
         ",\"captureMouse\":" + b(s.lock_mouse) + ",\"gfxQuality\":" + std::to_string(s.quality) +
         ",\"gfxResolution\":" + std::to_string(s.resolution) + "}}";
}

void send_settings_event() {
  GameSettings s;
  load_game_settings(s);
  queue_page_event(settings_event_json(s));
}

GameSettings settings_from_page(std::string_view message) {
  const size_t at = message.find("\"data\"");
  const std::string_view part = at == std::string_view::npos ? message : message.substr(at);
  GameSettings s;
  s.mode = json_get_string(part, "mode");
  if (s.mode.empty()) s.mode = "windowed";
  s.vsync = json_get_bool(part, "vsync", false);
  s.unlimited_fps = json_get_bool(part, "unlockFps", true);
  s.lock_mouse = json_get_bool(part, "captureMouse", false);
  s.quality = std::clamp(json_get_int(part, "gfxQuality", -1), -1, 3);
  s.resolution = json_get_int(part, "gfxResolution", 1) != 0 ? 1 : 0;
  return s;
}

void create_first_hand_over() {
  if (path_exists(client_settings_path()) || path_exists(game_settings_path())) return;
  GameSettings s;
  load_game_settings(s);
  save_game_settings(s);
}

}  // namespace qm::launcher
