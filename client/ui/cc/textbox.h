// The focusable text box of the screens, with an optional validator run every
// frame so a screen can read is_valid at any time.
#pragma once

#include <functional>
#include <string>

#include "client/ui/cc/text_input.h"

namespace cc {

class textbox : public text_input {
 public:
  textbox(int id, rectangle r, int max_length) : text_input(id, r, max_length) {}

  void set_validator(std::function<bool(const std::string&)> validator) {
    validator_ = std::move(validator);
  }
  bool is_valid() const { return valid_; }

  bool can_focus() const override { return true; }
  void on_focus() override;
  void on_blur() override;
  void update(const input_snapshot& now, const input_snapshot& before) override;

 private:
  std::function<bool(const std::string&)> validator_;
  bool valid_ = true;
};

}  // namespace cc
