#include "client/ui/cc/control.h"

namespace cc {

void control::set_size(int width, int height) { set_rect(0, 0, width, height); }

void control::set_rect(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
}

void control::draw() {
  if (!enabled_) return;
  if (on_draw_) on_draw_(*this);
  for (const auto& child : children_) {
    if (child) child->draw();
  }
}

void control::append_child(std::unique_ptr<control> child) {
  if (child) children_.push_back(std::move(child));
}

}  // namespace cc
