// The flash over an item the player has just used. Only the start is kept
// until the flash is drawn: the slot and when it began.
#pragma once

#include <cstdint>

class ItemUseFx {
 public:
  static ItemUseFx& instance();
  // Starts the flash of inventory slot 0..49 (other slots: nothing).
  static void start(int slot);
  int slot() const { return slot_; }
  std::uint32_t started_ms() const { return started_ms_; }
  void reset() {
    slot_ = -1;
    started_ms_ = 0;
  }

 private:
  ItemUseFx() = default;
  int slot_ = -1;
  std::uint32_t started_ms_ = 0;
};
