// Page event texts and their delivery.
#include "launcher/update/page_events.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

#include "launcher/text/text_utils.h"
#include "launcher/update/system_seams.h"

namespace qm::launcher {
namespace {

// Builds the JSON texts of the page events and passes them to an installed sink, with a second
// sink for window messages. The send functions build a text and give it to queue_page_event, which
// drops it when no sink is set. One mutex guards both sinks. Downloads report through
// make_download_progress, which thins out their events before they take the same path.
std::mutex sink_mutex;
std::function<void(const std::string&)> page_sink;
std::function<void(WindowMessage)> message_sink;

// Runs snprintf twice, first to measure and then to write. For "%d" with 42 the length is 2, and
// the limit of 3 leaves room for the closing NUL, which lands on the string's own terminator. A
// formatting error gives an empty string.
std::string format(const char* fmt, auto... args) {
  const int n = std::snprintf(nullptr, 0, fmt, args...);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  std::snprintf(out.data(), out.size() + 1, fmt, args...);
  return out;
}

const char* bool_text(bool b) { return b ? "true" : "false"; }

}  // namespace

void set_page_event_sink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(sink_mutex);
  page_sink = std::move(sink);
}

void set_window_message_sink(std::function<void(WindowMessage)> sink) {
  std::lock_guard lock(sink_mutex);
  message_sink = std::move(sink);
}

void queue_page_event(const std::string& json) {
  // The sink runs with the lock held, so once a setter returns the old sink is no longer running.
  // A sink must therefore not queue events, post messages or set sinks on the same thread: the
  // mutex is not recursive.
  std::lock_guard lock(sink_mutex);
  if (page_sink) page_sink(json);
}

void post_window_message(WindowMessage message) {
  std::lock_guard lock(sink_mutex);
  if (message_sink) message_sink(message);
}

std::string progress_event_json(std::string_view status, std::string_view state, double percent,
                                double file, uint64_t done, uint64_t total) {
  const std::string escaped = json_escape(status);
  // Copied into a string because a string_view need not end in NUL, which %s requires. Unlike
  // status it is not escaped, so callers must pass plain words.
  const std::string state_text = state.empty() ? std::string("idle") : std::string(state);
  return format(
      "{\"event\":\"progress\",\"status\":\"%s\",\"state\":\"%s\",\"percent\":%.3f,\"file\":%.3f,"
      "\"done\":%llu,\"total\":%llu}",
      escaped.c_str(), state_text.c_str(), percent, file, static_cast<unsigned long long>(done),
      static_cast<unsigned long long>(total));
}

std::string updating_event_json(bool updating) {
  return format("{\"event\":\"updating\",\"isUpdating\":%s}", bool_text(updating));
}

std::string server_status_event_json(bool online) {
  return format("{\"event\":\"serverStatus\",\"online\":%s}", bool_text(online));
}

std::string version_event_json(std::string_view version) {
  return "{\"event\":\"version\",\"value\":\"" + json_escape(version) + "\"}";
}

std::string update_available_event_json(int count, uint64_t bytes) {
  return format("{\"event\":\"updateAvailable\",\"pending\":%s,\"count\":%d,\"bytes\":%llu}",
                bool_text(count > 0), count, static_cast<unsigned long long>(bytes));
}

std::string update_complete_event_json(int downloaded, bool restart_needed) {
  return format("{\"event\":\"updateComplete\",\"downloaded\":%d,\"restartNeeded\":%s}", downloaded,
                bool_text(restart_needed));
}

void send_progress_event(std::string_view status, std::string_view state, double percent,
                         double file, uint64_t done, uint64_t total) {
  queue_page_event(progress_event_json(status, state, percent, file, done, total));
}

void send_updating_event(bool updating) { queue_page_event(updating_event_json(updating)); }
void send_server_status_event(bool online) { queue_page_event(server_status_event_json(online)); }
void send_version_event(std::string_view version) { queue_page_event(version_event_json(version)); }
void send_update_complete_event(int downloaded, bool restart_needed) {
  queue_page_event(update_complete_event_json(downloaded, restart_needed));
}

std::function<bool(uint64_t, uint64_t)> make_download_progress(std::string status,
                                                               uint64_t done_before,
                                                               uint64_t byte_total) {
  // Shared so copies of the reporter keep one throttle.
  auto last = std::make_shared<std::optional<uint64_t>>();
  return [status = std::move(status), done_before, byte_total, last](uint64_t received,
                                                                     uint64_t size) {
    const uint64_t now = tick_count_ms();
    // With events at 1000 ms, a call at 1049 is dropped and one at 1050 is sent. The last call of
    // a download can be dropped too, so the page may not see the file reach 1.
    if (*last && now - **last < 50) return true;
    *last = now;
    const double file = size == 0 ? 0.0 : std::min(1.0, static_cast<double>(received) / size);
    // Adds the bytes of earlier files: 300 before, 100 received and a total of 1000 give 0.4. A
    // zero total gives 0 instead of a division by zero.
    const uint64_t done = done_before + received;
    const double percent =
        byte_total == 0 ? 0.0 : std::min(1.0, static_cast<double>(done) / byte_total);
    send_progress_event(status, "working", percent, file, done, byte_total);
    return true;
  };
}

}  // namespace qm::launcher
