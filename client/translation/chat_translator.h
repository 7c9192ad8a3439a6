// Hands finished chat translations from the translation worker to the main
// thread, where their callbacks run.
#pragma once

#include <functional>
#include <string>

namespace chat_translator {

using ResultCallback = std::function<void(const std::string& text, const std::string& language)>;
using NoticeCallback = std::function<void(const std::string& text)>;

// Called by the worker: queues one finished result. A result without a
// callback is a notice for `fallback` of take_results.
void post_result(std::string text, std::string language, ResultCallback callback);

// Main thread: runs every queued result's callback, or `fallback` for notices.
void take_results(const NoticeCallback& fallback);

void stop_worker();

// The engine a request goes to; it answers through post_result (later, from
// its worker) or calls `done` itself. None is installed until the
// translation client starts one.
using Engine =
    std::function<void(const std::string& text, int target_language, ResultCallback done)>;
void set_engine(Engine engine);

// Queues `text` for `target_language`; false, and `done` never runs, while
// no engine is there.
bool enqueue(const std::string& text, int target_language, ResultCallback done);

}  // namespace chat_translator
