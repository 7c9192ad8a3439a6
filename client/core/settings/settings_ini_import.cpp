// The hand-over file is a small INI text; only the six keys the Launcher
// writes are recognised, each applied through its settings setter.
#include "client/core/settings/settings_ini_import.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "client/assets/install_layout.h"
#include "client/base/text_trim.h"
#include "client/core/settings/config_manager.h"
#include "client/base/logger.h"

namespace {

constexpr char kHandOverFile[] = "settings.ini";

void warn(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::warn)) qm::logger::write(0, qm::logger::warn, text);
}

// The decimal reading of the C library (optional blanks and sign, then
// digits), saturating; false when no digit follows, which the Launcher never
// writes, so the entry is taken as damaged rather than as 0.
bool read_integer(std::string_view text, long& out) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    if (value > (LONG_MAX - digit) / 10) {
      value = LONG_MAX;
      continue;
    }
    value = value * 10 + digit;
  }
  out = negative ? -value : value;
  return true;
}

struct HandOver {
  bool has_mode = false;
  std::string mode;
  bool has_vsync = false;
  long vsync = 0;
  bool has_unlimited_fps = false;
  long unlimited_fps = 0;
  bool has_lock_mouse = false;
  long lock_mouse = 0;
  bool has_quality = false;
  long quality = 0;
  bool has_resolution = false;
  long resolution = 0;
};

void take_number(std::string_view value, int line_number, bool& seen, long& out) {
  long number = 0;
  if (!read_integer(value, number)) {
    warn("[config] settings.ini linea " + std::to_string(line_number) +
         ": valor no numerico, se ignora");
    return;
  }
  seen = true;
  out = number;
}

void read_hand_over(std::istream& in, HandOver& h) {
  std::string section;
  std::string raw;
  int line_number = 0;
  while (std::getline(in, raw)) {
    ++line_number;
    const std::string_view line = trim_whitespace_view(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      warn("[config] settings.ini linea " + std::to_string(line_number) + ": sin '=', se ignora");
      continue;
    }
    const std::string_view key = trim_whitespace_view(line.substr(0, equals));
    const std::string_view value = trim_whitespace_view(line.substr(equals + 1));
    if (section == "display" && key == "mode") {
      h.has_mode = true;
      h.mode = std::string(value);
    } else if (section == "performance" && key == "vsync") {
      take_number(value, line_number, h.has_vsync, h.vsync);
    } else if (section == "performance" && key == "unlimited_fps") {
      take_number(value, line_number, h.has_unlimited_fps, h.unlimited_fps);
    } else if (section == "performance" && key == "lock_mouse") {
      take_number(value, line_number, h.has_lock_mouse, h.lock_mouse);
    } else if (section == "graphics" && key == "quality") {
      take_number(value, line_number, h.has_quality, h.quality);
    } else if (section == "graphics" && key == "resolution") {
      take_number(value, line_number, h.has_resolution, h.resolution);
    }
  }
}

}  // namespace

void import_settings_ini() {
  const std::string path = qm::shared::data::resolve_data_path(kHandOverFile);
  HandOver h;
  {
    std::ifstream in(path);
    if (!in) return;
    read_hand_over(in, h);
  }
  ConfigManager& config = ConfigManager::get();
  if (h.has_mode) {
    config.set_fullscreen(h.mode == "fullscreen");
    config.set_borderless(h.mode == "borderless");
  }
  if (h.has_vsync) config.set_vsync(h.vsync != 0);
  if (h.has_unlimited_fps) config.set_fps_limit(h.unlimited_fps != 0 ? 0 : -1);
  if (h.has_quality) config.apply_graphics_preset(static_cast<int>(std::clamp(h.quality, 0L, 3L)));
  if (h.has_resolution) {
    config.set_gfx_resolution(static_cast<int>(std::clamp(h.resolution, 0L, 1L)));
  }
  if (h.has_lock_mouse) config.set_capture_mouse(h.lock_mouse != 0);
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      std::string("[config] IMPORT pre-save: enet.enabled=") +
                          (config.enet.enabled ? "true" : "false") + " host='" +
                          config.enet.host + "'");
  }
  config.save();
  std::error_code ec;
  std::filesystem::remove(qm::shared::data::resolve_data_path(kHandOverFile), ec);
}
