// The one process-wide record of what the mouse does in the game screen: where
// it points this frame, what it holds and drags, the press phase, the last
// click for double clicks, and which frame of the cursor sprite to draw.
#pragma once

#include <cstdint>
#include <functional>

namespace mouse_cursor {

// The renderer's scoped zoom as begin_frame needs it: the mouse is mapped
// back through it when it is on and shrinks the view.
struct ZoomView {
  bool active = false;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float scale = 1.0f;
};

// Per frame, called by the world pass before it offers objects to picking.
void begin_frame(int mouse_x, int mouse_y, const ZoomView& zoom = {});
// After picking: r is the hovered target's relation byte (0 without one),
// pointing_action the game screen's pending targeting command (-1 none),
// ready whether a new command may be issued, armed the game screen's
// pointing mode, over_teleport whether the tile under the mouse teleports.
void update_shape(int relation, int pointing_action, bool ready, bool armed, bool over_teleport);

// The cursor sprite frame of this frame.
int shape();
// The name other chapters use for shape; set_event lets screens that draw
// their own cursor choose the frame.
inline int event() { return shape(); }
void set_event(int frame);

// The mouse of this frame, projected while a picking call runs.
int cursor_x();
int cursor_y();
bool over_self();
void set_over_self(bool on);
// A dropped item drawn at (x, y): the mouse is over it when above the HUD
// line and its squared distance to the point is below 170. Cleared by begin_frame.
void offer_ground_item(int x, int y, int hud_line);
bool over_ground_item();

// The held object: type 0 nothing, 1 a window, 2 an item, 3 a spell, 4 a
// hotbar slot; the id and the offset from the object's origin to the mouse.
void select(int type, int id, int dx, int dy);
void clear_selection();
int selected_type();
int selected_id();
int grab_dx();
int grab_dy();

// The press states: none, down outside the windows, down on a window or
// taken by a click action, dragging.
inline constexpr int kPressIdle = 0;
inline constexpr int kPressOnMap = 1;
inline constexpr int kPressTaken = 2;
inline constexpr int kPressDragging = 3;
int press_state();
void set_press_state(int value);
void set_press_position(int x, int y);
inline void set_press_point(int x, int y) { set_press_position(x, y); }
int press_x();
int press_y();

// The last click; a time of 0 means there was none.
void set_last_click(int x, int y, std::uint32_t time);
std::uint32_t last_click_time();
int last_click_x();
int last_click_y();
void forget_last_click();
// A click at (x, y, time) completes a double click with the last one: less
// than 300 ms later and less than 5 pixels away on both axes.
bool is_double_click(int x, int y, std::uint32_t time);

void set_spell_aim(bool on);
bool spell_aim();
void set_local_player_id(int id);
int local_player_id();

// Seams: the steady millisecond clock of the cursor animations and the Ctrl
// key (the input back-end's by default). Empty functions restore them.
void set_clock(std::function<std::int64_t()> now_ms);
void set_ctrl_query(std::function<bool()> ctrl_down);

// Every field back to 0, the hover state included (tests, a fresh screen).
void reset();

// Used by the picking functions.
namespace detail {
void set_cursor(int x, int y);
}

}  // namespace mouse_cursor
