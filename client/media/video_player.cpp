#include "client/media/video_player.h"

bool VideoPlayer::open(const std::string& path) {
  close();
  requested_path_ = path;
  return false;
}

void VideoPlayer::advance_to(std::uint32_t) {}

void VideoPlayer::close() {
  open_ = false;
  frame_width_ = 0;
  frame_height_ = 0;
  texture_ = nullptr;
}
