// The effect slots every subsystem adds its visual effects to.
#pragma once

class CGame;

class EffectManager {
 public:
  static constexpr int kSlots = 1200;

  explicit EffectManager(CGame* game) : game_(game) {}
  virtual ~EffectManager() = default;
  EffectManager(const EffectManager&) = delete;
  EffectManager& operator=(const EffectManager&) = delete;

  // Removes every effect.
  void clear() {}

 private:
  CGame* game_;
};
