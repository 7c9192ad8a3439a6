// What the translator link shares with the chat translation service that
// drives it: the worker's run flag, the stopped state, the status lines for
// the chat and the translator program's path.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>

namespace chat_translator {

// Set while the translation worker runs; a wait for the translator gives up
// within one poll once it is cleared, so shutting down never hangs on it.
extern std::atomic<bool> worker_run_flag;

// Set after three requests in a row went unanswered: chat translation is off
// until the client restarts.
extern std::atomic<bool> translation_stopped;

// A status line for the chat, from any thread; it reaches the chat at the
// main thread's next pump of the translation results (the service's result
// queue, where the translations travel too).
void post_status(std::string text);

// The translator executable, worked out once (exe_path) and then kept; may be
// empty. set_translator_exe replaces the kept path (tests).
const std::filesystem::path& translator_exe();
void set_translator_exe(std::filesystem::path exe);

}  // namespace chat_translator
