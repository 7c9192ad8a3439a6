// Which translator models carry a chat line from its language to the
// player's: one model when either side is English, else two chained through
// English; a missing pair is installed once per run.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "client/translation/chat_languages.h"

namespace chat_translator {

struct lang_pair {
  lang source = lang::unknown;
  lang target = lang::unknown;

  friend bool operator<(const lang_pair& a, const lang_pair& b) {
    return a.source != b.source ? a.source < b.source : a.target < b.target;
  }
  friend bool operator==(const lang_pair& a, const lang_pair& b) {
    return a.source == b.source && a.target == b.target;
  }
};

// Worker thread only. The model selection kept per request pair; a failed
// Translate of a pair drops its entry and an install empties the map.
std::map<lang_pair, nlohmann::json>& model_choices();
// Request pairs that found no model: never tried again this run.
std::set<lang_pair>& unavailable_pairs();
// Pairs whose install failed: never installed again this run.
std::set<lang_pair>& failed_installs();

// True when every pair of the plan has an installed model; `model_selection` is
// then {"model": ...} and, chained through English, "pivot". False leaves it.
bool ensure_model(lang source, lang target, nlohmann::json& model_selection);

// The entry of the translator's model list ("data" of ListModels) to use for
// one pair: an installed model whose target tag is exactly the target's code
// and whose source tags hold the source's. The first one this client
// installed wins, else the first one found; null when there is none.
const nlohmann::json* find_installed_model(const nlohmann::json& data, lang source, lang target);

// Whether an entry carries the marks this client's installer writes into
// the models it installs.
bool is_mozilla_model(const nlohmann::json& entry);

// Tests put their own model list and installer here; an empty function
// object brings back the translator's list and the real installer.
using ModelListSource = std::function<const nlohmann::json*(nlohmann::json& reply)>;
using ModelInstaller = std::function<bool(lang source, lang target)>;
void set_model_list_source(ModelListSource source);
void set_model_installer(ModelInstaller installer);

}  // namespace chat_translator
