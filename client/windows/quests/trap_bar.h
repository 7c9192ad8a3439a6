// The trap bar: which trap is armed for throwing or waits for its placement.
#pragma once

#include <cstdint>

class TrapBar {
 public:
  static TrapBar& instance();

  // Arms the trap of slot 0..3 for a throw.
  void arm(int slot);
  // A placement that waits for its tile.
  void start_placement(int slot);
  bool aiming() const { return armed_slot_ >= 0 || placement_slot_ >= 0; }
  int armed_slot() const { return armed_slot_; }
  int placement_slot() const { return placement_slot_; }
  // True when an armed throw or a pending placement was cancelled.
  bool cancel_armed();
  // Back to nothing armed (a fresh stay, tests).
  void reset();

 private:
  TrapBar() = default;
  int armed_slot_ = -1;
  int placement_slot_ = -1;
};

// Furthest a trap is thrown, in tiles on either axis.
inline constexpr int kTrapThrowRange = 6;
