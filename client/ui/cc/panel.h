// The root of a screen's controls: it owns them, keeps the focus list, turns
// each frame's snapshot into edges against the previous one, runs keyboard
// navigation with repeat, Enter/Space activation, click dispatch, tooltips,
// toggle stepping and the focused text box's editing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/cc/control.h"
#include "client/ui/cc/ui_input.h"

namespace cc {

class text_input;

class panel : public control {
 public:
  using ClipboardRead = std::function<std::string()>;
  using ClipboardWrite = std::function<void(const std::string&)>;

  panel() = default;
  ~panel() override { destroy_children(); }

  void set_focus_follows_mouse(bool on) { focus_follows_mouse_ = on; }
  bool focus_follows_mouse() const { return focus_follows_mouse_; }
  void set_enter_advances(bool on) { enter_advances_ = on; }
  void set_submit_id(int id) { submit_id_ = id; }
  void set_arrow_navigation(bool on) { arrow_navigation_ = on; }
  void set_clipboard(ClipboardRead read, ClipboardWrite write);
  void set_tooltip_delay(std::uint32_t ms) { tooltip_delay_ = ms; }

  control* find_control(int id) { return find(id); }
  // Unknown or unfocusable ids are skipped; an empty list collects every
  // enabled, visible, focusable control of the tree in tree order.
  void set_focus_order(const std::vector<int>& ids);
  // Focuses the first entry with this id (blur and focus run again when it
  // already has it); ids not in the list change nothing.
  void set_focus(int id);
  int focused_id() const;
  control* focused() const;

  // The frame's step; see the file comment.
  using control::update;
  void update(const input_snapshot& now, std::uint32_t now_ms);

  // Enter went down in the last update and nothing took it.
  bool enter_pressed() const { return enter_unclaimed_; }
  bool escape_pressed() const { return escape_; }
  // The tooltip to show this frame, null for none.
  const char* current_tooltip() const { return current_tooltip_; }

  // Takes `snapshot` as the previous frame's input, so the next update sees
  // no edge.
  void reset_input(const input_snapshot& snapshot) { before_ = snapshot; }
  // Drops focus, children and every input and repeat state.
  void clear();
  // Drops the clipboard functions, focus list and draw functions, then the
  // children.
  void destroy_children();

  std::uint32_t clock_ms() const { return clock_ms_; }

 private:
  void focus_index(int index);
  void move_focus(int delta);
  void collect_focusable(control& c);
  void navigate(const input_snapshot& now, std::uint32_t now_ms);
  void edit_text(text_input& box, const input_snapshot& now, std::uint32_t now_ms);
  void dispatch_clicks(control& c);
  void handle_enter(const input_snapshot& now);
  void step_toggles(const input_snapshot& now, std::uint32_t now_ms);
  void update_tooltip(std::uint32_t now_ms);
  void activate_submit();

  std::vector<control*> focus_list_;
  int focus_index_ = -1;
  std::uint32_t next_nav_ms_ = 0;
  int nav_direction_ = 0;
  bool arrow_navigation_ = false;
  input_snapshot before_;
  ClipboardRead clipboard_read_;
  ClipboardWrite clipboard_write_;
  std::uint32_t tooltip_delay_ = 500;
  std::uint32_t hover_start_ = 0;
  int hover_id_ = -1;
  const char* current_tooltip_ = nullptr;
  std::int32_t repeat_delay_ = 400;
  std::int32_t repeat_interval_ = 80;
  int step_direction_ = 0;
  std::uint32_t next_step_ms_ = 0;
  int edit_key_ = 0;
  std::uint32_t next_edit_ms_ = 0;
  bool focus_follows_mouse_ = false;
  bool enter_advances_ = false;
  int submit_id_ = -1;
  bool enter_unclaimed_ = false;
  bool escape_ = false;
  bool released_ = false;
  std::uint32_t clock_ms_ = 0;
};

}  // namespace cc
