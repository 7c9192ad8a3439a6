// The missing-sprite report: the first five missing draws of a run, then every
// thousandth, so a missing sheet shows without flooding the console.
#include "client/assets/null_sprite.h"

#include <atomic>
#include <cstdio>

namespace qm::shared::sprite {
namespace {
std::atomic<int> g_missing_draws{0};
}  // namespace

NullSprite& NullSprite::instance() {
  static NullSprite sprite;
  return sprite;
}

int NullSprite::missing_draw_count() { return g_missing_draws.load(std::memory_order_relaxed); }

void NullSprite::reset_missing_draw_count() { g_missing_draws.store(0, std::memory_order_relaxed); }

void NullSprite::draw(int, int, int, const SpriteDrawParams*) {
  const int call = g_missing_draws.fetch_add(1, std::memory_order_relaxed) + 1;
  if (call <= 5 || call % 1000 == 0) {
    std::printf("[NullSprite::draw] call #%d (sprite missing!)\n", call);
  }
}

}  // namespace qm::shared::sprite
