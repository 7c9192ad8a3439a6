// The client's one window, as every subsystem sees it.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/window_event_handler.h"

namespace qm::shared::render {

class IWindow {
 public:
  virtual ~IWindow() = default;

  virtual bool create() = 0;
  virtual void destroy() = 0;
  virtual bool is_open() const = 0;
  virtual void close() = 0;
  virtual NativeHandle get_native_handle() const = 0;
  virtual unsigned get_width() const = 0;
  virtual unsigned get_height() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool has_focus() const = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual void set_borderless(bool on) = 0;
  virtual bool is_borderless() const = 0;
  virtual void set_size(int width, int height, bool recentre) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void set_title(const char* title) = 0;
  virtual void set_fps_limit(int limit) = 0;
  virtual int get_fps_limit() const = 0;
  virtual void set_vsync(bool on) = 0;
  virtual bool is_vsync() const = 0;
  virtual void set_background_fps_limit(int limit) = 0;
  virtual int get_background_fps_limit() const = 0;
  virtual void set_stretch(bool on) = 0;
  virtual bool is_stretch() const = 0;
  virtual void set_instance(std::uintptr_t instance) = 0;
  virtual void set_icon_id(int icon_id) = 0;
  virtual void set_icon(unsigned width, unsigned height, const std::uint8_t* rgba) = 0;
  virtual void set_cursor_visible(bool visible) = 0;
  virtual void set_mouse_lock(bool on) = 0;
  virtual int message_box(const char* caption, const char* text) = 0;
  // False once the window has closed.
  virtual bool process_events() = 0;
  virtual void process_focus_events() = 0;
  virtual void set_event_handler(IWindowEventHandler* handler) = 0;
  virtual IWindowEventHandler* get_event_handler() const = 0;
};

}  // namespace qm::shared::render
