// The mouse cursor's state as the game screen's per-frame mouse update leaves
// it: the cursor frame that the frame's cursor drawing shows in the world.
#pragma once

#include <cstdint>

namespace mouse_cursor {

// The cursor frame code of this frame; 0 (the plain arrow) until set.
std::uint8_t event();
void set_event(std::uint8_t code);

}  // namespace mouse_cursor
