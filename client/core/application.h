// The application base: turns window events into input state and lifecycle
// calls, and runs the loop that drives the frames.
#pragma once

#include <cstdint>

#include "client/render/window.h"
#include "client/render/window_event_handler.h"

namespace qm::shared::render {

enum class WindowEventKind : std::uint32_t { closed = 0, resized = 1, focus_gained = 2, focus_lost = 3 };

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::closed;
  std::int32_t width = 0;
  std::int32_t height = 0;

  static WindowEvent focus(bool gained) {
    return {gained ? WindowEventKind::focus_gained : WindowEventKind::focus_lost, 0, 0};
  }
  static WindowEvent resized(std::int32_t w, std::int32_t h) { return {WindowEventKind::resized, w, h}; }
};

class application : public IWindowEventHandler {
 public:
  void set_window(IWindow* target) { window = target; }
  IWindow* get_window() const { return window; }
  // False without a window or when on_initialize refuses.
  bool initialize();
  // 0 after a normal end, 1 when the window failed to open or on_start failed.
  int run();

  bool is_initialised() const { return initialised; }
  bool is_running() const { return running; }

  void on_close() override;
  void on_focus(bool gained) override;
  void on_resize(int width, int height) override;
  void on_key_down(int key) override;
  void on_key_up(int key) override;
  void on_mouse_move(int x, int y) override;
  void on_mouse_down(int button, int x, int y) override;
  void on_mouse_up(int button, int x, int y) override;
  void on_mouse_wheel(int delta, int x, int y) override;
  bool on_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  bool on_window_message(NativeHandle, unsigned, std::uintptr_t, std::intptr_t) override { return false; }

  virtual bool on_initialize() = 0;
  virtual bool on_start() = 0;
  virtual void on_uninitialize() = 0;
  virtual void on_run() = 0;
  virtual void on_event(const WindowEvent& event) = 0;
  virtual bool on_native_message(unsigned, std::uintptr_t, std::intptr_t) { return false; }
  virtual void on_key(int, bool) {}

 protected:
  IWindow* window = nullptr;
  bool initialised = false;
  bool running = false;
};

}  // namespace qm::shared::render
