// Records what the page bridge does: host calls, workers started (run on
// request, not on their own threads), page events and toasts.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "launcher/app/bridge_host.h"
#include "launcher/app/toast.h"
#include "launcher/update/page_events.h"

namespace qm::test {

class RecordingHost : public launcher::BridgeHost {
 public:
  void apply_window_shape(bool settings) override { add(settings ? "shape:settings" : "shape:main"); }
  void open_panel_window(const std::string& view) override { add("panel:" + view); }
  void close_panel_window() override { add("panel-close"); }
  void resize_window(int w, int h) override { add("resize:" + std::to_string(w) + "x" + std::to_string(h)); }
  void minimize_window() override { add("minimize"); }
  void close_launcher() override { add("close"); }
  void drag_window() override { add("drag"); }
  void restart_launcher() override { add("restart"); }
  void open_url(const std::string& url) override { add("url:" + url); }
  void post_close() override { add("post-close"); }
  void show_message(const std::string& caption, const std::string& text) override {
    add("message:" + caption + ":" + text);
  }

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void add(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// Installs the recorder for the scope.
class BridgeRecorder {
 public:
  BridgeRecorder() {
    launcher::set_bridge_host(&host);
    launcher::set_worker_starter([this](const char* kind, std::function<void()> body) {
      std::lock_guard lock(mutex_);
      workers_.emplace_back(kind, std::move(body));
    });
    launcher::set_page_event_sink([this](const std::string& json) {
      std::lock_guard lock(mutex_);
      events_.push_back(json);
    });
    launcher::set_toast_sink([this](const launcher::ToastRecord& toast) {
      std::lock_guard lock(mutex_);
      toasts_.push_back(toast);
    });
  }
  ~BridgeRecorder() {
    launcher::set_bridge_host(nullptr);
    launcher::set_worker_starter({});
    launcher::set_page_event_sink({});
    launcher::set_toast_sink({});
  }

  std::vector<std::string> worker_kinds() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> kinds;
    for (const auto& w : workers_) kinds.push_back(w.first);
    return kinds;
  }
  // Runs the started workers of `kind` (all when empty) on this thread, in order.
  void run_workers(const std::string& kind = "") {
    std::vector<std::function<void()>> bodies;
    {
      std::lock_guard lock(mutex_);
      for (auto it = workers_.begin(); it != workers_.end();) {
        if (kind.empty() || it->first == kind) {
          bodies.push_back(std::move(it->second));
          it = workers_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& body : bodies) body();
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<launcher::ToastRecord> toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    workers_.clear();
    events_.clear();
    toasts_.clear();
  }

  RecordingHost host;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::function<void()>>> workers_;
  std::vector<std::string> events_;
  std::vector<launcher::ToastRecord> toasts_;
};

}  // namespace qm::test
