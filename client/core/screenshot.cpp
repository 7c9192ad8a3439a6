// Screenshots: the stamp, the free name of this second and map, the event
// lines that say how it went.
#include "client/core/screenshot.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/windows/options/save_folders.h"

namespace fs = std::filesystem;

namespace qm::client {
namespace {

ScreenshotClock& clock_slot() {
  static ScreenshotClock clock;
  return clock;
}

bool allowed_in_file_name(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '-' || c == '_';
}

std::string with_path(const char* pattern, const std::string& path) {
  std::string text(pattern);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

}  // namespace

std::string screenshot_stamp_text(const std::tm& now) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%02d:%02d - %02d:%02d:%02d", now.tm_mon + 1,
                now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
  return text.data();
}

std::string screenshot_file_name(std::string_view folder, const std::tm& now,
                                 std::string_view map_name, int counter) {
  std::array<char, 64> stamp{};
  std::snprintf(stamp.data(), stamp.size(), "qmshot%04d%02d%02d_%02d%02d%02d_",
                now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min,
                now.tm_sec);
  std::array<char, 16> number{};
  std::snprintf(number.data(), number.size(), "%03d", counter);
  std::string name(folder);
  name += '/';
  name += stamp.data();
  name += map_name;
  name += number.data();
  name += ".png";
  return name;
}

std::string screenshot_safe_map_name(std::string_view map_name) {
  std::string safe(map_name);
  for (char& c : safe) {
    if (!allowed_in_file_name(c)) c = '_';
  }
  return safe;
}

void set_screenshot_clock(ScreenshotClock clock) { clock_slot() = std::move(clock); }

std::tm screenshot_local_time() {
  if (const ScreenshotClock& clock = clock_slot()) return clock();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace qm::client

void CGame::take_screenshot() {
  using namespace qm::client;

  // Room for more than any display name holds.
  std::array<char, 128> display_name{};
  get_map_display_name(map_key.c_str(), display_name.data());
  const std::string map_name = screenshot_safe_map_name(display_name.data());
  if (map_name != display_name.data()) {
    qm::logger::write(0, qm::logger::warn,
                      "screenshot: the map name has characters a file name cannot hold; using '" +
                          map_name + "'");
  }

  const std::tm now = screenshot_local_time();
  const std::string stamp = screenshot_stamp_text(now);
  const qm::shared::text::TextStyle white;
  qm::shared::text::draw_text_in_rect(0, kStampX, kStampY, kStampWidth, kStampHeight,
                                      stamp.c_str(), &white, 1);

  ensure_save_folders();
  // Mapped here and only here: the renderer writes the path as given, so the
  // name tested free below is the one that gets written.
  const std::string folder = qm::shared::data::map_path_if_packaged(kScreenshotFolder);
  for (int counter = 0; counter < kScreenshotNamesPerSecond; ++counter) {
    const std::string path = screenshot_file_name(folder, now, map_name, counter);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() != fs::file_type::not_found) {
      if (!error) continue;
      qm::logger::write(0, qm::logger::warn,
                        "screenshot: cannot tell whether '" + path + "' is free: " + error.message());
      return;
    }
    if (renderer == nullptr) {
      qm::logger::write(0, qm::logger::error, "screenshot: no renderer to take it from");
      return;
    }
    if (renderer->save_screenshot(path.c_str())) {
      add_event_message(with_path(kScreenshotSavedLine, path).c_str(), kScreenshotLineCode, true);
    } else {
      qm::logger::write(0, qm::logger::warn, "screenshot: could not save '" + path + "'");
      add_event_message(with_path(kScreenshotFailedLine, path).c_str(), kScreenshotLineCode, true);
    }
    return;
  }
  add_event_message(kScreenshotsFullLine, kScreenshotLineCode, false);
}
