// The front end's looping background videos: short clips, each a strong
// colour of its own with a bright bar sliding across, so a screen shows at a
// glance which one plays and that it plays.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

inline constexpr char kFrontVideoScreens[] = "sprites/login/intermediate_screens.mp4";
inline constexpr char kFrontVideoAccount[] = "sprites/login/intermediate_account.mp4";
inline constexpr char kFrontVideoExit[] = "sprites/login/intermediate_exitgame.mp4";

inline constexpr int kFrontVideoWidth = 200;
inline constexpr int kFrontVideoHeight = 150;
inline constexpr int kFrontVideoFps = 30;
inline constexpr int kFrontVideoFrames = 60;
// The bar's rows, from the top; below them the clip is its colour alone.
inline constexpr int kFrontVideoBarHeight = 30;

struct FrontVideoColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};
inline constexpr FrontVideoColour kFrontVideoScreensColour{30, 70, 220};
inline constexpr FrontVideoColour kFrontVideoAccountColour{190, 40, 180};
inline constexpr FrontVideoColour kFrontVideoExitColour{235, 130, 20};

// Writes the three clips; false (and a line on stderr) when the media
// library cannot record them, and the world goes on without videos.
bool write_front_videos(const std::filesystem::path& folder);

}  // namespace qm::dev_world
