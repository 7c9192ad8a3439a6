// Events the update side sends to the launcher's page, with their exact
// texts, and the private window messages a run posts when it ends. Workers
// reach the page only through `queue_page_event`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qm::launcher {

enum class WindowMessage { kReloadPage, kRestartPrompt };

// Where queued events and posted messages go: the main window once it exists
// (the window installs these), a test's recorder in the tests. With no sink
// installed they are dropped, as with no main window.
void set_page_event_sink(std::function<void(const std::string&)> sink);
void set_window_message_sink(std::function<void(WindowMessage)> sink);

void queue_page_event(const std::string& json);
void post_window_message(WindowMessage message);

// The texts, also used by tests to compare byte for byte.
std::string progress_event_json(std::string_view status, std::string_view state, double percent,
                                double file, uint64_t done, uint64_t total);
std::string updating_event_json(bool updating);
std::string server_status_event_json(bool online);
std::string version_event_json(std::string_view version);
std::string update_available_event_json(int count, uint64_t bytes);
std::string update_complete_event_json(int downloaded, bool restart_needed);

void send_progress_event(std::string_view status, std::string_view state, double percent,
                         double file, uint64_t done, uint64_t total);
void send_updating_event(bool updating);
void send_server_status_event(bool online);
void send_version_event(std::string_view version);
void send_update_complete_event(int downloaded, bool restart_needed);

// The progress reporter handed to each download: at most one event per 50 ms
// of `tick_count_ms`, the first call at once; it never cancels.
std::function<bool(uint64_t, uint64_t)> make_download_progress(std::string status,
                                                               uint64_t done_before,
                                                               uint64_t byte_total);

}  // namespace qm::launcher
