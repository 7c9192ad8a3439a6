// Keyboard, mouse and typed-text state, fed by the window's events and polled
// by the game. Keys are virtual-key codes 0..255; buttons 0 left, 1 right,
// 2 middle; positions are logical-screen coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::shared::render {

class IInput {
 public:
  virtual ~IInput() = default;

  virtual void begin_frame() = 0;
  virtual bool is_key_down(int key) const = 0;
  virtual bool was_key_pressed(int key) const = 0;
  virtual bool was_key_released(int key) const = 0;
  // The level for readers that compare frames: held now, or pressed within
  // this frame even if let go again, so a tap inside one frame is one press
  // (see input_latch.h). Holds and drags read the same as is_*_down.
  virtual bool is_key_down_this_frame(int key) const = 0;
  virtual bool is_mouse_down(int button) const = 0;
  virtual bool was_mouse_pressed(int button) const = 0;
  virtual bool was_mouse_released(int button) const = 0;
  virtual bool is_mouse_down_this_frame(int button) const = 0;
  virtual int get_mouse_x() const = 0;
  virtual int get_mouse_y() const = 0;
  virtual int get_wheel() const = 0;
  virtual void reset_wheel() = 0;
  virtual bool is_shift_down() const = 0;
  virtual bool is_ctrl_down() const = 0;
  virtual bool is_alt_down() const = 0;
  // Whether Ctrl was held when the key last went down: a chord read once a
  // frame still counts when Ctrl was let go before the frame was read.
  virtual bool was_ctrl_down_at_press(int key) const = 0;
  virtual bool is_active() const = 0;
  virtual void set_active(bool active) = 0;
  virtual void set_suppressed(bool suppressed) = 0;
  virtual bool is_suppressed() const = 0;
  virtual std::string get_clipboard() const = 0;
  virtual void set_clipboard(const std::string& text) = 0;
  virtual void push_char(std::uint32_t code_point) = 0;
  virtual std::vector<std::uint32_t> take_chars() = 0;
  virtual void feed_key_down(int key) = 0;
  virtual void feed_key_up(int key) = 0;
  virtual void feed_mouse_position(int x, int y) = 0;
  virtual void feed_mouse_down(int button) = 0;
  virtual void feed_mouse_up(int button) = 0;
  virtual void feed_wheel(int delta) = 0;
};

}  // namespace qm::shared::render
