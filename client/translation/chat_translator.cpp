#include "client/translation/chat_translator.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/translation/translation_worker.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "client/translation/translator_texts.h"

namespace chat_translator {
namespace {

struct translate_result {
  ResultCallback callback;  // empty for a status line
  std::string text;
  lang language = lang::unknown;
};

struct Service {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<translate_request> requests;
  std::vector<translate_result> results;
  // Read without the mutex by the pump's fast check; written under it.
  std::atomic<bool> results_pending{false};
  std::thread worker;

  // The game stops the worker on its way out; this only keeps an exit
  // without that from aborting the process.
  ~Service() {
    worker_run_flag = false;
    { std::lock_guard lock(mutex); }
    wake.notify_all();
    if (worker.joinable()) worker.join();
  }
};

Service& service() {
  static Service s;
  return s;
}

void post_result(translate_result result) {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  s.results.push_back(std::move(result));
  s.results_pending = true;
}

// Clears the run flag and waits for the worker to leave. The flag is cleared
// before the mutex is taken for the wake-up, so a worker about to wait sees
// it either way.
void end_worker() {
  Service& s = service();
  worker_run_flag = false;
  { std::lock_guard lock(s.mutex); }
  s.wake.notify_all();
  if (s.worker.joinable()) s.worker.join();
}

void drop_queues() {
  Service& s = service();
  std::deque<translate_request> requests;
  std::vector<translate_result> results;
  {
    std::lock_guard lock(s.mutex);
    requests.swap(s.requests);
    results.swap(s.results);
    s.results_pending = false;
  }
  // The callbacks go out of scope here, outside the lock.
}

void reset_service() {
  end_worker();
  drop_queues();
  reset_worker_state();
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_service);

bool is_target(unsigned target) {
  return target >= static_cast<unsigned>(lang::english) && target <= static_cast<unsigned>(lang::japanese);
}

}  // namespace

void post_status(std::string text) { post_result({ResultCallback(), std::move(text), lang::unknown}); }

void enqueue(std::string text, unsigned target, ResultCallback callback) {
  if (!callback) return;
  const lang source = text.empty() ? lang::unknown : guess_language(text);
  if (!is_target(target) || source == lang::unknown || static_cast<unsigned>(source) == target) {
    callback(std::string(), source);
    return;
  }

  Service& s = service();
  // A worker whose flag was cleared behind the service's back is leaving;
  // it is joined before a new one takes over.
  if (!worker_run_flag.load() || !s.worker.joinable()) {
    if (s.worker.joinable()) end_worker();
    worker_run_flag = true;
    s.worker = std::thread(worker_main);
  }

  {
    std::lock_guard lock(s.mutex);
    if (s.requests.size() < kMaxWaitingLines) {
      s.requests.push_back({source, static_cast<lang>(target), std::move(text), std::move(callback)});
    } else {
      s.results.push_back({std::move(callback), std::string(), source});
      s.results_pending = true;
    }
  }
  s.wake.notify_one();
}

void pump_results(const StatusSink& sink) {
  Service& s = service();
  if (!s.results_pending.load()) return;
  std::vector<translate_result> taken;
  {
    std::lock_guard lock(s.mutex);
    taken.swap(s.results);
    s.results_pending = false;
  }
  for (translate_result& result : taken) {
    if (result.callback) {
      result.callback(std::move(result.text), result.language);
    } else if (sink) {
      sink(result.text);
    }
  }
}

void stop_worker() {
  Service& s = service();
  if (worker_run_flag.load() || s.worker.joinable()) end_worker();
  drop_queues();
}

void worker_main() {
  Service& s = service();
  while (worker_run_flag.load()) {
    translate_request request;
    {
      std::unique_lock lock(s.mutex);
      s.wake.wait(lock, [&s] { return !worker_run_flag.load() || !s.requests.empty(); });
      if (!worker_run_flag.load()) break;
      request = std::move(s.requests.front());
      s.requests.pop_front();
    }
    std::string text;
    try {
      text = process_request(request);
    } catch (const std::exception& error) {
      // A reply field of an unexpected type, for one: this line fails alone.
      qm::logger::write(0, qm::logger::warn, std::string(texts::kExceptionLog) + error.what());
      text.clear();
    } catch (...) {
      text.clear();
    }
    post_result({std::move(request.callback), std::move(text), request.source});
  }
  // Started on this thread, the translator must end with it.
  stop_process();
}

}  // namespace chat_translator
