// The player of the front end's looping videos: decodes a silent video with
// the media library and keeps its current picture in a texture the screens
// draw. Without the media library nothing opens and the screens show no
// video.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sf {
class Texture;
}

class VideoPlayer {
 public:
  VideoPlayer();
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // `path` is an asset path (loose or in a data pack). True when the file
  // and its video stream opened and the first picture is in the texture.
  bool open(const std::string& path);
  // Advances the picture towards `elapsed_ms` since the screen started: at
  // most one picture per call, looping forever.
  void update(std::uint32_t elapsed_ms);
  // Back to the first picture without showing it.
  void rewind();
  // Frees the decoding state; the texture keeps its last picture.
  void close();

  const sf::Texture* frame_texture() const { return texture_.get(); }
  std::int32_t frame_width() const { return frame_width_; }
  std::int32_t frame_height() const { return frame_height_; }
  bool is_open() const { return decoder_ != nullptr; }
  // The file last asked for, opened or not.
  const std::string& requested_path() const { return requested_path_; }

  // Times in microseconds: the shown picture's time counted across loops,
  // what each wrap added, the last picture's time in the stream (-1 none).
  std::int64_t clock_us() const { return clock_us_; }
  std::int64_t loop_offset_us() const { return loop_offset_us_; }
  std::int64_t last_picture_us() const { return last_picture_us_; }
  std::int64_t frame_period() const { return frame_period_us_; }

  // The time one picture lasts at a frame rate of num/den, rounded; a rate
  // the stream does not know (num or den below 1) counts as 60 a second.
  static std::int64_t frame_period_us(int num, int den);
  static constexpr std::int64_t kDefaultFramePeriodUs = 16667;
  // Larger pictures are refused as broken input.
  static constexpr int kMaxSide = 4096;

 private:
  struct Decoder;

  bool fail(const std::string& line);
  bool decode_next_frame();
  void upload_frame();

  std::unique_ptr<Decoder> decoder_;
  std::unique_ptr<sf::Texture> texture_;
  std::int32_t frame_width_ = 0;
  std::int32_t frame_height_ = 0;
  std::int64_t clock_us_ = 0;
  std::int64_t loop_offset_us_ = 0;
  std::int64_t last_picture_us_ = -1;
  std::int64_t frame_period_us_ = kDefaultFramePeriodUs;
  std::string requested_path_;
};
