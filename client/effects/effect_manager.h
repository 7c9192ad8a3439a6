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

 private:
  CGame* game_;
  SpriteTable* extra_ = nullptr;
};
