#include "client/ui/cc/panel.h"

namespace cc {
namespace {

void release_tree(control& c) {
  c.set_on_draw(nullptr);
  for (const auto& child : c.children()) {
    if (child) release_tree(*child);
  }
}

}  // namespace

void panel::destroy_children() {
  // Callbacks may hold pointers into the children; they go first.
  for (const auto& child : children_) {
    if (child) release_tree(*child);
  }
  focused_control_ = nullptr;
  children_.clear();
}

void panel::update(const UiInput& snapshot, std::uint32_t now_ms) {
  clock_ms_ = now_ms;
  const bool pressed = snapshot.buttons[0] && !previous_.buttons[0];
  const bool released = !snapshot.buttons[0] && previous_.buttons[0];
  for (const auto& child : children_) {
    if (child) update_control(*child, snapshot, pressed, released);
  }
  previous_ = snapshot;
}

void panel::update_control(control& c, const UiInput& snapshot, bool pressed, bool released) {
  if (!c.enabled_) {
    c.hovered_ = c.held_ = c.focused_ = false;
    return;
  }
  c.hovered_ = c.contains(snapshot.mouse_x, snapshot.mouse_y);
  if (focus_follows_mouse_ && c.hovered_) focused_control_ = &c;
  c.focused_ = focused_control_ == &c;
  if (pressed && c.hovered_) {
    c.held_ = true;
  } else if (released && c.held_) {
    c.held_ = false;
    if (c.hovered_) c.on_clicked();
  } else if (!snapshot.buttons[0]) {
    c.held_ = false;
  }
  for (const auto& child : c.children_) {
    if (child) update_control(*child, snapshot, pressed, released);
  }
}

}  // namespace cc
