/*
 * Keeps one SFML window in step with the wanted mode, size and title, and turns its events into
 * handler calls. Mode and size settings made before create are only recorded; afterwards they act
 * on the live window, and a mode change rebuilds it through open_render_window. Pumped events go
 * through dispatch_event, which converts mouse pixels to logical points and keeps the held size
 * current. Frame limits are handed to the renderer, with focus deciding between the active and the
 * background limit. destroy gives back what create acquired.
 */
#include "client/render/sfml_window.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <chrono>
#include <cmath>
#include <thread>

#include "client/assets/window_services.h"
#include "client/render/backend_internal.h"
#include "client/render/key_mapping.h"
#include "client/render/mouse_mapping.h"
#include "client/render/sfml_renderer.h"
#include "client/render/screen_layout.h"
#include "platform/message_box.h"

namespace qm::shared::render {
namespace {

// Windows colour values (0x00BBGGRR) of the dark title bar.
constexpr std::uint32_t kCaptionColour = 0x140F0F;
// Red is the low byte: 0x4AA6D4 is red 0xD4, green 0xA6, blue 0x4A.
constexpr std::uint32_t kCaptionTextColour = 0x4AA6D4;
constexpr std::uint32_t kBorderColour = 0x1E3C50;

struct ScreenSize {
  int width;
  int height;
};

ScreenSize primary_screen_size() {
  const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
  return {static_cast<int>(desktop.width), static_cast<int>(desktop.height)};
}

int mouse_button_number(sf::Mouse::Button button) {
  switch (button) {
    case sf::Mouse::Right: return 1;
    case sf::Mouse::Middle: return 2;
    default: return 0;  // left and the extra buttons
  }
}

}  // namespace

SFMLWindow::~SFMLWindow() {
  destroy();
}

// Refuses a second call until destroy has run. If the window cannot be opened, created_ stays
// false and create may be tried again.
bool SFMLWindow::create() {
  if (created_) return false;
  // Recorded even when starting in full screen, so that set_fullscreen(false) has a size to return
  // to.
  windowed_width_ = width_;
  windowed_height_ = height_;
  if (!open_render_window()) return false;
  if (!fullscreen_ && !borderless_) {
    platform::set_caption_colours(native_handle_, kCaptionColour, kCaptionTextColour, kBorderColour);
  }
  platform::begin_timer_period(1);
  // Remembers that destroy owes the matching end_timer_period, which must run once per begin.
  timer_period_held_ = true;
  // Set before apply_cursor_clip, which drops the clip as long as created_ is false.
  created_ = true;
  open_ = true;
  focused_ = true;
  place();
  apply_cursor_clip();
  return true;
}

// Steps shared by create and every re-creation: size, style, decorations,
// cursor. Full screen is a borderless window over the screen, never exclusive.
bool SFMLWindow::open_render_window() {
  int mode_width = width_;
  int mode_height = height_;
  // Full screen opens at the desktop's size without touching width_ and height_; if the desktop
  // reports no size, the held one is used.
  if (fullscreen_) {
    const ScreenSize screen = primary_screen_size();
    if (screen.width > 0 && screen.height > 0) {
      mode_width = screen.width;
      mode_height = screen.height;
    }
  }
  const bool titled = !fullscreen_ && !borderless_;
  const sf::Uint32 style = titled ? (sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close)
                                  : sf::Style::None;
  render_window_.create(sf::VideoMode(static_cast<unsigned>(mode_width),
                                      static_cast<unsigned>(mode_height), 32),
                        sf::String::fromUtf8(title_.begin(), title_.end()), style);
  if (!render_window_.isOpen()) return false;
  // Every opening makes a new system window, so the handle is read again before the calls that
  // depend on it.
  native_handle_ = static_cast<NativeHandle>(render_window_.getSystemHandle());
  if (titled) {
    add_window_buttons(native_handle_);
    subclass_window(native_handle_);
  }
  // Cursor visibility and grabbing belong to the system window, so both are set again on each
  // opening.
  render_window_.setMouseCursorVisible(false);
  apply_mouse_capture();
  return true;
}

void SFMLWindow::recreate_render_window() {
  // Has to come first: native_handle_ still names the old window here and is overwritten by
  // open_render_window.
  unsubclass_window(native_handle_);
  if (!open_render_window()) {
    // After a failure created_ stays true but is_open reports false, so process_events returns
    // false and destroy still has the timer period to release.
    open_ = false;
    return;
  }
  place();
  rebind_window_users(*this);
}

void SFMLWindow::destroy() {
  release_cursor_clip();
  unsubclass_window(native_handle_);
  if (render_window_.isOpen()) render_window_.close();
  if (timer_period_held_) {
    platform::end_timer_period(1);
    timer_period_held_ = false;
  }
  native_handle_ = 0;
  created_ = false;
  open_ = false;
  focused_ = false;
  mouse_captured_ = false;
}

bool SFMLWindow::is_open() const { return open_ && render_window_.isOpen(); }

// Closes the window only; the timer period and created_ are left for destroy.
void SFMLWindow::close() {
  open_ = false;
  render_window_.close();
}

void SFMLWindow::set_fullscreen(bool on) {
  if (!created_) {
    fullscreen_ = on;
    return;
  }
  if (on == fullscreen_) return;
  fullscreen_ = on;
  if (on) {
    // Only the current size takes the screen's values. A window created at 1024x768 on a 1920x1080
    // screen holds 1920x1080 now and goes back to 1024x768 from the windowed fields.
    const ScreenSize screen = primary_screen_size();
    width_ = screen.width;
    height_ = screen.height;
  } else {
    width_ = windowed_width_ > 0 ? windowed_width_ : get_screen_layout().logical_width;
    height_ = windowed_height_ > 0 ? windowed_height_ : get_screen_layout().logical_height;
  }
  // The library cannot restyle a live window, so it is made anew in the new style.
  recreate_render_window();
  apply_mouse_capture();
  // The clip depends on the mode and the client size, so it is worked out after the new window is
  // in place.
  apply_cursor_clip();
}

void SFMLWindow::set_borderless(bool on) {
  borderless_ = on;
  // In full screen the choice is only stored; open_render_window reads it when full screen is
  // left.
  if (!created_ || fullscreen_) return;
  recreate_render_window();
}

void SFMLWindow::set_size(int width, int height, bool recentre) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  // A size set in full screen must not replace the one that windowed mode returns to.
  if (!fullscreen_) {
    windowed_width_ = width;
    windowed_height_ = height;
  }
  if (created_) {
    render_window_.setSize({static_cast<unsigned>(width), static_cast<unsigned>(height)});
    if (recentre) place();
    // The grab is let go and taken again so that it is set up for the new client area.
    render_window_.setMouseCursorGrabbed(false);
    mouse_captured_ = false;
    apply_mouse_capture();
  }
}

void SFMLWindow::show() {
  render_window_.setVisible(true);
  render_window_.requestFocus();
  place();
}

void SFMLWindow::hide() { render_window_.setVisible(false); }

void SFMLWindow::set_title(const char* title) {
  if (title == nullptr) return;
  title_ = title;
  if (created_) render_window_.setTitle(sf::String::fromUtf8(title_.begin(), title_.end()));
}

void SFMLWindow::set_fps_limit(int limit) {
  fps_limit_ = limit;
  // The limit is always stored but handed on only when it is the one in force. With a background
  // limit of 10 and no focus, a new limit of 60 waits for focus_gained; under vsync it waits for
  // set_vsync(false).
  if (created_ && !vsync_ && (focused_ || background_fps_limit_ <= 0)) hand_limit_to_renderer(limit);
}

void SFMLWindow::set_vsync(bool on) {
  vsync_ = on;
  // Vsync is a frame limit at the refresh rate here; fps_limit_ is left alone so that turning
  // vsync off can restore it.
  if (created_) hand_limit_to_renderer(on ? get_refresh_rate() : fps_limit_);
}

void SFMLWindow::set_background_fps_limit(int limit) {
  // Zero means no background limit, and negative values count as zero. The new value is used from
  // the next focus change on.
  background_fps_limit_ = limit < 0 ? 0 : limit;
}

void SFMLWindow::set_stretch(bool on) {
  stretch_ = on;
  apply_cursor_clip();
}

// The back end keeps the window's icon as the system gives it.
void SFMLWindow::set_icon(unsigned, unsigned, const std::uint8_t*) {}

void SFMLWindow::set_cursor_visible(bool visible) {
  if (created_) render_window_.setMouseCursorVisible(visible);
}

void SFMLWindow::set_mouse_lock(bool on) {
  mouse_lock_ = on;
  if (created_) apply_mouse_capture();
}

int SFMLWindow::message_box(const char* caption, const char* text) {
  return platform::message_box(caption ? caption : "", text ? text : "",
                               platform::MessageBoxIcon::warning);
}

bool SFMLWindow::process_events() {
  if (!is_open()) return false;
  sf::Event event;
  while (render_window_.pollEvent(event)) {
    // A handler has closed the window, so the events still queued are not polled.
    if (!dispatch_event(event)) return false;
  }
  return true;
}

// Blocks until one event arrives or the window closes, polling every 10 ms. Only close and focus
// events are acted on; any other event taken here is dropped. The cursor clip is left as it is.
void SFMLWindow::process_focus_events() {
  sf::Event event;
  while (is_open()) {
    if (render_window_.pollEvent(event)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Past this test the loop can only have ended through a successful poll, so event is filled in.
  if (!is_open()) return;
  switch (event.type) {
    case sf::Event::Closed:
      if (handler_ != nullptr) handler_->on_close();
      break;
    case sf::Event::GainedFocus:
      focus_gained(false);
      break;
    case sf::Event::LostFocus:
      focus_lost(false);
      break;
    default:
      break;
  }
}

bool SFMLWindow::dispatch_event(const sf::Event& event) {
  int cw = 0;
  int ch = 0;
  auto logical = [&](int px, int py) {
    // Read for every event, so points mapped after a resize use the new client size.
    client_size(cw, ch);
    return map_window_to_logical(px, py, cw, ch, stretch_, get_screen_layout().logical_width,
                                 get_screen_layout().logical_height);
  };
  switch (event.type) {
    case sf::Event::Closed:
      if (handler_ != nullptr) {
        handler_->on_close();
        // The handler decides whether to close; if it keeps the window open, pumping goes on.
        if (!is_open()) return false;
      }
      break;
    case sf::Event::Resized:
      // Runs before the handler, which then gets the corrected size and not the raw one from the
      // event.
      apply_aspect_lock(static_cast<int>(event.size.width), static_cast<int>(event.size.height));
      if (handler_ != nullptr) handler_->on_resize(width_, height_);
      break;
    case sf::Event::GainedFocus:
      focus_gained(true);
      break;
    case sf::Event::LostFocus:
      focus_lost(true);
      break;
    case sf::Event::KeyPressed:
      if (handler_ != nullptr) {
        handler_->on_key_down(to_virtual_key(event.key.code));
        // Alt+F4 is the system's close request after the key itself; a
        // window manager that takes the chord never lets it reach us, and
        // without one nobody else turns it into a close.
        if (event.key.code == sf::Keyboard::F4 && event.key.alt && !event.key.control) {
          handler_->on_close();
          if (!is_open()) return false;
        }
      }
      break;
    case sf::Event::KeyReleased:
      if (handler_ != nullptr) handler_->on_key_up(to_virtual_key(event.key.code));
      break;
    case sf::Event::TextEntered:
      if (handler_ != nullptr) {
        handler_->on_window_message(native_handle_, kCharMessage, event.text.unicode, 0);
      }
      break;
    case sf::Event::MouseMoved:
      if (handler_ != nullptr) {
        const LogicalPoint p = logical(event.mouseMove.x, event.mouseMove.y);
        handler_->on_mouse_move(p.x, p.y);
      }
      break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
      if (handler_ != nullptr) {
        const LogicalPoint p = logical(event.mouseButton.x, event.mouseButton.y);
        const int button = mouse_button_number(event.mouseButton.button);
        if (event.type == sf::Event::MouseButtonPressed) {
          handler_->on_mouse_down(button, p.x, p.y);
        } else {
          handler_->on_mouse_up(button, p.x, p.y);
        }
      }
      break;
    case sf::Event::MouseWheelScrolled:
      if (handler_ != nullptr) {
        const LogicalPoint p = logical(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        // One wheel notch is 120 units. Fractions are cut towards zero: a delta of 0.5 gives 60,
        // -1 gives -120.
        handler_->on_mouse_wheel(static_cast<int>(std::trunc(event.mouseWheelScroll.delta * 120.0f)),
                                 p.x, p.y);
      }
      break;
    default:
      break;
  }
  return true;
}

// The desktop here resizes first and reports after, so the lock puts the
// client area back on the logical screen's shape once the new size is known.
// Sizes the program set itself arrive as the size it already holds and stay.
void SFMLWindow::apply_aspect_lock(int width, int height) {
  const bool dragged = width != width_ || height != height_;
  if (dragged && width > 0 && height > 0 && native_handle_ != 0 &&
      subclassed_window() == native_handle_ && !fullscreen_ && !borderless_) {
    const platform::SizingEdge edge = platform::resize_edge(width_, height_, width, height);
    const platform::Rect locked =
        platform::aspect_lock_sizing(edge, {0, 0, width, height}, 0, 0,
                                     get_screen_layout().logical_width,
                                     get_screen_layout().logical_height);
    if (locked.width() > 0 && locked.height() > 0 &&
        (locked.width() != width || locked.height() != height)) {
      width = locked.width();
      height = locked.height();
      // This brings another Resized event, but it carries the size stored below, so dragged is
      // false then and the lock does not run again.
      render_window_.setSize({static_cast<unsigned>(width), static_cast<unsigned>(height)});
    }
  }
  width_ = width;
  height_ = height;
}

bool SFMLWindow::focus_gained(bool update_clip) {
  focused_ = true;
  // Makes the window's OpenGL context current again on this thread.
  if (render_window_.isOpen()) (void)render_window_.setActive(true);
  apply_mouse_capture();
  if (update_clip) apply_cursor_clip();
  // Without a background limit, losing focus changed nothing, so there is nothing to restore.
  if (background_fps_limit_ > 0) hand_limit_to_renderer(active_frame_limit());
  // Told last, so the handler already sees has_focus() true and the active limit handed over.
  if (handler_ != nullptr) handler_->on_focus(true);
  return true;
}

void SFMLWindow::focus_lost(bool update_clip) {
  focused_ = false;
  if (update_clip) release_cursor_clip();
  if (background_fps_limit_ > 0) hand_limit_to_renderer(background_fps_limit_);
  if (handler_ != nullptr) handler_->on_focus(false);
}

int SFMLWindow::active_frame_limit() const { return vsync_ ? get_refresh_rate() : fps_limit_; }

void SFMLWindow::hand_limit_to_renderer(int limit) {
  // With no renderer the limit is not passed on, but the setters have stored it.
  if (SFMLRenderer* renderer = sfml_renderer()) renderer->set_frame_limit(limit);
}

void SFMLWindow::client_size(int& width, int& height) const {
  // A closed window or one reporting a zero side falls back to the held size, so callers do not
  // work with an empty client area.
  const sf::Vector2u size = render_window_.isOpen() ? render_window_.getSize() : sf::Vector2u{};
  if (size.x > 0 && size.y > 0) {
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
  } else {
    width = width_;
    height = height_;
  }
}

// Full screen covers the screen; otherwise the client area is centred on it.
// This desktop tells us no work area, so the whole screen stands in for it.
void SFMLWindow::place() {
  if (!render_window_.isOpen()) return;
  const ScreenSize screen = primary_screen_size();
  if (fullscreen_) {
    render_window_.setPosition({0, 0});
    if (screen.width > 0 && screen.height > 0) {
      render_window_.setSize({static_cast<unsigned>(screen.width), static_cast<unsigned>(screen.height)});
    }
  } else {
    const platform::Point at =
        platform::centre_in_area({0, 0, screen.width, screen.height}, width_, height_);
    render_window_.setPosition({at.x, at.y});
    render_window_.setSize({static_cast<unsigned>(width_), static_cast<unsigned>(height_)});
  }
  // Also reveals a hidden window, so every path through place, mode changes included, ends with it
  // showing.
  render_window_.setVisible(true);
}

void SFMLWindow::apply_mouse_capture() {
  const bool capture = !fullscreen_ && mouse_lock_;
  if (render_window_.isOpen()) render_window_.setMouseCursorGrabbed(capture);
  // Records whether the grab is in effect, not whether it is wanted; mouse_lock_ holds the wish,
  // which outlasts full screen.
  mouse_captured_ = capture && render_window_.isOpen();
}

// Full screen and letterboxed: the cursor stays over the logical screen, out
// of the black bars. The desktop here offers no clip, so it is only recorded.
void SFMLWindow::apply_cursor_clip() {
  // A stretched picture has no bars and a windowed one is not clipped, so both cases drop an
  // earlier rectangle.
  if (!created_ || !fullscreen_ || stretch_) {
    release_cursor_clip();
    return;
  }
  int cw = 0;
  int ch = 0;
  client_size(cw, ch);
  cursor_clip_ = platform::letterbox_clip_rect(cw, ch, get_screen_layout().logical_width,
                                               get_screen_layout().logical_height);
}

void SFMLWindow::release_cursor_clip() { cursor_clip_.reset(); }

}  // namespace qm::shared::render
