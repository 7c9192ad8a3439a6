#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/cc/ui_input.h"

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
  s.mouse_x = input->get_mouse_x();
  s.mouse_y = input->get_mouse_y();
  s.left_button = input->is_mouse_down(0);
  s.tab = input->is_key_down(kTab);
  s.shift = input->is_shift_down();
  s.enter = input->is_key_down(kEnter);
  s.escape = input->is_key_down(kEscape);
  s.up = input->is_key_down(kUp);
  s.down = input->is_key_down(kDown);
  s.left = input->is_key_down(kLeft);
  s.right = input->is_key_down(kRight);
  s.space = input->is_key_down(kSpace);
  s.ctrl = input->is_ctrl_down();
  s.home = input->is_key_down(kHome);
  s.end = input->is_key_down(kEnd);
  s.del = input->is_key_down(kDelete);
  s.backspace = input->is_key_down(kBackspace);
  s.key_a = input->is_key_down('A');
  s.key_c = input->is_key_down('C');
  s.key_x = input->is_key_down('X');
  s.key_v = input->is_key_down('V');
  for (std::uint32_t c : chars) s.push_typed(c);
  return s;
}

}  // namespace cc
