/*
 * Runs one frame of a screen's input by comparing the new snapshot with the stored previous one.
 * Hover and press flags are refreshed first, then focus moves, and only then do text editing,
 * clicks, Enter, Space and toggle steps act on the control that has focus at that point. The
 * snapshot is stored last, because each step needs the old one to find its edges. The focus list
 * holds plain pointers into the owned tree, so it must be emptied before children are destroyed.
 * Held keys repeat through separate timers for navigation, editing and toggles, which share one
 * delay and interval.
 */
#include "client/ui/cc/panel.h"

#include "client/ui/cc/button.h"
#include "client/ui/cc/text_input.h"
#include "client/ui/cc/toggle_button.h"

namespace cc {
namespace {

enum EditKey { kNoEdit = 0, kBackspace = 1, kDelete = 2, kLeft = 3, kRight = 4 };

bool usable(const control& c) { return c.is_visible() && c.is_enabled(); }

// Visits a parent before its children. `fn` must not add or remove children of a control being
// walked, as that would invalidate the loop's iterators.
template <typename Fn>
void walk(control& c, Fn&& fn) {
  fn(c);
  for (const auto& child : c.children()) {
    if (child) walk(*child, fn);
  }
}

}  // namespace

void panel::set_clipboard(ClipboardRead read, ClipboardWrite write) {
  clipboard_read_ = std::move(read);
  clipboard_write_ = std::move(write);
}

control* panel::focused() const {
  // An index of -1, or one outside the list, means nothing has focus.
  if (focus_index_ < 0 || focus_index_ >= static_cast<int>(focus_list_.size())) return nullptr;
  return focus_list_[static_cast<std::size_t>(focus_index_)];
}

int panel::focused_id() const {
  const control* c = focused();
  return c == nullptr ? -1 : c->id();
}

// Blurs the old control before focusing the new one, each flag being set before its callback runs.
// An index outside the list leaves nothing focused.
void panel::focus_index(int index) {
  if (control* old = focused()) {
    old->focused_ = false;
    old->on_blur();
  }
  focus_index_ = index;
  if (control* now = focused()) {
    now->focused_ = true;
    now->on_focus();
  }
}

void panel::move_focus(int delta) {
  const int count = static_cast<int>(focus_list_.size());
  if (count == 0) return;
  if (focused() != nullptr) {
    // The remainder of a negative number is negative, so count is added back: from index 0 of 3, a
    // step of -1 gives 2.
    focus_index(((focus_index_ + delta) % count + count) % count);
  } else {
    // With no focus yet, forward starts at the first entry and backward at the last.
    focus_index(delta > 0 ? 0 : count - 1);
  }
}

void panel::collect_focusable(control& c) {
  if (c.can_focus() && usable(c)) focus_list_.push_back(&c);
  for (const auto& child : c.children()) {
    if (child) collect_focusable(*child);
  }
}

void panel::set_focus_order(const std::vector<int>& ids) {
  // Must run before the list is cleared, since focused() looks the control up in it. Nothing has
  // focus afterwards until it is set or moved.
  if (control* old = focused()) {
    old->focused_ = false;
    old->on_blur();
  }
  focus_list_.clear();
  focus_index_ = -1;
  if (ids.empty()) {
    collect_focusable(*this);
    return;
  }
  for (int id : ids) {
    control* c = find_control(id);
    // The given order is kept, and a hidden or disabled control may be listed; the mouse paths in
    // navigate test usability again each frame.
    if (c != nullptr && c->can_focus()) focus_list_.push_back(c);
  }
}

void panel::set_focus(int id) {
  for (std::size_t i = 0; i < focus_list_.size(); ++i) {
    if (focus_list_[i]->id() == id) {
      focus_index(static_cast<int>(i));
      return;
    }
  }
}

void panel::update(const input_snapshot& now, std::uint32_t now_ms) {
  clock_ms_ = now_ms;
  released_ = !now.left_button && before_.left_button;
  const bool enter_edge = now.enter && !before_.enter;
  const bool escape_edge = now.escape && !before_.escape;

  control::update(now, before_);
  navigate(now, now_ms);

  // Looked up after navigation, so characters typed in the frame that moves focus go to the newly
  // focused box.
  if (auto* box = dynamic_cast<text_input*>(focused())) {
    edit_text(*box, now, now_ms);
  } else {
    // Ends a key's repeat when focus leaves a text box, so it cannot resume in the next one.
    edit_key_ = kNoEdit;
  }

  if (released_) dispatch_clicks(*this);

  enter_unclaimed_ = false;
  if (enter_edge) handle_enter(now);
  if (now.space && !before_.space) {
    if (auto* b = dynamic_cast<button*>(focused())) b->activate();
  }
  step_toggles(now, now_ms);
  update_tooltip(now_ms);

  escape_ = escape_edge;
  before_ = now;
}

void panel::navigate(const input_snapshot& now, std::uint32_t now_ms) {
  if (focus_list_.empty()) return;
  const auto edge = [this, &now](bool input_snapshot::*key) { return now.*key && !(before_.*key); };
  int direction = 0;
  if (edge(&input_snapshot::tab)) {
    direction = now.shift ? -1 : 1;
  } else if (edge(&input_snapshot::up) || (arrow_navigation_ && edge(&input_snapshot::left))) {
    direction = -1;
  } else if (edge(&input_snapshot::down) || (arrow_navigation_ && edge(&input_snapshot::right))) {
    direction = 1;
  }
  if (direction != 0) {
    nav_direction_ = direction;
    // With a delay of 400 and an interval of 80, a key pressed at 1000 moves at once, then at 1400
    // and 1480 if frames fall there.
    next_nav_ms_ = now_ms + static_cast<std::uint32_t>(repeat_delay_);
    move_focus(direction);
  } else if (nav_direction_ != 0) {
    // Tab keeps the direction it started with, so letting go of Shift during a backward repeat
    // does not turn it round.
    const bool held = now.tab ||
                      (nav_direction_ < 0 && (now.up || (arrow_navigation_ && now.left))) ||
                      (nav_direction_ > 0 && (now.down || (arrow_navigation_ && now.right)));
    if (!held) {
      nav_direction_ = 0;
    } else if (now_ms >= next_nav_ms_) {
      // Timed from this frame rather than from the missed deadline, so a slow frame causes one
      // move, not a burst.
      next_nav_ms_ = now_ms + static_cast<std::uint32_t>(repeat_interval_);
      move_focus(nav_direction_);
    }
  }

  const bool pressed = now.left_button && !before_.left_button;
  if (pressed) {
    // The first usable entry under the pointer wins, in focus list order. A press outside them all
    // leaves focus where it is.
    for (std::size_t i = 0; i < focus_list_.size(); ++i) {
      control& c = *focus_list_[i];
      if (usable(c) && c.contains(now.mouse_x, now.mouse_y)) {
        if (static_cast<int>(i) != focus_index_) focus_index(static_cast<int>(i));
        break;
      }
    }
  } else if (focus_follows_mouse_) {
    for (std::size_t i = 0; i < focus_list_.size(); ++i) {
      control& c = *focus_list_[i];
      if (usable(c) && c.is_hovered()) {
        // Skipped when the entry already has focus; otherwise resting the mouse on it would run
        // blur and focus every frame.
        if (static_cast<int>(i) != focus_index_) focus_index(static_cast<int>(i));
        break;
      }
    }
  }
}

void panel::edit_text(text_input& box, const input_snapshot& now, std::uint32_t now_ms) {
  box.set_now(now_ms);
  // The second bound keeps the index inside the array whatever count the snapshot carries.
  for (int i = 0; i < now.typed_count && i < input_snapshot::kMaxTyped; ++i) {
    box.insert_char(now.typed[static_cast<std::size_t>(i)]);
  }

  // Each repeating key: an edge takes the repeat over, a held key repeats
  // after the delay, a released one ends its own repeat.
  const auto repeat = [&](int key, bool down, bool was_down, auto&& action) {
    if (down && !was_down) {
      // The editing keys share one repeat slot: pressing Left while Backspace is held stops
      // Backspace, which does not resume when Left is released.
      edit_key_ = key;
      next_edit_ms_ = now_ms + static_cast<std::uint32_t>(repeat_delay_);
      action();
    } else if (edit_key_ == key) {
      if (!down) {
        edit_key_ = kNoEdit;
      } else if (now_ms >= next_edit_ms_) {
        next_edit_ms_ = now_ms + static_cast<std::uint32_t>(repeat_interval_);
        action();
      }
    }
  };
  repeat(kBackspace, now.backspace, before_.backspace, [&box] { box.backspace(); });
  repeat(kDelete, now.del, before_.del, [&box] { box.delete_forward(); });
  if (!now.ctrl) {
    repeat(kLeft, now.left, before_.left, [&box, &now] { box.step_left(now.shift); });
    repeat(kRight, now.right, before_.right, [&box, &now] { box.step_right(now.shift); });
  } else if (edit_key_ == kLeft || edit_key_ == kRight) {
    // Without this, an arrow held while Ctrl is down would go on repeating once Ctrl is released.
    edit_key_ = kNoEdit;
  }

  if (now.home && !before_.home) box.caret_home(now.shift);
  if (now.end && !before_.end) box.caret_end(now.shift);
  if (!now.ctrl) return;
  if (now.key_a && !before_.key_a) box.select_all();
  if (now.key_c && !before_.key_c && clipboard_write_) {
    const std::string taken = box.selected_text();
    // An empty selection leaves the clipboard as it was.
    if (!taken.empty()) clipboard_write_(taken);
  }
  // Cut does nothing without a write function, so text is not deleted with nowhere to go.
  if (now.key_x && !before_.key_x && clipboard_write_) {
    // Copied before the deletion, which removes the selection it reads.
    const std::string taken = box.selected_text();
    box.delete_selection();
    if (!taken.empty()) clipboard_write_(taken);
  }
  if (now.key_v && !before_.key_v && clipboard_read_) {
    const std::string pasted = clipboard_read_();
    if (!pasted.empty()) box.insert_text(pasted);
  }
}

void panel::dispatch_clicks(control& root) {
  walk(root, [](control& c) {
    if (auto* b = dynamic_cast<button*>(&c); b != nullptr && b->clicked()) b->activate();
  });
}

void panel::activate_submit() {
  // A missing id and a control that is not a button both give null here and do nothing.
  if (auto* b = dynamic_cast<button*>(find_control(submit_id_))) b->activate();
}

void panel::handle_enter(const input_snapshot&) {
  control* f = focused();
  if (dynamic_cast<text_input*>(f) != nullptr) {
    if (enter_advances_) {
      // Advancing onto the submit button also activates it: with order 1, 2, 9 and submit id 9,
      // Enter in 1 moves to 2, and Enter in 2 moves to 9 and submits.
      move_focus(1);
      if (submit_id_ != -1 && focused_id() == submit_id_) activate_submit();
    } else if (submit_id_ != -1) {
      activate_submit();
    }
  } else if (auto* b = dynamic_cast<button*>(f)) {
    b->activate();
  } else {
    enter_unclaimed_ = true;
  }
}

void panel::step_toggles(const input_snapshot& now, std::uint32_t now_ms) {
  auto* focused_toggle = dynamic_cast<toggle_button*>(focused());
  const auto fire = [](toggle_button& t) {
    if (t.step_left_clicked()) t.step(-1);
    if (t.step_right_clicked()) t.step(1);
  };
  if (focused_toggle != nullptr) fire(*focused_toggle);
  walk(*this, [&](control& c) {
    auto* t = dynamic_cast<toggle_button*>(&c);
    // The focused toggle has already fired above; a second pass over it could count one click
    // twice.
    if (t != nullptr && t != focused_toggle) fire(*t);
  });
  if (focused_toggle == nullptr) {
    // Losing focus ends the repeat, so a held arrow does not carry over to another toggle.
    step_direction_ = 0;
    return;
  }
  if (now.left && !before_.left) {
    step_direction_ = -1;
    next_step_ms_ = now_ms + static_cast<std::uint32_t>(repeat_delay_);
    focused_toggle->step(-1);
  } else if (now.right && !before_.right) {
    step_direction_ = 1;
    next_step_ms_ = now_ms + static_cast<std::uint32_t>(repeat_delay_);
    focused_toggle->step(1);
  } else if (step_direction_ != 0) {
    // Only the arrow that started the repeat keeps it going.
    const bool down = step_direction_ < 0 ? now.left : now.right;
    if (!down) {
      step_direction_ = 0;
    } else if (now_ms >= next_step_ms_) {
      next_step_ms_ = now_ms + static_cast<std::uint32_t>(repeat_interval_);
      focused_toggle->step(step_direction_);
    }
  }
}

void panel::update_tooltip(std::uint32_t now_ms) {
  current_tooltip_ = nullptr;
  control* candidate = nullptr;
  walk(*this, [&candidate](control& c) {
    // Later matches replace earlier ones, so a hovered child's tooltip wins over its parent's.
    if (c.is_hovered() && c.tooltip != nullptr && c.is_visible()) candidate = &c;
  });
  if (candidate == nullptr) {
    hover_id_ = -1;
    hover_start_ = 0;
  } else if (candidate->id() != hover_id_) {
    hover_id_ = candidate->id();
    // Moving to a control with another id restarts the wait.
    hover_start_ = now_ms;
  } else if (now_ms - hover_start_ >= tooltip_delay_) {
    // The elapsed time is an unsigned difference, so it survives the clock wrapping: a start of
    // 4294967200 and a time of 300 give 396.
    current_tooltip_ = candidate->tooltip;
  }
}

void panel::clear() {
  // The blur callback needs a live control, so it runs before the children are destroyed. Settings
  // such as the submit id and clipboard functions are kept.
  if (control* old = focused()) {
    old->focused_ = false;
    old->on_blur();
  }
  focus_list_.clear();
  focus_index_ = -1;
  children_.clear();
  // With a blank previous frame, a key still held counts as newly pressed in the next update
  // unless reset_input is given the current snapshot first.
  before_ = input_snapshot{};
  nav_direction_ = 0;
  step_direction_ = 0;
  next_step_ms_ = 0;
  edit_key_ = kNoEdit;
  next_edit_ms_ = 0;
  hover_id_ = -1;
  hover_start_ = 0;
  current_tooltip_ = nullptr;
  enter_unclaimed_ = false;
  escape_ = false;
  released_ = false;
}

void panel::destroy_children() {
  // Callbacks may hold pointers into the children; they go first.
  clipboard_read_ = nullptr;
  clipboard_write_ = nullptr;
  focus_list_.clear();
  focus_index_ = -1;
  // Runs while the controls still exist, because it has to reach them to drop their draw
  // functions. Unlike clear(), this path calls no on_blur.
  release_draw_tree();
  children_.clear();
}

}  // namespace cc
