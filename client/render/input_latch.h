// How a button or key reads to code that asks for its level once a frame: a
// press inside one frame still reads as down for that frame, and a press that
// follows one shown down reads as up for a frame first, so each press is one
// edge however quickly the taps come for the frame rate.
#pragma once

#include <cstdint>

namespace qm::shared::render {

class LevelLatch {
 public:
  // Presses held back for later frames; taps quicker than this merge.
  static constexpr std::uint8_t kMaxOwed = 3;

  // This frame's level from the real one now and whether a press came in it.
  bool level(bool down, bool pressed) const {
    if (shown_) return down && !pressed && owed_ == 0;
    return down || pressed || owed_ > 0;
  }

  // Closes the frame with its last real level and whether a press came.
  void end_frame(bool down, bool pressed) {
    const bool now = level(down, pressed);
    if (shown_) {
      // Shown up now so that this press can be an edge next frame.
      if (pressed) owe();
    } else if (owed_ > 0) {
      --owed_;
      if (pressed) owe();
    }
    shown_ = now;
  }

  // After end_frame: whether what was shown matches the real level with no
  // press still to show; if not, the next frame still shows this one's taps.
  bool settled(bool down) const { return shown_ == down && owed_ == 0; }

  void reset() {
    shown_ = false;
    owed_ = 0;
  }

 private:
  void owe() {
    if (owed_ < kMaxOwed) ++owed_;
  }

  bool shown_ = false;
  std::uint8_t owed_ = 0;
};

}  // namespace qm::shared::render
