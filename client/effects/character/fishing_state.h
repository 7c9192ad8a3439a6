// The local player's fishing as the display sees it: whether a fish is on the
// hook (and whether one was since the last look), the catch chance, and where
// the bobber was last drawn, which a pulling click must hit.
#pragma once

#include <cstdint>

namespace fishing {

// On also shows the chance as 1 % until the next chance arrives, and latches
// the was-active flag.
void set_active(bool active);
bool is_active();
bool was_active();
void clear_was_active();

// Percent, 1..99.
int catch_chance();
void set_catch_chance(int percent);

// Pixels of the world's draw target and the clock time of the last frame
// that drew the local player's bobber.
struct anchor {
  bool set = false;
  int x = 0;
  int y = 0;
  std::uint32_t time_ms = 0;
};
const anchor& bobber_anchor();
void set_bobber_anchor(int x, int y, std::uint32_t now_ms);

// Whether a click at the pointer position pulls the fish: a 25 x 25 box 4 px
// above the bobber, only while a fish is on the hook and the bobber was drawn
// within the last 250 ms.
bool hit_bobber(int x, int y);
bool hit_bobber_at(int x, int y, std::uint32_t now_ms);

void reset();

}  // namespace fishing
