// One frame's mouse and key levels as the control kit sees it. Levels only:
// the panel finds edges against the previous frame's copy it keeps; the
// back-end's frame levels make a press released within the frame read as
// held for that frame.
#pragma once

#include <array>
#include <cstdint>

namespace cc {

struct input_snapshot {
  // Where suppressed input puts the mouse: outside every control.
  static constexpr int kHiddenMouse = -10000;
  static constexpr int kMaxTyped = 16;

  std::int32_t mouse_x = 0;
  std::int32_t mouse_y = 0;
  bool left_button = false;
  bool tab = false;
  bool shift = false;
  bool enter = false;
  bool escape = false;
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool space = false;
  bool ctrl = false;
  bool home = false;
  bool end = false;
  bool del = false;
  bool backspace = false;
  bool key_a = false;
  bool key_c = false;
  bool key_x = false;
  bool key_v = false;
  std::array<std::uint32_t, kMaxTyped> typed{};
  std::int32_t typed_count = 0;
  // The back-end reported suppressed input when this was taken; screens
  // re-prime their panel on it.
  bool suppressed = false;

  // Appends a typed code point; the 17th and later of a frame are dropped.
  void push_typed(std::uint32_t code_point) {
    if (typed_count >= 0 && typed_count < kMaxTyped) typed[static_cast<std::size_t>(typed_count++)] = code_point;
  }
};

using UiInput = input_snapshot;

// The back-end's state now, typed characters drained (the first 16 kept),
// the mouse mapped through the window-scale state while a scaled window
// draws. Suppressed input, an unfocused window or no back-end read as the
// mouse far off-screen, no button, no keys and no characters.
input_snapshot snapshot_ui_input();

}  // namespace cc
