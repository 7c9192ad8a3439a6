// The player of the front end's looping videos. The video libraries are not
// wired in yet, so nothing opens and callers fall back to their pictures.
#pragma once

#include <cstdint>
#include <string>

namespace sf {
class Texture;
}

class VideoPlayer {
 public:
  VideoPlayer() = default;
  ~VideoPlayer() { close(); }
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // True when the file and its video stream opened; always false for now.
  bool open(const std::string& path);
  // Brings the frame texture to `position_ms` since the start.
  void advance_to(std::uint32_t position_ms);
  void close();

  const sf::Texture* frame_texture() const { return texture_; }
  std::int32_t frame_width() const { return frame_width_; }
  std::int32_t frame_height() const { return frame_height_; }
  bool is_open() const { return open_; }
  // The file last asked for, opened or not.
  const std::string& requested_path() const { return requested_path_; }

 private:
  sf::Texture* texture_ = nullptr;
  std::int32_t frame_width_ = 0;
  std::int32_t frame_height_ = 0;
  bool open_ = false;
  std::string requested_path_;
};
