/*
 * Gives windows their shared behaviour: hit tests against their rectangle, and helpers that
 * forward to the manager or the game. Both pointers may be null; the helpers then do nothing or
 * return null or false, so a window also works without them.
 */
#include "client/ui/dialogs/dialog_box.h"

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"

IDialogBox::IDialogBox(int window_id, CGame* owner) : game(owner), id(window_id) {}

// By default a window accepts being opened and ignores the arguments.
bool IDialogBox::on_enable(int, std::int64_t, int, const char*) { return true; }

// Includes the right and bottom edges: with x 10 and w 20, px 30 still counts. is_mouse_in()
// excludes them.
bool IDialogBox::contains(int px, int py) const {
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

void IDialogBox::set_rect(std::int16_t left, std::int16_t top, std::int16_t width,
                          std::int16_t height) {
  x = left;
  y = top;
  w = width;
  h = height;
}

// dx and dy are offsets from the window's top left corner, so the tested area moves with the
// window.
bool IDialogBox::is_mouse_in(std::int32_t dx, std::int32_t dy, std::int32_t width,
                             std::int32_t height) const {
  const std::int32_t mx = scaled_mouse_x();
  const std::int32_t my = scaled_mouse_y();
  const std::int32_t left = x + dx;
  const std::int32_t top = y + dy;
  return mx >= left && mx < left + width && my >= top && my < top + height;
}

void IDialogBox::close() {
  // With a manager, closing goes through it by id. Without one, on_disable() decides: if it
  // returns false the window stays enabled.
  if (manager != nullptr) {
    manager->disable_dialog(id);
    return;
  }
  if (on_disable()) enabled = false;
}

void IDialogBox::enable_dialog(int other_id, int type, std::int64_t value1, int value2,
                               const char* text) {
  if (manager != nullptr) manager->enable_dialog(other_id, type, value1, value2, text);
}

void IDialogBox::disable_dialog(int other_id) {
  if (manager != nullptr) manager->disable_dialog(other_id);
}

// Null without a manager, so callers must check the result before using it.
IDialogBox* IDialogBox::get_dialog(int other_id) const {
  return manager != nullptr ? manager->get_dialog(other_id) : nullptr;
}

CPlayer* IDialogBox::player() const {
  return manager != nullptr ? manager->player_record : nullptr;
}

void IDialogBox::add_event_message(const char* text, char colour_code, bool allow_repeat) {
  if (game != nullptr) {
    // The cast keeps colour codes above 127 positive where char is signed.
    game->add_event_message(text, static_cast<std::uint8_t>(colour_code), allow_repeat);
  }
}

bool IDialogBox::send_message(const void* buffer, std::size_t length, bool) {
  // The session always adds the random key byte, which is what every window asks for.
  if (game == nullptr) return false;
  // Passes on the game's own result, so false can mean a missing game or a send that it reported
  // as failed.
  return game->send_message(static_cast<const std::uint8_t*>(buffer), length);
}

void IDialogBox::draw_ui_sprite(std::uint8_t sprite_slot, int px, int py, int frame,
                                bool no_colour_key, bool translucent) {
  if (game != nullptr) {
    game->draw_ui_sprite(sprite_slot, px, py, frame, no_colour_key, translucent ? 1 : 0);
  }
}
