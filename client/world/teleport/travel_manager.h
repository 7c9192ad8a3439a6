// A teleport travel's per-frame steps and the black fade it draws.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/game_link.h"

class TravelManager : public GameLink {
 public:
  static constexpr std::uint8_t kWaitingForArrival = 3;
  static constexpr std::uint8_t kArrived = 4;

  static TravelManager& instance();

  void update();
  // 0..1; the frame is drawn black with this alpha while above 0.
  float fade() const { return fade_; }

  // Map enter: the request is dropped, and a travel waiting for its arrival arrives now.
  void on_map_enter(std::uint32_t now_ms) {
    request = 0;
    if (state == kWaitingForArrival) {
      state = kArrived;
      state_ms = now_ms;
    }
  }

  // A travel asked for or under way, not yet arrived.
  bool in_progress() const { return request != 0 || (state != 0 && state < kArrived); }

  std::uint8_t request = 0;
  std::uint8_t state = 0;
  std::uint32_t state_ms = 0;
  // The travel's target tile, shown as a crusade marker; x -1: none.
  std::int32_t target_x = -1;
  std::int32_t target_y = -1;
  std::string target_map;
  // The map of the player's marked position.
  std::string marked_map;

 private:
  TravelManager() = default;
  float fade_ = 0.0f;
};
