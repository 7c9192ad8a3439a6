// The notification toast: any thread queues one; the window side shows it in
// the bottom-right corner of the work area for 8 seconds.
#pragma once

#include <functional>
#include <string>

namespace qm::launcher {

struct ToastRecord {
  std::string title;
  std::string body;
  bool is_error = false;
};

// Installed by the main window (and by tests); with none installed a toast is
// dropped, as before the window exists.
void set_toast_sink(std::function<void(const ToastRecord&)> sink);
void queue_toast(const std::string& title, const std::string& body, bool is_error);

inline constexpr int kToastWidth = 440;
inline constexpr int kToastHeight = 126;
inline constexpr int kToastMilliseconds = 8000;

struct ToastPlacement {
  int x;
  int y;
};
// 16 pixels inside the work area's right and bottom edges.
ToastPlacement toast_placement(int work_right, int work_bottom);

struct ToastColours {
  unsigned background;  // 0xRRGGBB
  unsigned frame;
  unsigned title;
  unsigned body;
};
ToastColours toast_colours(bool is_error);

}  // namespace qm::launcher
