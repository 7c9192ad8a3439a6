// The control kit's base: a rectangle placed by anchors or its parent's
// stacking, with children, an on-draw function and the hover, press, hold and
// focus states the root panel's update sets. The kit draws nothing itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/ui/cc/ui_input.h"

namespace cc {

struct rectangle {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  bool operator==(const rectangle&) const = default;
};

class control {
 public:
  using DrawCallback = std::function<void(const control&)>;

  control() = default;
  control(int id, rectangle r) : id_(id), x_(r.x), y_(r.y), width_(r.w), height_(r.h) {}
  control(int id, int x, int y, int width, int height) : control(id, rectangle{x, y, width, height}) {}
  virtual ~control() = default;
  control(const control&) = delete;
  control& operator=(const control&) = delete;

  virtual bool can_focus() const { return false; }
  virtual void on_focus() {}
  virtual void on_blur() {}
  // Hover and press of this control, then the children's updates; a hidden
  // or disabled control (or ancestor) clears its flags and stops there.
  virtual void update(const input_snapshot& now, const input_snapshot& before);

  // Moves the control to 0, 0 with the given size.
  void set_size(int width, int height);
  void set_rect(int x, int y, int width, int height);
  void set_rect(const rectangle& r) { set_rect(r.x, r.y, r.w, r.h); }
  rectangle rect() const { return {x_, y_, width_, height_}; }
  void set_on_draw(DrawCallback callback) { on_draw_ = std::move(callback); }
  void set_enabled(bool on) { enabled_ = on; }
  void set_visible(bool on) { visible_ = on; }
  void set_tooltip(const char* text) { tooltip = text; }

  // Position relative to the parent, after anchors and stacking.
  int local_x() const;
  int local_y() const;
  rectangle screen_rect() const;

  // The control, then its children; nothing while it or an ancestor is hidden.
  void draw() const;
  // This control or the first match in its subtree, depth first.
  control* find(int id);

  bool is_highlighted() const { return hovered_ || focused_ || held_; }
  bool is_held() const { return held_; }
  bool is_hovered() const { return hovered_; }
  bool is_focused() const { return focused_; }
  bool is_pressed() const { return pressed_; }
  // These two hold only while every ancestor agrees.
  bool is_enabled() const;
  bool is_visible() const;
  // Inside the screen rectangle: left and top edges in, right and bottom out.
  bool contains(int px, int py) const;

  int id() const { return id_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Takes ownership and sets the child's parent.
  control* append_child(std::unique_ptr<control> child);
  const std::vector<std::unique_ptr<control>>& children() const { return children_; }

  // Not owned.
  control* parent = nullptr;
  // Not owned; null means no tooltip.
  const char* tooltip = nullptr;
  // 0 plain x/y; 1 offset; 2 centred plus offset; 3 from the far edge.
  std::int32_t h_anchor = 0;
  std::int32_t v_anchor = 0;
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;
  // 0 none, 1 children left to right, 2 top to bottom.
  std::int32_t stack_children = 0;
  // Room left after this control when its parent stacks.
  std::int32_t stack_gap = 0;
  bool unstacked = false;

 protected:
  friend class panel;
  void release_draw_tree();

  std::vector<std::unique_ptr<control>> children_;
  DrawCallback on_draw_;
  int id_ = 0;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  bool hovered_ = false;
  bool focused_ = false;
  bool pressed_ = false;
  bool held_ = false;
};

}  // namespace cc
