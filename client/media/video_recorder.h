// Turns same-sized RGBA frames into an MP4 file on an encoder thread of its
// own, so the thread that hands the frames over never waits on the encoder.
// One recorder writes one file: start, then can_accept/push_frame, then
// finish (or abort), then poll done and read ok.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::client {

class VideoRecorder {
 public:
  VideoRecorder() = default;
  // Aborts a recording that is not done and waits for the encoder thread.
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // `path` is UTF-8. Once per recorder.
  void start(const std::string& path, int width, int height, int fps, int crf);
  // Frames of width × height × 4 bytes, rows top to bottom; others are
  // skipped. Callers ask can_accept first.
  void push_frame(std::vector<std::uint8_t> frame);
  // False once done or while 4 frames wait.
  bool can_accept();
  // No more frames come; those queued are still written.
  void finish();
  // Stop now: nothing more is written and the file is deleted.
  void abort();

  bool failed() const { return failed_.load(); }
  bool done() const { return done_.load(); }
  bool ok() const { return ok_.load(); }

  // The most frames that wait for the encoder after a push.
  static constexpr std::size_t kMaxQueued = 4;

 private:
  void run();

  std::string path_;
  int width_ = 0;
  int height_ = 0;
  int fps_ = 30;
  int crf_ = 20;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::vector<std::uint8_t>> queue_;
  bool finishing_ = false;
  bool abort_ = false;
  std::atomic<bool> done_{false};
  std::atomic<bool> ok_{false};
  std::atomic<bool> failed_{false};
};

}  // namespace qm::client
