/*
 * Works through one X connection and one found window, which the methods share as display_ and
 * window_. find_window has to succeed first, since pointer and pixel methods do nothing or return
 * an empty result while window_ is 0. Keyboard methods need only a working display: their events
 * go to whatever holds the focus, so focus comes before typing. Input requests end in a sync,
 * which means the server has handled them, not that the program under test has reacted; wait_until
 * covers that gap by polling.
 */
#include "tests/support/xtest_driver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace qm::test {

namespace {

// A window that vanished between two requests must not end the test
// through Xlib's default handler, which exits the process.
int quiet_error_handler(Display*, XErrorEvent*) { return 0; }

// A failed query, as for a window that has just gone, gives an empty list, so the search simply
// finds nothing below it. The list belongs to Xlib and is copied before it is freed.
std::vector<Window> children_of(Display* display, Window parent) {
  Window root = 0;
  Window up = 0;
  Window* list = nullptr;
  unsigned count = 0;
  std::vector<Window> out;
  if (XQueryTree(display, parent, &root, &up, &list, &count) != 0 && list != nullptr) {
    out.assign(list, list + count);
  }
  if (list != nullptr) XFree(list);
  return out;
}

bool window_pid_is(Display* display, Window window, pid_t pid) {
  // True asks only for an existing atom: if nobody has created the name on this server, no window
  // can carry the property.
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL,
                                        &type, &format, &items, &after, &data);
  bool match = false;
  if (status == Success && data != nullptr && format == 32 && items == 1) {
    // Xlib hands back format 32 items as unsigned long, even where that is 64 bits wide, so the
    // data must be read through that type and not as a 32-bit integer.
    match = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
  }
  if (data != nullptr) XFree(data);
  return match;
}

bool window_title_is(Display* display, Window window, std::string_view title) {
  char* name = nullptr;
  bool match = false;
  // The title must match in full; a window without a name never matches.
  if (XFetchName(display, window, &name) != 0 && name != nullptr) match = title == name;
  if (name != nullptr) XFree(name);
  return match;
}

bool viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  // IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
  // frame does not count.
  return attributes.map_state == IsViewable;
}

}  // namespace

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The condition is tested before the deadline, so it runs at least once even with a zero
    // timeout. A slow condition can make the wait run past the timeout, as it is not interrupted.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

XTestDriver::XTestDriver() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    const char* name = std::getenv("DISPLAY");
    error_ = std::string("cannot open display ") + (name != nullptr ? name : "(DISPLAY unset)");
    return;
  }
  // The handler is set for the whole process, not for this connection, and stays in place after
  // the driver is destroyed.
  XSetErrorHandler(quiet_error_handler);
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  // Without the extension the display stays open but ok() is false, which is what the other
  // methods check.
  has_xtest_ = XTestQueryExtension(display_, &event_base, &error_base, &major, &minor) != 0;
  if (!has_xtest_) error_ = "the display has no XTest extension";
}

XTestDriver::~XTestDriver() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Waits until the server has processed all requests sent so far; False keeps the events already
// queued.
void XTestDriver::sync() { XSync(display_, False); }

bool XTestDriver::find_window(pid_t pid, std::string_view title, std::chrono::milliseconds timeout) {
  if (!ok()) return false;
  // Forget the earlier window, so a search that times out leaves none selected.
  window_ = 0;
  return wait_until(
      [&] {
        // Toolkits may put the titled window below a frame of their own, so
        // the search goes two levels down.
        std::vector<Window> level = children_of(display_, DefaultRootWindow(display_));
        // Depth 0 looks at the root's children and depth 1 at their children. The tree is read
        // afresh on each poll, so windows created during the wait are found.
        for (int depth = 0; depth < 2 && window_ == 0; ++depth) {
          std::vector<Window> next;
          for (Window w : level) {
            // Either the process or the title is enough, but the window must also be viewable. A
            // match that is still hidden is passed over, its children are queued, and a later poll
            // can pick it up.
            if ((window_pid_is(display_, w, pid) || window_title_is(display_, w, title)) &&
                viewable(display_, w)) {
              window_ = w;
              break;
            }
            const std::vector<Window> below = children_of(display_, w);
            next.insert(next.end(), below.begin(), below.end());
          }
          level = std::move(next);
        }
        return window_ != 0;
      },
      timeout);
}

bool XTestDriver::window_viewable() { return ok() && window_ != 0 && viewable(display_, window_); }

int XTestDriver::window_width() {
  XWindowAttributes attributes{};
  if (!ok() || window_ == 0 || XGetWindowAttributes(display_, window_, &attributes) == 0) return 0;
  return attributes.width;
}

int XTestDriver::window_height() {
  XWindowAttributes attributes{};
  if (!ok() || window_ == 0 || XGetWindowAttributes(display_, window_, &attributes) == 0) return 0;
  return attributes.height;
}

void XTestDriver::focus() {
  if (!ok() || window_ == 0) return;
  // If the window stops being viewable, the focus falls back to whichever window the pointer is
  // in.
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  move_to(window_width() / 2, window_height() / 2);
  sync();
}

void XTestDriver::move_to(int x, int y) {
  if (!ok() || window_ == 0) return;
  // XTest moves in screen coordinates; the window's origin comes first.
  Window child = 0;
  int root_x = 0;
  int root_y = 0;
  // With the window's origin at (30, 40) on the screen, the point (10, 5) becomes (40, 45).
  XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &root_x, &root_y,
                        &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
  sync();
}

void XTestDriver::click(int x, int y, unsigned button) {
  if (!ok() || window_ == 0) return;
  move_to(x, y);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  sync();
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  sync();
}

// The button stays down after the call returns, so a press needs a matching call with down set to
// false.
void XTestDriver::set_button(unsigned button, bool down) {
  if (!ok() || window_ == 0) return;
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  sync();
}

// Does not check ok() itself; the callers do so first. Both cases of a letter share one key code,
// so the caller must hold Shift when the keysym needs it.
void XTestDriver::key(unsigned keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  // Zero means no key on the current map produces this keysym, and the event is dropped.
  if (code == 0) return;
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  sync();
}

void XTestDriver::type_text(std::string_view text) {
  if (!ok()) return;
  for (const char c : text) {
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into huge
    // keysyms.
    const auto keysym = static_cast<unsigned>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) continue;
    // Latin-1 keysyms equal their character; a character in the shifted
    // column of its key needs Shift held.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
                         XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
    // For 'A' the key's plain column holds 'a' and its shifted column 'A', so the events are Shift
    // down, key down, key up, Shift up.
    if (shifted) key(XK_Shift_L, true);
    key(keysym, true);
    key(keysym, false);
    if (shifted) key(XK_Shift_L, false);
  }
}

std::vector<unsigned> XTestDriver::keysyms(const std::vector<std::string>& names) const {
  std::vector<unsigned> syms;
  for (const std::string& name : names) {
    const KeySym sym = XStringToKeysym(name.c_str());
    // Unknown names are left out without an error, so the result can be shorter than the input.
    if (sym != NoSymbol) syms.push_back(static_cast<unsigned>(sym));
  }
  return syms;
}

void XTestDriver::press_chord(const std::vector<std::string>& keys) {
  if (!ok()) return;
  const std::vector<unsigned> syms = keysyms(keys);
  for (unsigned sym : syms) key(sym, true);
  // For Alt_L and F4 the events are Alt down, F4 down, F4 up, Alt up, so the modifier is held for
  // the whole tap.
  for (auto it = syms.rbegin(); it != syms.rend(); ++it) key(*it, false);
}

void XTestDriver::send_keys(const std::vector<std::pair<std::string, bool>>& events) {
  if (!ok()) return;
  for (const auto& [name, down] : events) {
    // Names are looked up one at a time so each keeps its own down flag; an unknown name gives an
    // empty list and its event is skipped.
    const std::vector<unsigned> syms = keysyms({name});
    for (unsigned sym : syms) key(sym, down);
  }
}

bool XTestDriver::hold_keys_until(const std::vector<std::string>& keys,
                                  const std::function<bool()>& condition,
                                  std::chrono::milliseconds timeout) {
  if (!ok()) return false;
  const std::vector<unsigned> syms = keysyms(keys);
  for (unsigned sym : syms) key(sym, true);
  const bool held = wait_until(condition, timeout);
  // Reached on a timeout as well, so the keys are let go whatever the condition answered.
  for (auto it = syms.rbegin(); it != syms.rend(); ++it) key(*it, false);
  return held;
}

bool XTestDriver::hold_button_until(int x, int y, const std::function<bool()>& condition,
                                    std::chrono::milliseconds timeout, unsigned button) {
  if (!ok() || window_ == 0) return false;
  move_to(x, y);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  sync();
  // The pointer stays put during the wait unless the condition moves it.
  const bool held = wait_until(condition, timeout);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  sync();
  return held;
}

ScreenPixel XTestDriver::pixel(int x, int y) {
  ScreenPixel out;
  if (!ok() || window_ == 0) return out;
  XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  // A zero mask means the image does not describe its colours by channel masks, and counting the
  // trailing zeros of 0 is undefined, so this check must come before the shifts.
  if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
    XDestroyImage(image);
    return out;
  }
  const unsigned long value = XGetPixel(image, 0, 0);
  // The count of trailing zeros is the channel's position: a mask of 0xFF0000 gives a shift of 16,
  // so 0x336699 yields 0x33 for red.
  out.r = static_cast<std::uint8_t>((value & image->red_mask) >> __builtin_ctzl(image->red_mask));
  out.g = static_cast<std::uint8_t>((value & image->green_mask) >> __builtin_ctzl(image->green_mask));
  out.b = static_cast<std::uint8_t>((value & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
  XDestroyImage(image);
  return out;
}

std::vector<ScreenPixel> XTestDriver::pixels(int x, int y, int width, int height) {
  std::vector<ScreenPixel> out;
  // The server refuses a read that reaches beyond the window, so a rectangle that does not fit
  // gives an empty result and is not clipped.
  if (!ok() || window_ == 0 || width <= 0 || height <= 0 || x < 0 || y < 0 ||
      x + width > window_width() || y + height > window_height()) {
    return out;
  }
  XImage* image = XGetImage(display_, window_, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr || image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
    if (image != nullptr) XDestroyImage(image);
    return out;
  }
  const int rs = __builtin_ctzl(image->red_mask);
  const int gs = __builtin_ctzl(image->green_mask);
  const int bs = __builtin_ctzl(image->blue_mask);
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const unsigned long v = XGetPixel(image, px, py);
      // Pixel (px, py) of the rectangle ends up at index py * width + px.
      out.push_back({static_cast<std::uint8_t>((v & image->red_mask) >> rs),
                     static_cast<std::uint8_t>((v & image->green_mask) >> gs),
                     static_cast<std::uint8_t>((v & image->blue_mask) >> bs)});
    }
  }
  XDestroyImage(image);
  return out;
}

int XTestDriver::count_colour(int x, int y, int width, int height, ScreenPixel colour,
                              int tolerance) {
  if (!ok() || window_ == 0 || width <= 0 || height <= 0) return 0;
  // Unlike pixels, this clips at the right and bottom edges: in a window 800 wide, x = 790 with
  // width 20 counts 10 columns. A negative x or y still gives 0, as does a vanished window, whose
  // size reads as 0.
  const int w = std::min(width, window_width() - x);
  const int h = std::min(height, window_height() - y);
  if (x < 0 || y < 0 || w <= 0 || h <= 0) return 0;
  XImage* image = XGetImage(display_, window_, x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr || image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
    if (image != nullptr) XDestroyImage(image);
    return 0;
  }
  const int rs = __builtin_ctzl(image->red_mask);
  const int gs = __builtin_ctzl(image->green_mask);
  const int bs = __builtin_ctzl(image->blue_mask);
  // The limit is inclusive and applies to each channel on its own: with tolerance 2, 10 matches 12
  // but not 13. All three channels must pass.
  auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
  int count = 0;
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      const unsigned long v = XGetPixel(image, px, py);
      if (near(static_cast<int>((v & image->red_mask) >> rs), colour.r) &&
          near(static_cast<int>((v & image->green_mask) >> gs), colour.g) &&
          near(static_cast<int>((v & image->blue_mask) >> bs), colour.b)) {
        ++count;
      }
    }
  }
  XDestroyImage(image);
  return count;
}

}  // namespace qm::test
