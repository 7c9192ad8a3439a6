/*
 * Turns one chat line into its translation, or into an empty string when there is nothing to show.
 * A request passes the stop flag and the unavailable pairs, then the cache, then the check for the
 * executable; after that a model is chosen for the language pair and the line is masked, sent,
 * unmasked and cleaned. Finished results go into the cache, while failures and missing answers do
 * not, so such a line is tried again when it recurs. The cache, the reports already made and the
 * seams live in one static state without a lock.
 */
#include "client/translation/translation_worker.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "client/base/logger.h"
#include "client/translation/term_masking.h"
#include "client/translation/translator_client.h"
#include "client/translation/translator_runtime.h"
#include "client/translation/translator_texts.h"

namespace chat_translator {
namespace {

constexpr char kKeySeparator[] = "\x1f";

struct WorkerState {
  std::unordered_map<std::string, std::string> cache;
  std::set<lang_pair> reported;
  bool missing_exe_reported = false;
  worker_seams seams;
};

WorkerState& state() {
  static WorkerState s;
  return s;
}

int send_translate(const nlohmann::json& selection, const std::string& text, std::string& translation,
                   nlohmann::json& reply) {
  const worker_seams& seams = state().seams;
  if (seams.translate) return seams.translate(selection, text, translation, reply);
  return translate(selection, text, translation, reply);
}

bool make_model_ready(lang source, lang target, nlohmann::json& selection) {
  const worker_seams& seams = state().seams;
  if (seams.ensure_model) return seams.ensure_model(source, target, selection);
  return ensure_model(source, target, selection);
}

// Checked for every line, so a translator installed while the client runs
// is used from the next line on.
bool translator_present() {
  const std::filesystem::path& exe = translator_exe();
  if (exe.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(exe, error) && !error;
}

bool needs_name_protection(lang target) {
  return target == lang::korean || target == lang::chinese || target == lang::japanese;
}

// Forgets the chosen model on every failure, so the pair's next line goes through make_model_ready
// again. The log and status lines come once per pair: insert yields false for a pair already in
// the set.
void report_pair_failure(const lang_pair& pair, const nlohmann::json& reply) {
  model_choices().erase(pair);
  if (!reported_failures().insert(pair).second) return;
  const std::string error = string_member(reply, "error");
  qm::logger::write(0, qm::logger::warn,
                    std::string(texts::kPairFailedLogPrefix) + language_code(pair.source) + texts::kPairArrow +
                        language_code(pair.target) + texts::kPairFailedLogMiddle + error);
  post_status(std::string(texts::kPairFailedStatusPrefix) + native_language_name(pair.source) + texts::kPairArrow +
              native_language_name(pair.target) + texts::kPairFailedStatusSuffix);
}

}  // namespace

std::unordered_map<std::string, std::string>& translation_cache() { return state().cache; }

std::set<lang_pair>& reported_failures() { return state().reported; }

void set_worker_seams(worker_seams seams) { state().seams = std::move(seams); }

void reset_worker_state() { state() = WorkerState{}; }

std::string process_request(const translate_request& request) {
  if (translation_stopped.load()) return {};
  const lang_pair pair{request.source, request.target};
  if (unavailable_pairs().count(pair) != 0) return {};

  const std::string key =
      std::string(language_code(request.source)) + language_code(request.target) + kKeySeparator + request.text;
  WorkerState& s = state();
  // A hit may be an empty string, stored when the translation matched the original; it is returned
  // as it is, without asking the translator again. Looking here before the executable check keeps
  // known lines working even when the program is gone.
  if (const auto hit = s.cache.find(key); hit != s.cache.end()) return hit->second;

  if (!translator_present()) {
    if (!s.missing_exe_reported) {
      s.missing_exe_reported = true;
      qm::logger::write(0, qm::logger::warn, texts::kMissingExeLog);
      post_status(texts::kMissingExeStatus);
    }
    return {};
  }

  auto choice = model_choices().find(pair);
  if (choice == model_choices().end()) {
    nlohmann::json selection;
    // Nothing is stored for the pair here, so its next line asks for a model again.
    if (!make_model_ready(request.source, request.target, selection)) return {};
    choice = model_choices().insert_or_assign(pair, std::move(selection)).first;
  }
  // Copied: a failure below drops the entry it would point into.
  const nlohmann::json selection = choice->second;

  const masked_text masked = mask_terms(request.text, needs_name_protection(request.target));
  std::string translation;
  nlohmann::json reply;
  int result = send_translate(selection, masked.masked, translation, reply);
  if (result == kRequestAnswered && !restore_placeholders(translation, masked)) {
    // The model spoilt a placeholder: the line as typed does better than a
    // translation with a hole in it.
    reply = nlohmann::json();
    // The plain text holds no placeholders, so this second answer needs no restoring. It replaces
    // the first result entirely, and the checks below judge this one.
    result = send_translate(selection, masked.plain, translation, reply);
  }
  if (result == kRequestFailed) {
    report_pair_failure(pair, reply);
    return {};
  }
  // No answer was already counted and announced by the request client, so the line is dropped
  // quietly and stays out of the cache.
  if (result != kRequestAnswered) return {};

  std::string text = clean_translation(translation);
  // Differing at most in case and accents, it tells the reader nothing new.
  if (fold_text(text) == fold_text(request.text)) text.clear();
  // With 1024 entries present the cache is emptied first and then holds just this line, so it
  // never grows past the limit.
  if (s.cache.size() >= kCacheLimit) s.cache.clear();
  s.cache.insert_or_assign(key, text);
  return text;
}

}  // namespace chat_translator
