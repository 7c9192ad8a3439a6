/*
 * Turns the mouse position and the picking results into the cursor frame to draw, and stores the
 * click, press and drag values between calls. A frame starts with begin_frame, which maps the
 * mouse back through the zoom and clears the hover results. Picking and offer_ground_item then
 * work from that position, and update_shape comes last because it reads what picking found. Press,
 * click and held-object values outlive the frame until a setter or reset changes them.
 */
#include "client/world/commands/mouse_cursor.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/world/commands/object_picking.h"

namespace mouse_cursor {
namespace {

// Item aiming steps and the own-feet blink both change after this long.
constexpr std::int64_t kAnimationStepMs = 200;
constexpr std::uint32_t kDoubleClickMs = 300;
constexpr int kDoubleClickPixels = 5;

struct CursorState {
  std::int32_t cursor_x = 0;
  std::int32_t cursor_y = 0;
  std::uint8_t over_self = 0;
  std::uint8_t over_ground_item = 0;
  std::uint8_t held_type = 0;
  std::uint16_t held_id = 0;
  std::int16_t grab_dx = 0;
  std::int16_t grab_dy = 0;
  std::uint8_t press_state = 0;
  std::int16_t press_x = 0;
  std::int16_t press_y = 0;
  std::uint32_t last_click_time = 0;
  std::int16_t last_click_x = 0;
  std::int16_t last_click_y = 0;
  std::uint8_t spell_aim = 0;
  std::uint16_t local_player_id = 0;
  std::int32_t shape = 0;
  std::int64_t aim_step_time = 0;
  std::int32_t aim_step = 0;
  std::int64_t blink_time = 0;
  std::uint8_t blink_phase = 0;
};

// Built on the first call, so static initialisers elsewhere can use it whatever order they run in.
CursorState& cursor() {
  static CursorState state;
  return state;
}

std::function<std::int64_t()>& clock_source() {
  static std::function<std::int64_t()> source;
  return source;
}

std::function<bool()>& ctrl_source() {
  static std::function<bool()> source;
  return source;
}

std::int64_t now_ms() {
  if (clock_source()) return clock_source()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool ctrl_down() {
  if (ctrl_source()) return ctrl_source()();
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->is_ctrl_down();
}

// Inverse of scaling about the centre: with centre 400 and scale 0.5, a mouse at 300 maps to (300
// - 400) / 0.5 + 400 = 200. Floor keeps rounding in one direction below zero too, where a plain
// cast would round towards zero.
int unzoom(int c, float centre, float scale) {
  return static_cast<int>(std::floor((static_cast<float>(c) - centre) / scale + centre));
}

bool is_enemy_relation(int relation) { return relation == 254 || relation == 255; }

// The variable exists for the side effect of its initialiser, which registers reset.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset(); });

}  // namespace

void begin_frame(int mouse_x, int mouse_y, const ZoomView& zoom) {
  CursorState& s = cursor();
  // The lower bound keeps unzoom from dividing by zero; from 0.999 up the view counts as unscaled.
  if (zoom.active && zoom.scale < 0.999f && zoom.scale > 0.0f) {
    mouse_x = unzoom(mouse_x, zoom.centre_x, zoom.scale);
    mouse_y = unzoom(mouse_y, zoom.centre_y, zoom.scale);
  }
  s.cursor_x = mouse_x;
  s.cursor_y = mouse_y;
  detail::reset_hover();
  s.over_self = 0;
  s.over_ground_item = 0;
  s.shape = 0;
}

// The two aiming ranges return early and hide the hover shapes. An armed action outside both, such
// as -1 or 60, falls through to them.
void update_shape(int relation, int pointing_action, bool ready, bool armed, bool over_teleport) {
  CursorState& s = cursor();
  const bool hovered = has_hover_target();
  if (!armed) {
    s.spell_aim = 0;
  } else if (pointing_action >= 100 && pointing_action <= 199) {
    if (!ready) {
      s.shape = 8;
    } else {
      s.shape = hovered && is_enemy_relation(relation) ? 5 : 4;
    }
    return;
  } else if (pointing_action >= 0 && pointing_action <= 49) {
    // Frame 10 appears twice so the cycle runs up and back down without a jump from 11 to 9.
    static constexpr int kAimFrames[4] = {9, 10, 11, 10};
    const std::int64_t now = now_ms();
    // At most one step per call, timed from now, so a long pause doesn't make the animation race
    // to catch up.
    if (now - s.aim_step_time > kAnimationStepMs) {
      s.aim_step = (s.aim_step + 1) % 4;
      s.aim_step_time = now;
    }
    s.shape = kAimFrames[s.aim_step];
    return;
  }

  if (hovered) {
    // This byte outranks both relation and Ctrl: with it set, a target of relation 255 still gets
    // frame 6.
    if (hover_appearance()[14] != 0) {
      s.shape = 6;
    } else if (is_enemy_relation(relation)) {
      s.shape = 3;
    } else {
      s.shape = ctrl_down() ? 3 : 6;
    }
  } else if (s.over_self != 0) {
    const std::int64_t now = now_ms();
    if (now - s.blink_time > kAnimationStepMs) {
      s.blink_phase = s.blink_phase != 0 ? 0 : 1;
      s.blink_time = now;
    }
    s.shape = s.blink_phase != 0 ? 1 : 2;
  } else {
    s.shape = over_teleport ? 13 : 0;
  }
}

int shape() { return cursor().shape; }
void set_event(int frame) { cursor().shape = frame; }

int cursor_x() { return cursor().cursor_x; }
int cursor_y() { return cursor().cursor_y; }
bool over_self() { return cursor().over_self != 0; }
void set_over_self(bool on) { cursor().over_self = on ? 1 : 0; }

// Only ever sets the flag, so one near item among many is enough and the order of offers doesn't
// matter. An offset of (13, 0) gives 169 and counts; (13, 1) gives 170 and doesn't.
void offer_ground_item(int x, int y, int hud_line) {
  CursorState& s = cursor();
  const int dx = s.cursor_x - x;
  const int dy = s.cursor_y - y;
  if (s.cursor_y <= hud_line && dx * dx + dy * dy < 170) s.over_ground_item = 1;
}
bool over_ground_item() { return cursor().over_ground_item != 0; }

void select(int type, int id, int dx, int dy) {
  CursorState& s = cursor();
  s.held_type = static_cast<std::uint8_t>(type);
  s.held_id = static_cast<std::uint16_t>(id);
  s.grab_dx = static_cast<std::int16_t>(dx);
  s.grab_dy = static_cast<std::int16_t>(dy);
}
void clear_selection() { select(0, 0, 0, 0); }
int selected_type() { return cursor().held_type; }
int selected_id() { return cursor().held_id; }
int grab_dx() { return cursor().grab_dx; }
int grab_dy() { return cursor().grab_dy; }

int press_state() { return cursor().press_state; }
void set_press_state(int value) { cursor().press_state = static_cast<std::uint8_t>(value); }
void set_press_position(int x, int y) {
  cursor().press_x = static_cast<std::int16_t>(x);
  cursor().press_y = static_cast<std::int16_t>(y);
}
int press_x() { return cursor().press_x; }
int press_y() { return cursor().press_y; }

void set_last_click(int x, int y, std::uint32_t time) {
  CursorState& s = cursor();
  s.last_click_x = static_cast<std::int16_t>(x);
  s.last_click_y = static_cast<std::int16_t>(y);
  s.last_click_time = time;
}
std::uint32_t last_click_time() { return cursor().last_click_time; }
int last_click_x() { return cursor().last_click_x; }
int last_click_y() { return cursor().last_click_y; }
// The position may stay, since is_double_click tests the time first.
void forget_last_click() { cursor().last_click_time = 0; }

// Doesn't store the new click; that is left to the caller. After a click at (100, 100) at time
// 1000, one at (104, 97) at 1299 completes the pair, but at 1300 it is too late.
bool is_double_click(int x, int y, std::uint32_t time) {
  const CursorState& s = cursor();
  if (s.last_click_time == 0) return false;
  // Unsigned difference, so a clock that wrapped still measures correctly.
  if (time - s.last_click_time >= kDoubleClickMs) return false;
  return std::abs(x - s.last_click_x) < kDoubleClickPixels &&
         std::abs(y - s.last_click_y) < kDoubleClickPixels;
}

void set_spell_aim(bool on) { cursor().spell_aim = on ? 1 : 0; }
bool spell_aim() { return cursor().spell_aim != 0; }
void set_local_player_id(int id) { cursor().local_player_id = static_cast<std::uint16_t>(id); }
int local_player_id() { return cursor().local_player_id; }

void set_clock(std::function<std::int64_t()> now) { clock_source() = std::move(now); }
void set_ctrl_query(std::function<bool()> ctrl) { ctrl_source() = std::move(ctrl); }

// The clock and Ctrl functions live in their own statics and survive this.
void reset() {
  cursor() = CursorState{};
  detail::reset_hover();
}

namespace detail {
// Skips the unzoom and the clearing in begin_frame, so the point can move mid-frame without losing
// the hover results.
void set_cursor(int x, int y) {
  cursor().cursor_x = x;
  cursor().cursor_y = y;
}
}  // namespace detail

}  // namespace mouse_cursor
