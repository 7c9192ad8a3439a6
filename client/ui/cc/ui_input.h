// One frame's mouse and key state as the control kit sees it, so a panel can
// find press and release edges against the previous frame's copy.
#pragma once

#include <array>
#include <cstdint>

namespace cc {

struct UiInput {
  // Off-screen when nothing reports a position (suppressed input).
  int mouse_x = -1;
  int mouse_y = -1;
  std::array<bool, 3> buttons{};
  bool suppressed = false;
};

// The back-end's state now; suppressed input reads as no buttons, off-screen.
UiInput snapshot_ui_input();

}  // namespace cc
