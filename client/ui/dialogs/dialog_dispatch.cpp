// Where the mouse goes: the window under it, front to back.
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/world/commands/mouse_cursor.h"

namespace {

constexpr std::uint32_t kRightClickSwallowMs = 300;
// Sell-or-repair closes on a right click only in its first pages; the
// exchange never while it is in its running mode.
constexpr int kSellOrRepairKeepFromMode = 3;
constexpr int kExchangeKeepMode = 1;
constexpr int kHeldWindow = 1;

struct MousePoint {
  std::int16_t x;
  std::int16_t y;
};

MousePoint mouse_point() {
  return {static_cast<std::int16_t>(scaled_mouse_x()), static_cast<std::int16_t>(scaled_mouse_y())};
}

}  // namespace

// True means that a window was hit, not that it used the click: the result of on_click is dropped.
bool DialogManager::dispatch_click() {
  const MousePoint m = mouse_point();
  IDialogBox* dialog = window_under(m.x, m.y);
  if (dialog == nullptr) return false;
  dialog->on_click();
  return true;
}

// Unlike a single click, a double click the window does not handle returns false, just as if no
// window were there.
bool DialogManager::dispatch_double_click() {
  const MousePoint m = mouse_point();
  IDialogBox* dialog = window_under(m.x, m.y);
  return dialog != nullptr && dialog->on_double_click();
}

// Returns 0 with no window under the mouse, -1 when the window captures the press, and 1 for any
// other press on a window.
int DialogManager::dispatch_press() {
  const MousePoint m = mouse_point();
  IDialogBox* dialog = window_under(m.x, m.y);
  if (dialog == nullptr) return 0;
  bring_to_front(dialog->id);
  mouse_cursor::set_press_point(m.x, m.y);
  // The grab point inside the window: a press at x 150 on a window at x 100 gives dx 50.
  const int dx = m.x - dialog->x;
  const int dy = m.y - dialog->y;
  const int result = dialog->on_press();
  if (result == -1) {
    dialog->press_captured = true;
    return -1;
  }
  if (result == 0 && dialog->can_drag()) mouse_cursor::select(kHeldWindow, dialog->id, dx, dy);
  return 1;
}

bool DialogManager::dispatch_right_click(std::uint32_t now_ms) {
  // A right click within 300 ms of the last one a window took counts as handled but does nothing.
  // It leaves the time stamp alone, so repeated clicks do not prolong the wait. The unsigned
  // subtraction stays correct when the millisecond counter wraps.
  if (now_ms - last_right_click_ms < kRightClickSwallowMs) return true;
  const MousePoint m = mouse_point();
  IDialogBox* dialog = window_under(m.x, m.y);
  if (dialog == nullptr) return false;
  if (!dialog->on_right_click()) {
    bool close = dialog->close_on_right_click;
    if (dialog->id == dialog_id::kSellOrRepair) {
      // Replaces the window's own close_on_right_click flag: modes 0 to 2 close, 3 and up stay
      // open.
      close = mode_of(*dialog) < kSellOrRepairKeepFromMode;
    } else if (dialog->id == dialog_id::kExchange && mode_of(*dialog) == kExchangeKeepMode) {
      close = false;
    }
    if (close) disable_dialog(dialog->id);
  }
  last_right_click_ms = now_ms;
  return true;
}

bool DialogManager::dispatch_item_drop() {
  const MousePoint m = mouse_point();
  IDialogBox* dialog = window_under(m.x, m.y);
  if (dialog == nullptr) return false;
  const int id = dialog->id;
  // The window is already open, so this skips the screen clamping; it runs on_enable with zeros
  // and raises the window before the drop is delivered.
  enable_dialog(id, 0, 0, 0, nullptr);
  dialog->on_item_drop();
  return true;
}
