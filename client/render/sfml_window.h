// The client's window on SFML: presentation modes, limits handed to the frame
// limiter, and events turned into handler calls in game terms.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <optional>
#include <string>

#include "client/render/window.h"
#include "platform/window_geometry.h"

namespace sf {
class Event;
}

namespace qm::shared::render {

// Create and destroy come in pairs, and the destructor calls destroy. The SFML window inside may
// be replaced several times in between, on changes of full screen or borderless mode.
class SFMLWindow final : public IWindow {
 public:
  SFMLWindow() = default;
  ~SFMLWindow() override;
  SFMLWindow(const SFMLWindow&) = delete;
  SFMLWindow& operator=(const SFMLWindow&) = delete;

  bool create() override;
  void destroy() override;
  bool is_open() const override;
  void close() override;
  NativeHandle get_native_handle() const override { return native_handle_; }
  unsigned get_width() const override { return static_cast<unsigned>(width_); }
  unsigned get_height() const override { return static_cast<unsigned>(height_); }
  bool is_fullscreen() const override { return fullscreen_; }
  bool has_focus() const override { return focused_; }
  void set_fullscreen(bool on) override;
  void set_borderless(bool on) override;
  bool is_borderless() const override { return borderless_; }
  void set_size(int width, int height, bool recentre) override;
  void show() override;
  void hide() override;
  void set_title(const char* title) override;
  void set_fps_limit(int limit) override;
  int get_fps_limit() const override { return fps_limit_; }
  void set_vsync(bool on) override;
  bool is_vsync() const override { return vsync_; }
  void set_background_fps_limit(int limit) override;
  int get_background_fps_limit() const override { return background_fps_limit_; }
  void set_stretch(bool on) override;
  bool is_stretch() const override { return stretch_; }
  void set_instance(std::uintptr_t instance) override { instance_ = instance; }
  void set_icon_id(int icon_id) override { icon_id_ = icon_id; }
  void set_icon(unsigned width, unsigned height, const std::uint8_t* rgba) override;
  void set_cursor_visible(bool visible) override;
  void set_mouse_lock(bool on) override;
  int message_box(const char* caption, const char* text) override;
  bool process_events() override;
  void process_focus_events() override;
  void set_event_handler(IWindowEventHandler* handler) override { handler_ = handler; }
  IWindowEventHandler* get_event_handler() const override { return handler_; }

  // Handles one event as the pump does; false when it closed the window.
  bool dispatch_event(const sf::Event& event);

  // The reference stays valid across re-creation, but the system window behind it does not.
  sf::RenderWindow& render_window() { return render_window_; }
  const std::string& title() const { return title_; }
  bool mouse_lock() const { return mouse_lock_; }
  bool mouse_captured() const { return mouse_captured_; }
  // The rectangle the cursor is held in (client coordinates), when any.
  const std::optional<platform::Rect>& cursor_clip() const { return cursor_clip_; }
  int windowed_width() const { return windowed_width_; }
  int windowed_height() const { return windowed_height_; }

 private:
  bool open_render_window();
  void recreate_render_window();
  void place();
  void apply_mouse_capture();
  void apply_cursor_clip();
  void release_cursor_clip();
  void hand_limit_to_renderer(int limit);
  int active_frame_limit() const;
  // The pump passes true; process_focus_events passes false, which leaves the cursor clip
  // untouched. The result is always true.
  bool focus_gained(bool update_clip);
  void focus_lost(bool update_clip);
  void client_size(int& width, int& height) const;
  void apply_aspect_lock(int width, int height);

  sf::RenderWindow render_window_;
  // Changes whenever the window is re-created and is 0 after destroy, so a stored copy goes stale.
  NativeHandle native_handle_ = 0;
  // Not owned and may be null; it must outlive its use here or be reset first.
  IWindowEventHandler* handler_ = nullptr;
  // True from a successful create until destroy, even if the window was closed in between.
  bool created_ = false;
  // Cleared by close and by a failed re-creation; is_open also asks SFML.
  bool open_ = false;
  bool focused_ = true;
  // UTF-8, converted when it is given to SFML.
  std::string title_ = "Application";
  // The current size: the screen's after a switch to full screen, otherwise the client area's,
  // updated from Resized events.
  int width_ = 800;
  int height_ = 600;
  bool fullscreen_ = false;
  bool stretch_ = false;
  // On by default, so a title bar needs set_borderless(false).
  bool borderless_ = true;
  bool mouse_lock_ = false;
  bool mouse_captured_ = false;
  bool vsync_ = false;
  // Kept while vsync is on, when the refresh rate is used instead.
  int fps_limit_ = 0;
  int background_fps_limit_ = 0;
  // The size to return to from full screen; 0 means none recorded, and the logical screen's size
  // is used.
  int windowed_width_ = 0;
  int windowed_height_ = 0;
  std::uintptr_t instance_ = 0;
  int icon_id_ = 0;
  bool timer_period_held_ = false;
  // Set only in full screen without stretch, and empty otherwise.
  std::optional<platform::Rect> cursor_clip_;
};

}  // namespace qm::shared::render
