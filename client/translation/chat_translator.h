// The chat translation service: other players' lines go to one worker thread
// that drives the translator, and their results (and the service's status
// lines) come back to the main thread once per frame.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "client/translation/chat_languages.h"

namespace chat_translator {

// The text to show (empty: show nothing) and the language guessed for the
// untranslated line.
using ResultCallback = std::function<void(std::string, lang)>;
// Receives each status line at the pump.
using StatusSink = std::function<void(const std::string&)>;

// Main thread. Guesses the line's language; a line that needs no translation
// (unknown language, already the target, a target outside english..japanese)
// gets its callback at once with an empty text. Otherwise the line waits for
// the worker, which starts on demand; a line that finds the queue full comes
// back empty at a later pump.
void enqueue(std::string text, unsigned target, ResultCallback callback);

// Main thread, once per frame: runs the callbacks of the finished lines and
// hands status lines to `sink`, in the order they were finished.
void pump_results(const StatusSink& sink);

// Main thread. Ends the worker (a waiting request gives up within one poll of
// the translator's pipe) and the translator with it, and drops whatever was
// still queued either way, so nothing of this run reaches a later worker.
void stop_worker();

// At most this many lines wait for the worker.
inline constexpr std::size_t kMaxWaitingLines = 64;

}  // namespace chat_translator
