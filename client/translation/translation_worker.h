// What the translation worker does with one queued chat line: cache, model,
// masking, the translator's answer and its clean-up. Worker thread only,
// apart from the seams, which tests set while no worker runs.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <unordered_map>

#include "client/translation/chat_languages.h"
#include "client/translation/chat_translator.h"
#include "client/translation/model_choice.h"

namespace chat_translator {

struct translate_request {
  lang source = lang::unknown;  // never unknown once queued
  lang target = lang::unknown;
  std::string text;
  ResultCallback callback;  // never empty once queued
};

// The worker thread's body: takes requests until the run flag clears, then
// ends the translator.
void worker_main();

// The text to hand back for one line; empty when there is nothing to show.
std::string process_request(const translate_request& request);

// Translations by source code + target code + U+001F + line; emptied whole
// when it would pass this many entries.
inline constexpr std::size_t kCacheLimit = 1024;
std::unordered_map<std::string, std::string>& translation_cache();
// Pairs whose failed Translate has been logged and shown already.
std::set<lang_pair>& reported_failures();

// Where the worker sends a Translate and makes a pair's model ready. Empty
// members restore the real ones (translate of the request client,
// ensure_model of the model choice).
struct worker_seams {
  std::function<int(const nlohmann::json& model_selection, const std::string& text, std::string& translation,
                    nlohmann::json& reply)>
      translate;
  std::function<bool(lang source, lang target, nlohmann::json& model_selection)> ensure_model;
};
void set_worker_seams(worker_seams seams);

// Back to the start-up state: empty cache, nothing reported, the real seams.
// Only while no worker runs (the service's process reset joins it first).
void reset_worker_state();

}  // namespace chat_translator
