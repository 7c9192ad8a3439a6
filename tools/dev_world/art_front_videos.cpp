/*
 * Records three looping clips through the client's video recorder, each a flat colour with a bar
 * sliding across and back. write_front_videos walks the clip table, write_clip feeds the recorder
 * and waits for it to end, and frame paints a picture from the colour and frame index alone. One
 * failed clip does not stop the others, but it turns the overall result false.
 */
#include "tools/dev_world/art_front_videos.h"

#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "client/media/video_recorder.h"

namespace qm::dev_world {

namespace {

std::vector<std::uint8_t> frame(FrontVideoColour c, int index) {
  constexpr int kBar = 24;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kFrontVideoWidth) * kFrontVideoHeight * 4);
  // Once across and back in the clip's length, so the loop has no jump.
  const int travel = kFrontVideoWidth - kBar;
  const int half = kFrontVideoFrames / 2;
  // The second half counts back down: frames 15 and 45 both give step 15 and left = 15 * 176 / 30
  // = 88, and frame 59 ends one step from the start.
  const int step = index < half ? index : kFrontVideoFrames - index;
  const int left = step * travel / half;
  for (int y = 0; y < kFrontVideoHeight; ++y) {
    for (int x = 0; x < kFrontVideoWidth; ++x) {
      const bool bar = y < kFrontVideoBarHeight && x >= left && x < left + kBar;
      std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kFrontVideoWidth + static_cast<std::size_t>(x)) * 4;
      p[0] = bar ? 250 : c.r;
      p[1] = bar ? 250 : c.g;
      p[2] = bar ? 250 : c.b;
      p[3] = 255;
    }
  }
  return rgba;
}

bool write_clip(const std::filesystem::path& path, FrontVideoColour c) {
  std::filesystem::create_directories(path.parent_path());
  qm::client::VideoRecorder recorder;
  recorder.start(path.string(), kFrontVideoWidth, kFrontVideoHeight, kFrontVideoFps, 20);
  for (int i = 0; i < kFrontVideoFrames && !recorder.failed() && !recorder.done(); ++i) {
    while (!recorder.can_accept() && !recorder.failed() && !recorder.done()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    recorder.push_frame(frame(c, i));
  }
  recorder.finish();
  // The recorder may still be working after finish, so its end is polled for at most 60 seconds; a
  // clip not done by then counts as failed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!recorder.done() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return recorder.done() && recorder.ok();
}

}  // namespace

bool write_front_videos(const std::filesystem::path& folder) {
  struct Clip {
    const char* path;
    FrontVideoColour colour;
  };
  const Clip clips[] = {{kFrontVideoScreens, kFrontVideoScreensColour},
                        {kFrontVideoAccount, kFrontVideoAccountColour},
                        {kFrontVideoExit, kFrontVideoExitColour}};
  bool all = true;
  for (const Clip& clip : clips) {
    if (write_clip(folder / clip.path, clip.colour)) continue;
    std::cerr << "dev_world_gen: could not record " << clip.path << " (no media library?)\n";
    all = false;
  }
  return all;
}

}  // namespace qm::dev_world
