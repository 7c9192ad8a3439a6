// The effect slots every subsystem adds its visual effects to.
#pragma once

#include <array>
#include <cstdint>

class CGame;
class SpriteTable;

class EffectManager {
 public:
  static constexpr int kSlots = 1200;

  explicit EffectManager(CGame* game) : game_(game) {}
  virtual ~EffectManager() = default;
  EffectManager(const EffectManager&) = delete;
  EffectManager& operator=(const EffectManager&) = delete;

  // One started effect as it was asked for.
  struct Effect {
    bool used = false;
    int type = 0;
    int source_x = 0;
    int source_y = 0;
    int target_x = 0;
    int target_y = 0;
    std::uint8_t flag = 0;
    int value = 0;
    int second_value = 0;
  };

  // Removes every effect.
  void clear() { slots_.fill(Effect{}); }

  // Takes the first free slot; -1 when all are in use. No target is (0, 0).
  int add_effect(int type, int source_x, int source_y, int target_x, int target_y,
                 std::uint8_t flag, int value, int second_value) {
    for (int i = 0; i < kSlots; ++i) {
      Effect& e = slots_[static_cast<std::size_t>(i)];
      if (e.used) continue;
      e = Effect{true, type, source_x, source_y, target_x, target_y, flag, value, second_value};
      return i;
    }
    return -1;
  }
  const Effect& effect(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }

  // The effect sheets effect drawing uses; set once loading has filled them.
  void set_extra(SpriteTable* sprites) { extra_ = sprites; }
  SpriteTable* extra() const { return extra_; }

  // Stereo pan of a world pixel x for the sound service: −100 at the view's
  // left edge, 0 at its centre, 100 at its right edge; not clamped.
  int pan_percent(int x) const;

 private:
  CGame* game_;
  SpriteTable* extra_ = nullptr;
  std::array<Effect, kSlots> slots_{};
};
