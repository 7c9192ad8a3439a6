/*
 * Creates the single recorder, shuts its threads down and returns it to its start-up state. The
 * ring, the raw queue and the encoder flags are shared with the encoder thread, so they are
 * touched here only under capture_mutex_.
 */
#include "client/media/death_replay_recorder.h"

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/media/video_recorder.h"

namespace {

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { DeathReplayRecorder::restore_start_state(); });

}  // namespace

DeathReplayRecorder& DeathReplayRecorder::instance() {
  static DeathReplayRecorder recorder;
  return recorder;
}

DeathReplayRecorder::DeathReplayRecorder() = default;

// Every worker leaves at its next check even with work still queued.
DeathReplayRecorder::~DeathReplayRecorder() {
  {
    // Setting the flag under the mutex keeps a worker from missing the wake-up between its check
    // and its wait.
    std::lock_guard<std::mutex> lock(capture_mutex_);
    encoder_stop_ = true;
  }
  capture_wake_.notify_all();
  stop_exchange_workers();
  // Destroying a std::thread that is still joinable would terminate the program.
  if (encoder_.joinable()) encoder_.join();
  stop_export_on_exit();
}

void DeathReplayRecorder::mark_death() {
  // Zero stands for no death marked yet.
  if (death_ms_ == 0) death_ms_ = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

bool DeathReplayRecorder::can_open() {
  if (!ConfigManager::get().display.deathReplay) return false;
  return build_clip();
}

std::vector<qm::client::timed_jpeg> DeathReplayRecorder::ring_frames() const {
  std::lock_guard<std::mutex> lock(capture_mutex_);
  return {ring_.begin(), ring_.end()};
}

bool DeathReplayRecorder::encoder_idle() const {
  std::lock_guard<std::mutex> lock(capture_mutex_);
  // Both are read under one lock, so they describe the same moment.
  return raw_queue_.empty() && !encoder_busy_;
}

void DeathReplayRecorder::set_encode_hook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(capture_mutex_);
  encode_hook_ = std::move(hook);
}

void DeathReplayRecorder::restore_start_state() {
  DeathReplayRecorder& recorder = instance();
  recorder.reset();
  recorder.set_encode_hook({});
  recorder.last_capture_ms_ = 0;
  recorder.clip_counter_ = 1;
  recorder.restore_exchange_start_state();
  recorder.restore_export_start_state();
}
