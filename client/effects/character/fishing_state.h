// The player's fishing as the fishing display shows it: whether a line is out
// (and whether one was since the last look), and the bite chance.
#pragma once

#include <functional>

namespace fishing {

// Setting the flag also latches the was-active flag.
void set_active(bool active);
bool is_active();
bool was_active();
void clear_was_active();

// Percent, 1..99.
int bite_chance();
void set_bite_chance(int percent);

// Whether the display takes a cast at the tile. Until the display lands every
// spot is taken; a display installs its own check.
bool accepts_target(int x, int y);
void set_target_check(std::function<bool(int, int)> check);

void reset();

}  // namespace fishing
