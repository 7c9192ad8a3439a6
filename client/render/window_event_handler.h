// The receiver of window events: the window calls it from inside its event pump.
#pragma once

#include <cstdint>

#include "platform/window_styling.h"

namespace qm::shared::render {

using NativeHandle = platform::NativeWindow;

// The system's character message: typed text arrives through on_window_message
// with it and the Unicode code point as wparam.
inline constexpr unsigned kCharMessage = 258;

class IWindowEventHandler {
 public:
  virtual ~IWindowEventHandler() = default;

  virtual void on_close() = 0;
  virtual void on_focus(bool gained) = 0;
  virtual void on_resize(int width, int height) = 0;
  virtual void on_key_down(int key) = 0;
  virtual void on_key_up(int key) = 0;
  virtual void on_mouse_move(int x, int y) = 0;
  virtual void on_mouse_down(int button, int x, int y) = 0;
  virtual void on_mouse_up(int button, int x, int y) = 0;
  // delta: wheel steps times 120, truncated.
  virtual void on_mouse_wheel(int delta, int x, int y) = 0;
  virtual bool on_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
  virtual bool on_window_message(NativeHandle window, unsigned message, std::uintptr_t wparam,
                                 std::intptr_t lparam) = 0;
};

}  // namespace qm::shared::render
