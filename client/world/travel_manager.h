// A teleport travel's per-frame steps and the black fade it draws.
#pragma once

#include "client/core/game_link.h"

class TravelManager : public GameLink {
 public:
  static TravelManager& instance();

  void update();
  // 0..1; the frame is drawn black with this alpha while above 0.
  float fade() const { return fade_; }

 private:
  TravelManager() = default;
  float fade_ = 0.0f;
};
