// The current display mode comes from the X server's RandR extension; without
// a display (or with a server that reports no rate) the answer is 0.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/window_styling.h"

namespace platform {

int display_refresh_rate() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  int rate = 0;
  int event_base = 0;
  int error_base = 0;
  if (XRRQueryExtension(display, &event_base, &error_base)) {
    if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display))) {
      rate = XRRConfigCurrentRate(config);
      XRRFreeScreenConfigInfo(config);
    }
  }
  XCloseDisplay(display);
  return rate;
}

}  // namespace platform
