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

}  // namespace chat_translator
