// The control kit's frame record from the input back-end: keys, mouse and
// typed text only through it, the mouse in the scaled window's space.
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/cc/ui_input.h"
#include "client/ui/dialogs/window_scale.h"

namespace cc {
namespace {

constexpr int kTab = 9;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kDelete = 46;
constexpr int kShift = 16;
constexpr int kCtrl = 17;
constexpr int kLeftShift = 160;
constexpr int kRightShift = 161;
constexpr int kLeftCtrl = 162;
constexpr int kRightCtrl = 163;

}  // namespace

input_snapshot snapshot_ui_input() {
  input_snapshot s;
  s.mouse_x = s.mouse_y = input_snapshot::kHiddenMouse;
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr) {
    s.suppressed = true;
    return s;
  }
  // Characters typed while input is hidden are dropped, not held back for
  // the first visible frame.
  const auto chars = input->take_chars();
  s.suppressed = input->is_suppressed() || !input->is_active();
  if (s.suppressed) return s;
  // A quick tap reads as down now and up next frame: one edge. A modifier
  // tapped with its key (a chord sent back to back) still holds for it.
  const auto key = [input](int code) { return input->is_key_down_this_frame(code); };
  const auto modifier = [&key](int generic, int left, int right) {
    return key(generic) || key(left) || key(right);
  };
  s.mouse_x = input->get_mouse_x();
  s.mouse_y = input->get_mouse_y();
  if (const WindowScaleState& scale = window_scale_state(); scale.active) {
    s.mouse_x = scale_mouse_coordinate(s.mouse_x, scale.pivot_x, scale.scale);
    s.mouse_y = scale_mouse_coordinate(s.mouse_y, scale.pivot_y, scale.scale);
  }
  s.left_button = input->is_mouse_down_this_frame(0);
  s.tab = key(kTab);
  s.shift = modifier(kShift, kLeftShift, kRightShift);
  s.enter = key(kEnter);
  s.escape = key(kEscape);
  s.up = key(kUp);
  s.down = key(kDown);
  s.left = key(kLeft);
  s.right = key(kRight);
  s.space = key(kSpace);
  // Ctrl let go before this frame was read still holds for the letter it
  // went down with.
  const auto chord = [&key, input](int code) { return key(code) && input->was_ctrl_down_at_press(code); };
  s.ctrl = modifier(kCtrl, kLeftCtrl, kRightCtrl) || chord('A') || chord('C') || chord('X') ||
           chord('V');
  s.home = key(kHome);
  s.end = key(kEnd);
  s.del = key(kDelete);
  s.backspace = key(kBackspace);
  s.key_a = key('A');
  s.key_c = key('C');
  s.key_x = key('X');
  s.key_v = key('V');
  for (std::uint32_t c : chars) s.push_typed(c);
  return s;
}

}  // namespace cc
