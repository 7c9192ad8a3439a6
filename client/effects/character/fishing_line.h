// The rod a character holds while it does not fish: drawn after its frame in
// the layer pass, unless a cast or the angler's pose draws the rod instead.
#pragma once

#include <cstdint>
#include <functional>

class CGame;

// The body frame's box; top -1 when the frame drew nothing.
struct FishingLineBody {
  int left = 0;
  int top = -1;
  int right = 0;
  int bottom = 0;
};

namespace fishing {

void draw_rod_in_hand(CGame& game, std::uint16_t object_id, int weapon_item_id, int direction,
                      const FishingLineBody& body);

using RodInHandFn = std::function<void(std::uint16_t, int, int, const FishingLineBody&)>;
// Tests watch the layer pass's calls through this; null draws the rod.
void set_rod_in_hand_observer(RodInHandFn fn);

}  // namespace fishing
