// One MP4 file's media state: RGBA pictures in, H.264 (or MPEG-4 Part 2 where
// no H.264 encoder exists) out. Synchronous; the recorder runs it on its own
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm::client {

class VideoEncoder {
 public:
  VideoEncoder();
  // Releases what is still held (the file stays as far as it was written).
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // `path` is UTF-8. False when the media library is missing, no encoder
  // opens, or the file cannot be written.
  bool open(const std::string& path, int width, int height, int fps, int crf);
  // One picture of width × height × 4 bytes at `pts` (in 1/fps); false on an
  // encoder or writer error.
  bool encode(const std::uint8_t* rgba, std::int64_t pts);
  // Drains the encoder and writes the index.
  bool finish();
  // Safe on a partly opened state; closes the file.
  void release();
  // The file was created by `open` (and so may be deleted by its owner).
  bool created_file() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// For tests: encoders of these names count as missing from the library.
void set_missing_video_encoders(std::vector<std::string> names);

}  // namespace qm::client
