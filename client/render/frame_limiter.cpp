#include "client/render/frame_limiter.h"

#include <thread>
#include <utility>

namespace qm::shared::render {
namespace {

class SystemFrameClock final : public FrameClock {
 public:
  time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep_until(time_point when) override { std::this_thread::sleep_until(when); }
  void yield() override { std::this_thread::yield(); }
};

}  // namespace

FrameClock& system_frame_clock() {
  static SystemFrameClock clock;
  return clock;
}

FrameLimiter::FrameLimiter(FrameClock* clock)
    : clock_(clock != nullptr ? clock : &system_frame_clock()),
      frame_deadline_(clock_->now()),
      last_present_(frame_deadline_) {}

void FrameLimiter::set_clock(FrameClock* clock) {
  clock_ = clock != nullptr ? clock : &system_frame_clock();
  frame_deadline_ = clock_->now();
  last_present_ = frame_deadline_;
  input_pass_ = false;
}

void FrameLimiter::set_frame_limit(int limit) {
  frame_limit_ = limit;
  frame_period_ns_ = limit > 0 ? static_cast<std::int64_t>(1000000 / limit) * 1000 : 0;
}

bool FrameLimiter::begin() {
  if (frame_limit_ <= 0) {
    clock_->yield();
  } else {
    const time_point now = clock_->now();
    const auto period = std::chrono::nanoseconds(frame_period_ns_);
    // One pass without a frame right after a late one: the presses and
    // releases that came while it was drawn are handled now, not a whole
    // frame later, so a double click still fits its time on a slow machine.
    const bool input_pass = std::exchange(input_pass_, false) && now - last_present_ < period;
    if (input_pass) {
      skip_ = true;
      clock_->yield();
      return false;
    }
    if (now - frame_deadline_ < period) {
      skip_ = true;
      // Saturate rather than wrap at the far end of the clock.
      const time_point wake = now > time_point::max() - std::chrono::milliseconds(1)
                                  ? time_point::max()
                                  : now + std::chrono::milliseconds(1);
      clock_->sleep_until(wake);
      return false;
    }
  }
  skip_ = false;
  return true;
}

void FrameLimiter::frame_shown(time_point shown) {
  if (frame_limit_ > 0) {
    const auto period = std::chrono::nanoseconds(frame_period_ns_);
    frame_deadline_ += period;
    // Never catch up more than one period: a late frame restarts the cadence
    // from its own end. The next frame may start at once, since the cap only
    // holds fast frames back; waiting a whole period after a slow one would
    // make every slow frame a period longer still.
    if (shown - frame_deadline_ >= period) {
      frame_deadline_ = shown - period;
      input_pass_ = true;
    }
  }
  frame_seconds_ = std::chrono::duration<double>(shown - last_present_).count();
  last_present_ = shown;
  ++frames_this_second_;
  second_accumulator_ += frame_seconds_;
  if (second_accumulator_ >= 1.0) {
    fps_ = static_cast<std::uint32_t>(frames_this_second_);
    frames_this_second_ = 0;
    second_accumulator_ -= 1.0;
  }
}

}  // namespace qm::shared::render
