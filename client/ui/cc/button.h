// A clickable control: the click feedback runs first, then the on-click
// callback with the button's id.
#pragma once

#include <functional>

#include "client/ui/cc/control.h"

namespace cc {

class button : public control {
 public:
  button(int id, int x, int y, int width, int height) : control(id, x, y, width, height) {}

  void set_on_click(std::function<void(int)> callback) { on_click_ = std::move(callback); }
  void set_click_feedback(std::function<void()> feedback) { feedback_ = std::move(feedback); }

 protected:
  void on_clicked() override;

 private:
  std::function<void(int)> on_click_;
  std::function<void()> feedback_;
};

}  // namespace cc
