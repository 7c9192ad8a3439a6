// Which sub-rectangle of an HD sheet a logical frame shows at the current
// animation phase, and the recording of those choices that tells a cache of
// composed images when it went stale.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::shared::sprite {

// Fraction (0..1) of the current logical frame's display time; drawing code
// saves, sets and restores it. Main thread only.
extern float hd_subframe_phase;

// Stores *phase as the current phase and returns it; null changes nothing and
// returns the current phase.
float set_draw_word(const float* phase);

// Draws under its own phase for a scope and puts the previous one back on
// the way out, by an exception too.
class HdPhaseScope {
 public:
  explicit HdPhaseScope(float phase) : saved_(hd_subframe_phase) { set_draw_word(&phase); }
  ~HdPhaseScope() { set_draw_word(&saved_); }
  HdPhaseScope(const HdPhaseScope&) = delete;
  HdPhaseScope& operator=(const HdPhaseScope&) = delete;

 private:
  float saved_;
};

struct HdRectChoice {
  std::int32_t rect_count = 0;
  std::int32_t frame_count = 0;
  std::int32_t frame = 0;
  std::int32_t rect = 0;
};

// trunc((frame + phase) * rects / frames) in single precision, the phase
// clamped to [0, 0.999], the result to [0, rects - 1].
int hd_rect_for_phase(int rect_count, int frame_count, int frame, float phase);

// Index for `frame` under `hd_subframe_phase`, recorded into an active capture.
int select_hd_rect_index(int rect_count, int frame_count, int frame);

// Records every HD choice made at exactly `phase` while it lives; one at a time.
class HdRectCapture {
 public:
  HdRectCapture(std::vector<HdRectChoice>& list, float phase);
  ~HdRectCapture();
  HdRectCapture(const HdRectCapture&) = delete;
  HdRectCapture& operator=(const HdRectCapture&) = delete;
};

// Whether every recorded choice gives the same rectangle at `phase`.
bool hd_capture_still_valid(const std::vector<HdRectChoice>& list, float phase);

}  // namespace qm::shared::sprite
