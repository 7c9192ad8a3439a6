// Colour pulses of objects an effect lands on.
#pragma once

#include <cstdint>
#include <vector>

class CEffect;
class CGame;

class HitPulseFx {
 public:
  struct Pulse {
    std::uint16_t object_id = 0;
    std::uint32_t start_ms = 0;
    bool is_player = false;
  };
  static constexpr std::uint32_t kLifetimeMs = 1300;

  // A pulse for the object on the effect's destination tile, starting one
  // frame interval from now; nothing without map data or object.
  static void add(CGame* game, const CEffect& effect);
  // Live pulses; those older than kLifetimeMs at `now` are dropped first.
  static const std::vector<Pulse>& pulses(std::uint32_t now_ms);
  static void clear();
};
