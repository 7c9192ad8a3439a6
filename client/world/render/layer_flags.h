// The process-wide word that says which layers of a character are drawn.
// It changes only through LayerFlagsGuard, so every way out restores it.
#pragma once

namespace layer_bits {
inline constexpr int kShadow = 0x1;
inline constexpr int kBody = 0x2;
inline constexpr int kUnderwear = 0x4;
inline constexpr int kHair = 0x8;
inline constexpr int kBoots = 0x10;
inline constexpr int kLeggings = 0x20;
inline constexpr int kArms = 0x40;
inline constexpr int kBodyItem = 0x80;
inline constexpr int kHead = 0x100;
inline constexpr int kBack = 0x200;
inline constexpr int kLeftHand = 0x400;
inline constexpr int kRightHand = 0x800;
inline constexpr int kFishingLine = 0x1000;
inline constexpr int kCustomCape = 0x2000;
}  // namespace layer_bits

// -1 draws everything.
int layer_flags();
inline bool layer_on(int bit) { return (layer_flags() & bit) != 0; }
// Stores the word; callers outside the guard are the builders' tests only.
void set_draw_flags(int flags);

class LayerFlagsGuard {
 public:
  explicit LayerFlagsGuard(int flags) : saved_(layer_flags()) { set_draw_flags(flags); }
  ~LayerFlagsGuard() { set_draw_flags(saved_); }
  LayerFlagsGuard(const LayerFlagsGuard&) = delete;
  LayerFlagsGuard& operator=(const LayerFlagsGuard&) = delete;

 private:
  int saved_;
};
