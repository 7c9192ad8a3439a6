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

  // Closes the frame with its last real level and the presses that came in
  // it: each one not shown this frame is owed to a later one.
  void end_frame(bool down, int presses) {
    const bool now = level(down, presses > 0);
    if (shown_) {
      // Shown up now so that these presses can be edges in the next frames.
      owe(presses);
    } else if (owed_ > 0) {
      --owed_;
      owe(presses);
    } else if (presses > 1) {
      // This frame showed the first of its taps.
      owe(presses - 1);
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
  void owe(int presses) {
    const int owed = owed_ + (presses > 0 ? presses : 0);
    owed_ = static_cast<std::uint8_t>(owed < kMaxOwed ? owed : kMaxOwed);
  }

  bool shown_ = false;
  std::uint8_t owed_ = 0;
};

}  // namespace qm::shared::render
