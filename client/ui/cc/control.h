// The control kit's base: a rectangle with children, an on-draw callback and
// the hover, focus and hold states a panel update sets.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace cc {

class control {
 public:
  using DrawCallback = std::function<void(control&)>;

  control() = default;
  control(int id, int x, int y, int width, int height)
      : id_(id), x_(x), y_(y), width_(width), height_(height) {}
  virtual ~control() = default;
  control(const control&) = delete;
  control& operator=(const control&) = delete;

  // Moves the control to 0, 0 with the given size.
  void set_size(int width, int height);
  void set_rect(int x, int y, int width, int height);
  void set_on_draw(DrawCallback callback) { on_draw_ = std::move(callback); }
  void set_enabled(bool on) { enabled_ = on; }

  // The control, then its children; each only while it and its parents are enabled.
  void draw();

  bool is_highlighted() const { return hovered_ || focused_ || held_; }
  bool is_held() const { return held_; }
  bool is_hovered() const { return hovered_; }
  bool is_enabled() const { return enabled_; }
  bool contains(int px, int py) const {
    return px >= x_ && py >= y_ && px < x_ + width_ && py < y_ + height_;
  }

  int id() const { return id_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void append_child(std::unique_ptr<control> child);
  const std::vector<std::unique_ptr<control>>& children() const { return children_; }

  // Set by the creator; not owned.
  control* parent = nullptr;

 protected:
  friend class panel;
  // A press and release inside the control.
  virtual void on_clicked() {}
  void release_callbacks() { on_draw_ = nullptr; }

  std::vector<std::unique_ptr<control>> children_;
  DrawCallback on_draw_;
  int id_ = 0;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool enabled_ = true;
  bool hovered_ = false;
  bool focused_ = false;
  bool held_ = false;
};

}  // namespace cc
