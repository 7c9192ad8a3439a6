// Saving the current picture as a PNG with a time stamp drawn into it: the
// file name rules and the clock behind them (CGame::take_screenshot uses them).
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace qm::client {

inline constexpr char kScreenshotFolder[] = "save/Screenshots";
inline constexpr int kScreenshotNamesPerSecond = 1000;
inline constexpr std::uint8_t kScreenshotLineCode = 10;
inline constexpr char kScreenshotSavedLine[] = "Screenshot saved to %s.";
inline constexpr char kScreenshotFailedLine[] = "Screenshot failed, could not save %s.";
inline constexpr char kScreenshotsFullLine[] = "Unable to save anymore screenshots.";

// Where the stamp goes in the 800x600 picture: its upper right area.
inline constexpr int kStampX = 500;
inline constexpr int kStampY = 30;
inline constexpr int kStampWidth = 150;
inline constexpr int kStampHeight = 15;

// "MM:DD - hh:mm:ss" (the month first).
std::string screenshot_stamp_text(const std::tm& now);

// "{folder}/qmshotYYYYMMDD_hhmmss_{map}NNN.png".
std::string screenshot_file_name(std::string_view folder, const std::tm& now,
                                 std::string_view map_name, int counter);

// The map name as it may stand in a file name: every byte other than an ASCII
// letter, digit, space, '-' or '_' becomes '_', so a name sent by the server
// can never leave the screenshot folder or make a name the disk refuses.
std::string screenshot_safe_map_name(std::string_view map_name);

// The local time screenshots are named and stamped with; replaceable so tests
// fix the second. An empty function brings the system's local time back.
using ScreenshotClock = std::function<std::tm()>;
void set_screenshot_clock(ScreenshotClock clock);
std::tm screenshot_local_time();

}  // namespace qm::client
