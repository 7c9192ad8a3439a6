// The frame limiter and frame statistics behind begin_frame/present, with the
// clock behind a seam so tests can drive the cadence without sleeping.
#pragma once

#include <chrono>
#include <cstdint>

namespace qm::shared::render {

class FrameClock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  virtual ~FrameClock() = default;
  virtual time_point now() = 0;
  virtual void sleep_until(time_point when) = 0;
  virtual void yield() = 0;
};

// The steady clock with real sleeps.
FrameClock& system_frame_clock();

class FrameLimiter {
 public:
  using time_point = FrameClock::time_point;

  explicit FrameLimiter(FrameClock* clock = nullptr);

  void set_clock(FrameClock* clock);
  FrameClock& clock() { return *clock_; }

  // Frames per second; 0 or less means unlimited.
  void set_frame_limit(int limit);
  int frame_limit() const { return frame_limit_; }
  std::int64_t frame_period_ns() const { return frame_period_ns_; }

  // Start of a loop iteration: false (after a 1 ms sleep) when the frame slot
  // has not come yet, and false at once for the one input pass that follows a
  // late frame.
  bool begin();
  bool skipped() const { return skip_; }

  // A frame was shown at `shown`: advances the cadence and the statistics.
  void frame_shown(time_point shown);

  std::uint32_t fps() const { return fps_; }
  double frame_seconds() const { return frame_seconds_; }
  time_point deadline() const { return frame_deadline_; }

 private:
  FrameClock* clock_;
  int frame_limit_ = 0;
  std::int64_t frame_period_ns_ = 0;
  time_point frame_deadline_;
  bool skip_ = false;
  bool input_pass_ = false;
  std::uint32_t fps_ = 0;
  int frames_this_second_ = 0;
  double frame_seconds_ = 0.0;
  double second_accumulator_ = 0.0;
  time_point last_present_;
};

}  // namespace qm::shared::render
