// Page messages (any bytes) through the command dispatcher, with a window
// that applies the resize rule to what it is given, workers that are never
// run (they would reach the network) and the game folder in a scratch folder.
// The resize rule also gets the page's numbers directly as window edges.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "fuzz/launcher/fuzz_folder.h"
#include "launcher/app/bridge_host.h"
#include "launcher/app/page_bridge.h"
#include "launcher/text/text_utils.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "platform/message_box.h"

namespace {

using namespace qm::launcher;

class FuzzHost final : public BridgeHost {
 public:
  void apply_window_shape(bool) override {}
  void open_panel_window(const std::string&) override {}
  void close_panel_window() override {}
  void resize_window(int w, int h) override {
    if (w <= 0 || h <= 0 || w > kMaxPageWindowSize || h > kMaxPageWindowSize) std::terminate();
    const WindowBox box = resize_rule(100, 50, 900, 650, w, h, 1080);
    if (box.w != w || box.h != h) std::terminate();
  }
  void minimize_window() override {}
  void close_launcher() override {}
  void drag_window() override {}
  void restart_launcher() override {}
  void open_url(const std::string& url) override {
    if (!is_openable_url(url)) std::terminate();
  }
  void post_close() override {}
  void show_message(const std::string&, const std::string&) override {}
};

bool set_up() {
  const std::string& dir = qm::fuzz::scratch_folder();
  ::setenv("HOME", dir.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  ::unsetenv("LOCALAPPDATA");
  ::unsetenv("APPDATA");
  set_launcher_dir(dir);
  launcher_config().host = "127.0.0.1";
  launcher_config().port = 1;
  static FuzzHost host;
  set_bridge_host(&host);
  set_worker_starter([](const char*, std::function<void()>) {});
  set_page_event_sink([](const std::string&) {});
  platform::set_message_box_sink([](std::string_view, std::string_view) {});
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  handle_web_message(message);
  resize_rule(json_get_int(message, "left", 0), json_get_int(message, "top", 0), json_get_int(message, "right", 0),
              json_get_int(message, "bottom", 0), json_get_int(message, "w", 800), json_get_int(message, "h", 600),
              json_get_int(message, "screen", 1080));
  return 0;
}
