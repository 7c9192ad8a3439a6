#include "client/translation/chat_translator.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace chat_translator {
namespace {

struct Result {
  std::string text;
  std::string language;
  ResultCallback callback;
};

struct Queue {
  std::mutex mutex;
  std::vector<Result> results;
  std::atomic<bool> pending{false};
};

Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

void post_result(std::string text, std::string language, ResultCallback callback) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.results.push_back({std::move(text), std::move(language), std::move(callback)});
  q.pending = true;
}

void take_results(const NoticeCallback& fallback) {
  Queue& q = queue();
  if (!q.pending) return;
  std::vector<Result> taken;
  {
    std::lock_guard lock(q.mutex);
    taken.swap(q.results);
    q.pending = false;
  }
  for (const Result& result : taken) {
    if (result.callback) {
      result.callback(result.text, result.language);
    } else if (fallback) {
      fallback(result.text);
    }
  }
}

Engine& engine_slot() {
  static Engine engine;
  return engine;
}

void set_engine(Engine engine) { engine_slot() = std::move(engine); }

bool enqueue(const std::string& text, int target_language, ResultCallback done) {
  Engine& engine = engine_slot();
  if (!engine) return false;
  engine(text, target_language, std::move(done));
  return true;
}

// The worker starts with the translation client; there is none to stop yet.
void stop_worker() {}

}  // namespace chat_translator
