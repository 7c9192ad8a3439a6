// The big centre notice of a screen: an image shown for a while with a sound
// as it comes up. Only its start is kept so far; drawing it is the banner's
// own step of the render pass.
#pragma once

#include <cstdint>
#include <string>

struct ScreenNotice {
  float display_seconds = 6.0f;
  std::string image;
  std::uint64_t shown_ms = 0;
  std::uint8_t shown = 0;

  // Shows `image_path` from now and plays `sound_path` (empty: no sound).
  void show(const std::string& image_path, const std::string& sound_path);
};
