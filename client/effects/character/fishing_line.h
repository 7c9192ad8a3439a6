// The line of a fishing player's rod. Until the fishing looks exist here it
// draws nothing.
#pragma once

#include <cstdint>
#include <functional>

struct FishingLineBody {
  int left = 0;
  int top = -1;
  int right = 0;
  int bottom = 0;
};

void fishing_effect_draw(std::uint16_t object_id, int right_hand_item_id, int frame,
                         const FishingLineBody& body);

using FishingLineFn = std::function<void(std::uint16_t, int, int, const FishingLineBody&)>;
// Tests stand a line drawing in; null restores the default.
void set_fishing_line_source(FishingLineFn fn);
