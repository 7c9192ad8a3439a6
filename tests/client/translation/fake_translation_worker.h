// A stand-in translator behind the translation worker's seams: every
// Translate and model choice is recorded, answers come from a table, a gate
// can hold the worker inside Translate, and on the way out the worker is
// stopped and the real seams are back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/translation/chat_translator.h"
#include "client/translation/model_choice.h"
#include "client/translation/translation_worker.h"
#include "client/translation/translator_client.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "platform/executable_path.h"

namespace qm::test {

class FakeTranslationWorker {
 public:
  struct Answer {
    int result = chat_translator::kRequestAnswered;
    std::string translation;
    nlohmann::json reply = nlohmann::json::object();
  };
  struct Call {
    std::string model;  // the selection's "model"
    std::string text;
  };

  FakeTranslationWorker() {
    chat_translator::stop_worker();
    forget_worker_state();
    // Any file that exists stands for the installed translator.
    chat_translator::set_translator_exe(platform::executable_path());
    chat_translator::set_worker_seams(
        {[this](const nlohmann::json& selection, const std::string& text, std::string& translation,
                nlohmann::json& reply) { return translate(selection, text, translation, reply); },
         [this](chat_translator::lang source, chat_translator::lang target, nlohmann::json& selection) {
           return ensure_model(source, target, selection);
         }});
  }
  ~FakeTranslationWorker() {
    release();
    chat_translator::stop_worker();
    chat_translator::set_worker_seams({});
    chat_translator::set_translator_exe(chat_translator::exe_path());
    forget_worker_state();
  }
  FakeTranslationWorker(const FakeTranslationWorker&) = delete;
  FakeTranslationWorker& operator=(const FakeTranslationWorker&) = delete;

  // What Translate gives for `text`; unlisted texts come back as
  // "<text> (translated)".
  void answer(const std::string& text, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[text] = std::move(answer);
  }
  // Pairs whose model cannot be made ready: like the real choice, they are
  // marked unavailable for the run.
  void refuse_model(chat_translator::lang source, chat_translator::lang target) {
    std::lock_guard lock(mutex_);
    refused_.insert({source, target});
  }
  // Code run inside the model choice, on the worker.
  void on_ensure_model(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    ensure_action_ = std::move(action);
  }

  // From now on Translate waits until release() (or the worker's stop).
  void hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // True once `n` Translate calls have begun.
  bool wait_for_calls(std::size_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_ >= n; });
  }

  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<chat_translator::lang_pair> model_requests() const {
    std::lock_guard lock(mutex_);
    return model_requests_;
  }

  // Pumps the results as the frame loop does until `done` holds; false when
  // it still does not after ten seconds.
  static bool pump_until(const std::function<bool()>& done, const chat_translator::StatusSink& sink = {}) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      chat_translator::pump_results(sink);
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  static void forget_worker_state() {
    chat_translator::reset_worker_state();
    chat_translator::model_choices().clear();
    chat_translator::unavailable_pairs().clear();
    chat_translator::failed_installs().clear();
    chat_translator::translation_stopped = false;
  }

  int translate(const nlohmann::json& selection, const std::string& text, std::string& translation,
                nlohmann::json& reply) {
    std::unique_lock lock(mutex_);
    calls_.push_back({selection.value("model", std::string()), text});
    ++entered_;
    changed_.notify_all();
    // Polled, so a stop of the worker is never kept waiting on the gate.
    while (held_ && chat_translator::worker_run_flag.load()) {
      changed_.wait_for(lock, std::chrono::milliseconds(2));
    }
    const auto it = answers_.find(text);
    const Answer answer = it != answers_.end() ? it->second : Answer{chat_translator::kRequestAnswered,
                                                                     text + " (translated)", nlohmann::json::object()};
    translation = answer.result == chat_translator::kRequestAnswered ? answer.translation : std::string();
    reply = answer.reply;
    return answer.result;
  }

  bool ensure_model(chat_translator::lang source, chat_translator::lang target, nlohmann::json& selection) {
    std::function<void()> action;
    {
      std::lock_guard lock(mutex_);
      model_requests_.push_back({source, target});
      action = ensure_action_;
      if (refused_.count({source, target}) != 0) {
        chat_translator::unavailable_pairs().insert({source, target});
        return false;
      }
    }
    if (action) action();
    selection = nlohmann::json{{"model", std::string(chat_translator::language_code(source)) +
                                        chat_translator::language_code(target)}};
    return true;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Answer> answers_;
  std::set<chat_translator::lang_pair> refused_;
  std::function<void()> ensure_action_;
  std::vector<Call> calls_;
  std::vector<chat_translator::lang_pair> model_requests_;
  std::size_t entered_ = 0;
  bool held_ = false;
};

}  // namespace qm::test
