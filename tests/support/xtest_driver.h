// Drives a real program's window on the X display the test runs on: finds the
// window, moves and clicks the pointer, types, presses chords through the
// XTest extension, and reads pixels back. No window manager is assumed (Xvfb).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Xlib's display, declared the way Xlib itself does, so this header stays
// free of Xlib's macros.
struct _XDisplay;

namespace qm::test {

struct ScreenPixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const ScreenPixel&) const = default;
};

// Polls `condition` until it holds or `timeout` passes; true when it held.
// The short pause between polls only yields the processor; the deadline
// decides.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class XTestDriver {
 public:
  // Opens the display named by DISPLAY; `ok` tells whether that worked and
  // the XTest extension is there.
  XTestDriver();
  ~XTestDriver();
  XTestDriver(const XTestDriver&) = delete;
  XTestDriver& operator=(const XTestDriver&) = delete;

  bool ok() const { return display_ != nullptr && has_xtest_; }
  const std::string& error() const { return error_; }

  // Waits for a mapped top-level window of process `pid` (its _NET_WM_PID),
  // or, for a toolkit that does not set it, one titled `title`.
  bool find_window(pid_t pid, std::string_view title, std::chrono::milliseconds timeout);
  // Whether the found window still exists and is mapped.
  bool window_viewable();
  // Inner size of the found window; 0 x 0 when it is gone.
  int window_width();
  int window_height();

  // Gives the window the keyboard focus (without a window manager nobody
  // else does) and puts the pointer inside it.
  void focus();
  // Pointer motion and clicks in window coordinates; button 1 is the left.
  void move_to(int x, int y);
  void click(int x, int y, unsigned button = 1);
  // A button pressed or let go where the pointer is, for drags.
  void set_button(unsigned button, bool down);
  // Types printable ASCII text, with Shift where the keyboard map needs it.
  void type_text(std::string_view text);
  // Presses the keys named by X keysym names ("Alt_L", "F4", "Return") in
  // order and releases them in reverse, back to back, as a quick tap arrives.
  void press_chord(const std::vector<std::string>& keys);
  // Sends key events (keysym name, down) in exactly this order, back to back,
  // as a scripted tool or a fast typist lets go of a chord.
  void send_keys(const std::vector<std::pair<std::string, bool>>& events);
  // Holds the keys down until `condition` holds or `timeout` passes, then
  // releases them; the condition's answer.
  bool hold_keys_until(const std::vector<std::string>& keys, const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout);
  // The same with a mouse button held at window coordinates (x, y).
  bool hold_button_until(int x, int y, const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout, unsigned button = 1);

  // The colour at window coordinates; black when outside or gone.
  ScreenPixel pixel(int x, int y);
  // How many pixels of the window rectangle are within `tolerance` (per
  // channel) of `colour`.
  int count_colour(int x, int y, int width, int height, ScreenPixel colour, int tolerance);
  // The rectangle's pixels row by row; empty when it is not inside the window.
  std::vector<ScreenPixel> pixels(int x, int y, int width, int height);

 private:
  void sync();
  void key(unsigned keysym, bool down);
  std::vector<unsigned> keysyms(const std::vector<std::string>& names) const;

  ::_XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  bool has_xtest_ = false;
  std::string error_;
};

}  // namespace qm::test
