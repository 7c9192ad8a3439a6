// The recorder's capture: read-backs from the renderer, their encoding on
// the worker thread into the ring, and the freezing of the ring into a clip.
#include <algorithm>
#include <functional>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/media/jpeg_image.h"
#include "client/render/renderer.h"
#include "client/world/player/player_record.h"

using qm::client::death_replay::clip;
using qm::client::death_replay::HitMark;
using qm::client::death_replay::RawFrame;
using qm::shared::render::AsyncCapture;

namespace {

// The renderer hands its read-back over as the GL reads it; the picture is
// stored from the top.
void turn_rows(RawFrame& frame) {
  const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
  std::uint8_t* top = frame.rgba.data();
  std::uint8_t* bottom = top + row * static_cast<std::size_t>(frame.height - 1);
  for (; top < bottom; top += row, bottom -= row) std::swap_ranges(top, top + row, bottom);
  frame.bottom_up = false;
}

}  // namespace

void DeathReplayRecorder::capture_frame(CGame& game) {
  if (viewer_open_ || game.renderer == nullptr || game.player == nullptr ||
      !ConfigManager::get().display.deathReplay) {
    return;
  }
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const std::int32_t hp = game.player->hp;

  if (previous_hp_ > 0 && hp < previous_hp_) {
    hits_.push_back({now, previous_hp_ - std::max(hp, 0)});
  }
  previous_hp_ = hp;
  while (!hits_.empty() && now - hits_.front().time_ms > kRingSpanMs) hits_.erase(hits_.begin());

  update_kill_clips(now);

  if (capture_stopped_) return;
  if (death_ms_ != 0 && now - death_ms_ > kAfterDeathMs) {
    capture_stopped_ = true;
    return;
  }
  // A read-back still running is asked for again each frame, however soon.
  if (!capture_pending_ && now - last_capture_ms_ < kCaptureEveryMs) return;
  std::vector<std::uint8_t> pixels;
  {
    std::lock_guard<std::mutex> lock(capture_mutex_);
    if (raw_queue_.size() >= kMaxRawFrames) return;
    if (!spare_pixels_.empty()) {
      pixels = std::move(spare_pixels_.back());
      spare_pixels_.pop_back();
    }
  }

  // The read-back handed over now was started by the last call that did not
  // find one still running.
  const std::uint32_t previous = last_capture_ms_;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::shared_ptr<qm::shared::render::MappedPicture> mapped;
  const AsyncCapture got = game.renderer->capture_frame_mapped(&pixels, &mapped, &width, &height);
  capture_pending_ = got == AsyncCapture::kPending;
  if (!capture_pending_) last_capture_ms_ = now;
  // A mapped picture is copied out by the encoder: the buffer handed to it stays as it is.
  const bool in_memory = got == AsyncCapture::kMapped;
  if (got == AsyncCapture::kNone || got == AsyncCapture::kPending || (in_memory && mapped == nullptr) ||
      now - previous > kStaleAfterMs || width <= 0 || height <= 0 ||
      (!in_memory && pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)) {
    keep_spare(std::move(pixels));
    return;
  }

  if (!encoder_.joinable()) encoder_ = std::thread([this] { encode_worker(); });
  {
    std::lock_guard<std::mutex> lock(capture_mutex_);
    raw_queue_.push_back({previous, static_cast<std::uint32_t>(generation_), width, height, std::move(pixels),
                          got == AsyncCapture::kBottomRowFirst, std::move(mapped)});
  }
  capture_wake_.notify_one();
}

void DeathReplayRecorder::keep_spare(std::vector<std::uint8_t> pixels) {
  if (pixels.capacity() == 0) return;
  std::lock_guard<std::mutex> lock(capture_mutex_);
  if (spare_pixels_.size() < kMaxRawFrames) spare_pixels_.push_back(std::move(pixels));
}

void DeathReplayRecorder::encode_worker() {
  for (;;) {
    RawFrame frame;
    std::function<void()> hook;
    {
      std::unique_lock<std::mutex> lock(capture_mutex_);
      capture_wake_.wait(lock, [this] { return encoder_stop_ || !raw_queue_.empty(); });
      if (encoder_stop_) return;
      frame = std::move(raw_queue_.front());
      raw_queue_.pop_front();
      encoder_busy_ = true;
      hook = encode_hook_;
    }
    if (hook) hook();
    bool have = true;
    if (frame.mapped) {
      // The renderer may have let its memory go since (a resize): the frame is dropped.
      have = frame.mapped->copy_to(frame.rgba) &&
             frame.rgba.size() == static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
      frame.mapped.reset();
    }
    if (have && frame.bottom_up) turn_rows(frame);
    auto jpeg = std::make_shared<std::vector<std::uint8_t>>(
        have ? qm::client::media::encode_jpeg(frame.rgba.data(), frame.width, frame.height, kJpegQuality)
             : std::vector<std::uint8_t>{});

    std::lock_guard<std::mutex> lock(capture_mutex_);
    encoder_busy_ = false;
    if (spare_pixels_.size() < kMaxRawFrames) spare_pixels_.push_back(std::move(frame.rgba));
    // A reset while this picture was encoding has moved the generation on.
    if (jpeg->empty() || frame.generation != static_cast<std::uint32_t>(generation_)) continue;
    ring_.push_back({frame.time_ms, std::move(jpeg)});
    while (ring_.size() > 1 && ring_.back().ms - ring_.front().ms > kRingSpanMs) ring_.pop_front();
  }
}

bool DeathReplayRecorder::build_clip() {
  if (own_clip_) return true;
  if (!capture_stopped_ || death_ms_ == 0) return false;
  std::lock_guard<std::mutex> lock(capture_mutex_);
  if (!raw_queue_.empty() || encoder_busy_ || ring_.size() < 2) return false;

  auto made = std::make_shared<clip>();
  made->id = clip_counter_++;
  made->frames.assign(std::make_move_iterator(ring_.begin()), std::make_move_iterator(ring_.end()));
  ring_.clear();
  const std::uint32_t first = made->frames.front().ms;
  // Compared as a difference: both are on the wrapping 32-bit clock.
  const auto since_first = static_cast<std::int32_t>(death_ms_ - first);
  made->death_ms = since_first > 0 ? static_cast<std::uint32_t>(since_first) : 0;
  made->duration_ms = made->frames.back().ms - first;
  for (const HitMark& hit : hits_) {
    if (static_cast<std::int32_t>(hit.time_ms - first) >= 0) {
      made->hits.push_back({hit.time_ms - first, hit.damage});
    }
  }
  own_clip_ = std::move(made);
  return true;
}

void DeathReplayRecorder::reset() {
  {
    std::lock_guard<std::mutex> lock(capture_mutex_);
    ring_.clear();
    raw_queue_.clear();
    ++generation_;
  }
  death_ms_ = 0;
  capture_stopped_ = false;
  hits_.clear();
  previous_hp_ = -1;
  close_viewer();
  save_requested_ = false;
  own_clip_.reset();
  reset_enemy_camera();
}
