// The input store: state fed by the application from window events.
#pragma once

#include <array>

#include "client/render/input.h"
#include "client/render/input_latch.h"
#include "client/render/window_event_handler.h"

namespace sf {
class RenderWindow;
}

namespace qm::shared::render {

class SFMLInput final : public IInput {
 public:
  // Ties the input to the window it reads the clipboard through; marks it active.
  void bind(NativeHandle window, sf::RenderWindow* render_window);

  void begin_frame() override;
  bool is_key_down(int key) const override;
  bool was_key_pressed(int key) const override;
  bool was_key_released(int key) const override;
  bool is_key_down_this_frame(int key) const override;
  bool is_mouse_down(int button) const override;
  bool was_mouse_pressed(int button) const override;
  bool was_mouse_released(int button) const override;
  bool is_mouse_down_this_frame(int button) const override;
  // Where the last button press or release happened while no button is held
  // any more, in its own frame and in the next one if that still shows its
  // release, else where the pointer is: a click that begins and ends within
  // one frame is read where it was made, even if the pointer moved on.
  int get_mouse_x() const override { return use_edge_position() ? edge_x_ : mouse_x_; }
  int get_mouse_y() const override { return use_edge_position() ? edge_y_ : mouse_y_; }
  int get_wheel() const override { return suppressed_ ? 0 : wheel_; }
  void reset_wheel() override { wheel_ = 0; }
  bool is_shift_down() const override;
  bool is_ctrl_down() const override;
  bool is_alt_down() const override;
  bool was_ctrl_down_at_press(int key) const override;
  bool is_active() const override { return active_; }
  void set_active(bool active) override;
  void set_suppressed(bool suppressed) override { suppressed_ = suppressed; }
  bool is_suppressed() const override { return suppressed_; }
  std::string get_clipboard() const override;
  void set_clipboard(const std::string& text) override;
  void push_char(std::uint32_t code_point) override;
  std::vector<std::uint32_t> take_chars() override;
  void feed_key_down(int key) override;
  void feed_key_up(int key) override;
  void feed_mouse_position(int x, int y) override;
  void feed_mouse_down(int button) override;
  void feed_mouse_up(int button) override;
  void feed_wheel(int delta) override;

  NativeHandle native_handle() const { return window_; }

 private:
  static constexpr int kKeys = 256;
  static constexpr int kButtons = 3;

  bool any_key_down(int generic, int left, int right) const;
  bool use_edge_position() const;
  void clear_keys_and_buttons();

  NativeHandle window_ = 0;
  sf::RenderWindow* render_window_ = nullptr;
  bool active_ = false;
  bool suppressed_ = false;
  int mouse_x_ = 0;
  int mouse_y_ = 0;
  int wheel_ = 0;
  bool edge_this_frame_ = false;
  // Last frame's clicks are still being shown by the button latches.
  bool edge_carried_ = false;
  int edge_x_ = 0;
  int edge_y_ = 0;
  std::array<bool, kButtons> mouse_down_{};
  std::array<bool, kButtons> mouse_released_{};
  // Presses since begin_frame: two taps inside one frame are two presses.
  std::array<std::uint8_t, kButtons> mouse_presses_{};
  std::array<LevelLatch, kButtons> mouse_latch_{};
  std::array<bool, kKeys> key_down_{};
  std::array<bool, kKeys> key_released_{};
  std::array<std::uint8_t, kKeys> key_presses_{};
  std::array<bool, kKeys> ctrl_at_press_{};
  std::array<LevelLatch, kKeys> key_latch_{};
  std::vector<std::uint32_t> chars_;
};

}  // namespace qm::shared::render
