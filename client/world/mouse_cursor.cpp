/*
 * Holds the cursor frame code and the selection in two function-local statics, so the whole
 * program shares one cursor state. The setters overwrite it and the getters read the latest
 * values, with no locking between them.
 */
#include "client/world/mouse_cursor.h"

namespace mouse_cursor {
namespace {

std::uint8_t& event_code() {
  static std::uint8_t code = 0;
  return code;
}

struct Selection {
  int kind = 0;
  int id = 0;
  int dx = 0;
  int dy = 0;
  int press_x = 0;
  int press_y = 0;
  int press_state = 0;
};

Selection& selection() {
  static Selection state;
  return state;
}

}  // namespace

std::uint8_t event() { return event_code(); }

void set_event(std::uint8_t code) { event_code() = code; }

}  // namespace mouse_cursor

namespace mouse_cursor {

void select(int kind, int id, int dx, int dy) {
  Selection& s = selection();
  s.kind = kind;
  s.id = id;
  s.dx = dx;
  s.dy = dy;
}
int selected_type() { return selection().kind; }
int selected_id() { return selection().id; }
int grab_dx() { return selection().dx; }
int grab_dy() { return selection().dy; }
// Only the kind, id and grab offset return to 0; the press point and press state stay until their
// own setters are called.
void clear_selection() { select(0, 0, 0, 0); }
void set_press_point(int x, int y) {
  selection().press_x = x;
  selection().press_y = y;
}
int press_x() { return selection().press_x; }
int press_y() { return selection().press_y; }

int press_state() { return selection().press_state; }
void set_press_state(int state) { selection().press_state = state; }

}  // namespace mouse_cursor
