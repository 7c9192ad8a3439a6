// The page's commands: one dispatcher that reads {"cmd":...} messages with
// the minimal getters and turns each into its action, thread or event.
#pragma once

#include <string>
#include <string_view>

namespace qm::launcher {

// UI thread only.
void handle_web_message(std::string_view message);

// Set by "ready"; the fallback timer starts an update only while it is clear.
bool page_ready();
void reset_page_ready();

// http:// or https://, scheme letters in any case.
bool is_openable_url(std::string_view url);

struct WindowBox {
  int x;
  int y;
  int w;
  int h;
};
// The largest width or height a page may ask for.
inline constexpr int kMaxPageWindowSize = 16384;
// Keeps the horizontal centre and the top edge unless the window would pass
// the bottom of a screen `screen_h` high. The size is first clamped to
// 1..kMaxPageWindowSize.
WindowBox resize_rule(int left, int top, int right, int bottom, int w, int h, int screen_h);

// The launch argument text of a "launch" command.
std::string launch_arguments_for(bool beta_mode);

}  // namespace qm::launcher
