/*
 * Places controls in a tree, tracks the mouse over them and draws them. A position is worked out
 * on demand from anchor, offset or stacking and summed up through the parents, so moving a parent
 * moves its whole subtree. Updating and drawing go from parent to children, and a hidden or
 * disabled ancestor switches off what lies below it. A parent owns its children, which point back
 * to it.
 */
#include "client/ui/cc/control.h"

namespace cc {
namespace {

// One axis of the placement: stacking by the parent wins over the anchor.
int local_position(const control& c, bool horizontal) {
  const control* p = c.parent;
  const int stack_mode = horizontal ? 1 : 2;
  const int offset = horizontal ? c.offset_x : c.offset_y;
  if (p != nullptr && p->stack_children == stack_mode && !c.unstacked) {
    int pos = 0;
    // Adds gap and size of the stacked siblings before this one. After two of widths 50 and 30,
    // each with gap 5, the third starts at 55 + 35 = 90 plus its offset. Its own gap is not
    // counted, and hidden siblings still take up room.
    for (const auto& sibling : p->children()) {
      if (sibling.get() == &c) break;
      if (!sibling || sibling->unstacked) continue;
      pos += sibling->stack_gap + (horizontal ? sibling->width() : sibling->height());
    }
    return pos + offset;
  }
  const int anchor = horizontal ? c.h_anchor : c.v_anchor;
  const int own = horizontal ? c.x() : c.y();
  const int size = horizontal ? c.width() : c.height();
  const int parent_size = p == nullptr ? 0 : (horizontal ? p->width() : p->height());
  // With a parent size of 200, a size of 50 and an offset of 10, the cases give 10, 75 + 10 = 85
  // and 200 - 10 - 50 = 140. For anchor 3 the offset counts inward from the far edge.
  switch (anchor) {
    case 1: return offset;
    case 2: return (parent_size - size) / 2 + offset;
    case 3: return parent_size - offset - size;
    default: return own;
  }
}

}  // namespace

// Also moves the control's own position back to 0, 0.
void control::set_size(int width, int height) { set_rect(0, 0, width, height); }

void control::set_rect(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
}

int control::local_x() const { return local_position(*this, true); }
int control::local_y() const { return local_position(*this, false); }

rectangle control::screen_rect() const {
  rectangle r{0, 0, width_, height_};
  for (const control* c = this; c != nullptr; c = c->parent) {
    r.x += c->local_x();
    r.y += c->local_y();
  }
  return r;
}

bool control::is_enabled() const {
  for (const control* c = this; c != nullptr; c = c->parent) {
    if (!c->enabled_) return false;
  }
  return true;
}

bool control::is_visible() const {
  for (const control* c = this; c != nullptr; c = c->parent) {
    if (!c->visible_) return false;
  }
  return true;
}

bool control::contains(int px, int py) const {
  const rectangle r = screen_rect();
  // The right and bottom edges are outside, so a control at x 10 with width 20 covers 10 to 29 and
  // adjoining controls never share a pixel.
  return px >= r.x && py >= r.y && px < r.x + r.w && py < r.y + r.h;
}

void control::update(const input_snapshot& now, const input_snapshot& before) {
  if (!is_visible() || !is_enabled()) {
    hovered_ = pressed_ = held_ = false;
    return;
  }
  hovered_ = contains(now.mouse_x, now.mouse_y);
  // Needs the button to go down while over the control; dragging in with it already down does not
  // press. The hold then lasts until release, even if the pointer leaves.
  if (hovered_ && now.left_button && !before.left_button) {
    pressed_ = held_ = true;
  } else {
    pressed_ = false;
    if (!now.left_button) held_ = false;
  }
  for (const auto& child : children_) {
    if (child) child->update(now, before);
  }
}

void control::draw() const {
  if (!is_visible()) return;
  if (on_draw_) on_draw_(*this);
  for (const auto& child : children_) {
    if (child) child->draw();
  }
}

// Searches depth first, starting with this control, so with duplicate ids the first in that order
// wins.
control* control::find(int id) {
  if (id_ == id) return this;
  for (const auto& child : children_) {
    if (!child) continue;
    if (control* hit = child->find(id)) return hit;
  }
  return nullptr;
}

control* control::append_child(std::unique_ptr<control> child) {
  if (!child) return nullptr;
  child->parent = this;
  children_.push_back(std::move(child));
  // The returned pointer does not own the child; it stays with this control.
  return children_.back().get();
}

void control::release_draw_tree() {
  on_draw_ = nullptr;
  for (const auto& child : children_) {
    if (child) child->release_draw_tree();
  }
}

}  // namespace cc
