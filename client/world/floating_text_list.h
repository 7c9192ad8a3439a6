// The texts that float over objects (speech, damage, names): 500 slots, each
// owned by an object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kFloatingTextSlots = 500;

struct FloatingText {
  bool used = false;
  std::int32_t owner_id = 0;
  std::string text;
  std::uint32_t created_ms = 0;
};

class FloatingTextList {
 public:
  bool is_used(int slot) const { return valid(slot) && slots_[slot].used; }
  // The slot, or null outside 0..499.
  FloatingText* slot(int slot) { return valid(slot) ? &slots_[slot] : nullptr; }
  const FloatingText* slot(int slot) const { return valid(slot) ? &slots_[slot] : nullptr; }
  void clear() { slots_.fill(FloatingText{}); }

 private:
  static bool valid(int slot) { return slot >= 0 && slot < kFloatingTextSlots; }
  std::array<FloatingText, kFloatingTextSlots> slots_{};
};
