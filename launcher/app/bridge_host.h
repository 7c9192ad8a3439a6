// What the page bridge asks of the window side, and how it starts workers.
// The GTK window installs the real host; tests install a recorder, so every
// command can be followed without a display.
#pragma once

#include <functional>
#include <string>

namespace qm::launcher {

class BridgeHost {
 public:
  virtual ~BridgeHost() = default;
  virtual void apply_window_shape(bool settings) = 0;
  virtual void open_panel_window(const std::string& view) = 0;
  virtual void close_panel_window() = 0;
  virtual void resize_window(int w, int h) = 0;
  virtual void minimize_window() = 0;
  virtual void close_launcher() = 0;
  virtual void drag_window() = 0;
  virtual void restart_launcher() = 0;
  virtual void open_url(const std::string& url) = 0;
  // Posted from any thread; runs on the UI thread.
  virtual void post_close() = 0;
  virtual void show_message(const std::string& caption, const std::string& text) = 0;
};

// Null until the window exists: commands that need a window then do nothing.
void set_bridge_host(BridgeHost* host);
BridgeHost* bridge_host();

// Runs a worker body: a detached thread in the program, whatever the test
// wants in the tests. The kind names the thread for recorders.
using WorkerStarter = std::function<void(const char* kind, std::function<void()> body)>;
void set_worker_starter(WorkerStarter starter);
void start_worker(const char* kind, std::function<void()> body);

}  // namespace qm::launcher
