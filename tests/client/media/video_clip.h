// Short MP4 clips made at test time with the client's own recorder: a strong
// background colour with a white square sliding across, so both the colour
// and the motion can be checked.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "client/media/video_recorder.h"

namespace qm::test {

struct ClipColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

// The square's side and the row band it slides along: the rest of the
// picture is the background colour.
inline constexpr int kClipSquare = 16;

inline std::vector<std::uint8_t> clip_frame(int w, int h, ClipColour c, int index) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const int sx = (index * 3) % (w - kClipSquare);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool square = x >= sx && x < sx + kClipSquare && y < kClipSquare;
      std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      p[0] = square ? 255 : c.r;
      p[1] = square ? 255 : c.g;
      p[2] = square ? 255 : c.b;
      p[3] = 255;
    }
  }
  return rgba;
}

// True when the clip was written whole.
inline bool write_clip(const std::filesystem::path& path, int w, int h, int fps, int frames, ClipColour c) {
  std::filesystem::create_directories(path.parent_path());
  qm::client::VideoRecorder recorder;
  recorder.start(path.string(), w, h, fps, 20);
  for (int i = 0; i < frames && !recorder.failed(); ++i) {
    while (!recorder.can_accept() && !recorder.failed() && !recorder.done()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    recorder.push_frame(clip_frame(w, h, c, i));
  }
  recorder.finish();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!recorder.done() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return recorder.done() && recorder.ok();
}

}  // namespace qm::test
