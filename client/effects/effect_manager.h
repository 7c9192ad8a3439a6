// The effect slots every subsystem adds its visual effects to.
#pragma once

class CGame;
class SpriteTable;

class EffectManager {
 public:
  static constexpr int kSlots = 1200;

  explicit EffectManager(CGame* game) : game_(game) {}
  virtual ~EffectManager() = default;
  EffectManager(const EffectManager&) = delete;
  EffectManager& operator=(const EffectManager&) = delete;

  // Removes every effect.
  void clear() {}

  // The effect sheets effect drawing uses; set once loading has filled them.
  void set_extra(SpriteTable* sprites) { extra_ = sprites; }
  SpriteTable* extra() const { return extra_; }

  // Stereo pan of a world pixel x for the sound service: −100 at the view's
  // left edge, 0 at its centre, 100 at its right edge; not clamped.
  int pan_percent(int x) const;

 private:
  CGame* game_;
  SpriteTable* extra_ = nullptr;
};
