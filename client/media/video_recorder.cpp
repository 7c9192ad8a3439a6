#include "client/media/video_recorder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "client/media/video_encoder.h"

namespace qm::client {

VideoRecorder::~VideoRecorder() {
  if (thread_.joinable()) {
    if (!done_.load()) {
      std::lock_guard lock(mutex_);
      abort_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
}

void VideoRecorder::start(const std::string& path, int width, int height, int fps, int crf) {
  if (thread_.joinable()) return;
  path_ = path;
  width_ = width;
  height_ = height;
  fps_ = fps;
  crf_ = crf;
  thread_ = std::thread([this] { run(); });
}

void VideoRecorder::push_frame(std::vector<std::uint8_t> frame) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(frame));
  }
  wake_.notify_all();
}

bool VideoRecorder::can_accept() {
  std::lock_guard lock(mutex_);
  return !done_.load() && queue_.size() < kMaxQueued;
}

void VideoRecorder::finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_all();
}

void VideoRecorder::abort() {
  {
    std::lock_guard lock(mutex_);
    abort_ = true;
  }
  wake_.notify_all();
}

void VideoRecorder::run() {
  VideoEncoder encoder;
  // Without the media library there is no encoder: this fails as when none
  // opens, and the callers see it the same way.
  bool good = encoder.open(path_, width_, height_, fps_, crf_);
  if (!good) failed_.store(true);
  const std::size_t expected = static_cast<std::size_t>(std::max(width_, 0)) *
                               static_cast<std::size_t>(std::max(height_, 0)) * 4;
  std::int64_t pictures = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return abort_ || finishing_ || !queue_.empty(); });
    if (abort_) {
      good = false;
      break;
    }
    if (queue_.empty()) break;
    std::vector<std::uint8_t> frame = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    if (good && frame.size() == expected) {
      good = encoder.encode(frame.data(), pictures);
      ++pictures;
    }
    if (!good) {
      failed_.store(true);
      lock.lock();
      queue_.clear();
      lock.unlock();
    }
    frame = {};
    lock.lock();
  }
  queue_.clear();
  lock.unlock();
  // A video without a picture is no video: callers would pass an empty file
  // on as a result.
  if (pictures == 0) good = false;
  if (good) good = encoder.finish();
  const bool created = encoder.created_file();
  encoder.release();
  if (!good && created) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(path_), ignored);
  }
  ok_.store(good);
  done_.store(true);
}

}  // namespace qm::client
