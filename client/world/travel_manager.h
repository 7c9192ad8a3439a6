// A teleport travel's per-frame steps and the black fade it draws.
#pragma once

class CGame;

class TravelManager {
 public:
  static TravelManager& instance();

  void set_game(CGame* game) { game_ = game; }
  void update();
  // 0..1; the frame is drawn black with this alpha while above 0.
  float fade() const { return fade_; }

 private:
  TravelManager() = default;
  CGame* game_ = nullptr;
  float fade_ = 0.0f;
};
