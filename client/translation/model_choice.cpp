/*
 * Turns a request's language pair into the ids of the models that serve it. ensure_model plans one
 * or two hops, lists the translator's models, tries an install for a hop without a marked model,
 * and, if anything was installed, stops the translator and lists again before picking one id per
 * hop. Function-local statics carry what the run has learned from call to call. ensure_model
 * neither consults unavailable_pairs nor fills model_choices, so both are up to its caller.
 */
#include "client/translation/model_choice.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/base/static_reset.h"
#include "client/translation/model_install.h"
#include "client/translation/translator_client.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "client/translation/translator_texts.h"

namespace chat_translator {

namespace {

struct Seams {
  ModelListSource list;
  ModelInstaller install;
};

Seams& seams() {
  static Seams s;
  return s;
}

// Puts every static of this file back to its first state, so installs that failed can be tried
// again; a new static needs its line here.
void reset_model_choice() {
  model_choices().clear();
  unavailable_pairs().clear();
  failed_installs().clear();
  seams() = Seams{};
}

// The initializer runs for its side effect, the registration; nothing reads the value.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_model_choice);

// The result may point into `reply`, so `reply` has to outlive it and stay unchanged meanwhile.
const nlohmann::json* fetch_model_list(nlohmann::json& reply) {
  if (seams().list) return seams().list(reply);
  return list_models(reply);
}

bool run_install(lang source, lang target) {
  if (seams().install) return seams().install(source, target);
  return install_model(source, target);
}

// English is the pivot: a pair without it goes through English.
std::vector<lang_pair> pair_plan(lang source, lang target) {
  if (source == lang::english || target == lang::english) return {{source, target}};
  return {{source, lang::english}, {lang::english, target}};
}

bool ends_with(const std::string& text, std::string_view end) {
  // The size test comes first: with a shorter text the subtraction would wrap around.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A "local" of another type than boolean counts as not installed rather than
// ending the whole choice with a type error.
bool is_local(const nlohmann::json& entry) {
  const auto it = entry.find("local");
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

bool is_candidate(const nlohmann::json& entry, std::string_view source_code, std::string_view target_code) {
  if (!entry.is_object() || !is_local(entry)) return false;
  if (string_member(entry, "trgTag") != target_code) return false;
  // The source codes are the keys of "srcTags", the form model_info_text writes; the values play
  // no part.
  const nlohmann::json* sources = object_member(entry, "srcTags");
  return sources != nullptr && sources->contains(std::string(source_code));
}

}  // namespace

std::map<lang_pair, nlohmann::json>& model_choices() {
  static std::map<lang_pair, nlohmann::json> choices;
  return choices;
}

std::set<lang_pair>& unavailable_pairs() {
  static std::set<lang_pair> pairs;
  return pairs;
}

std::set<lang_pair>& failed_installs() {
  static std::set<lang_pair> pairs;
  return pairs;
}

void set_model_list_source(ModelListSource source) { seams().list = std::move(source); }
void set_model_installer(ModelInstaller installer) { seams().install = std::move(installer); }

bool is_mozilla_model(const nlohmann::json& entry) {
  constexpr std::string_view kShortNameMark = "-mozilla";
  // One mark is enough. JSON keys are case-sensitive, hence the second look-up for "shortname".
  if (ends_with(string_member(entry, "shortName"), kShortNameMark)) return true;
  if (ends_with(string_member(entry, "shortname"), kShortNameMark)) return true;
  if (string_member(entry, "repository") == "Mozilla") return true;
  return ends_with(string_member(entry, "modelName"), "(Mozilla)");
}

const nlohmann::json* find_installed_model(const nlohmann::json& data, lang source, lang target) {
  const std::string_view source_code = language_code(source);
  const std::string_view target_code = language_code(target);
  // A language without a code would match entries that name none.
  if (!data.is_array() || source_code.empty() || target_code.empty()) return nullptr;
  const nlohmann::json* choice = nullptr;
  // Once true, the choice is final: foreign A, marked B, marked C yields B, while foreign A,
  // foreign D yields A.
  bool choice_ours = false;
  for (const nlohmann::json& entry : data) {
    if (!is_candidate(entry, source_code, target_code)) continue;
    if (choice == nullptr) {
      choice = &entry;
      choice_ours = is_mozilla_model(entry);
    } else if (!choice_ours && is_mozilla_model(entry)) {
      choice = &entry;
      choice_ours = true;
    }
  }
  return choice;
}

bool ensure_model(lang source, lang target, nlohmann::json& model_selection) {
  const std::vector<lang_pair> plan = pair_plan(source, target);
  nlohmann::json reply;
  const nlohmann::json* models = fetch_model_list(reply);
  if (models == nullptr) return false;

  bool installed = false;
  for (const lang_pair& pair : plan) {
    const nlohmann::json* found = find_installed_model(*models, pair.source, pair.target);
    // A model without the marks does not prevent an install, but it still serves as the fallback
    // below if that install fails.
    if (found != nullptr && is_mozilla_model(*found)) continue;
    if (failed_installs().count(pair) != 0) continue;
    if (run_install(pair.source, pair.target)) {
      installed = true;
    } else {
      // Recorded per hop, so another request sharing this hop skips the install too. The loop goes
      // on, as the other hop may still succeed.
      failed_installs().insert(pair);
    }
  }

  if (installed) {
    // Only a freshly started translator lists the folders installed meanwhile.
    stop_process();
    // Selections made earlier may name a model that a newly installed one now outranks.
    model_choices().clear();
    reply = nlohmann::json();
    models = fetch_model_list(reply);
    // No list says nothing about the pair, so it is not marked unavailable.
    if (models == nullptr) return false;
  }

  std::vector<std::string> ids;
  for (const lang_pair& pair : plan) {
    const nlohmann::json* found = find_installed_model(*models, pair.source, pair.target);
    if (found == nullptr) {
      if (failed_installs().count(pair) == 0) {
        // Names the side that is not English: both hops of Japanese to English and back name
        // Japanese.
        const lang named = pair.source == lang::english ? pair.target : pair.source;
        post_status(std::string(texts::kStatusPrefix) + native_language_name(named) + texts::kNotAvailableEnd);
      }
      // Records the whole request, not the hop, so a hop that does have a model stays usable for
      // other requests.
      unavailable_pairs().insert({source, target});
      return false;
    }
    ids.push_back(string_member(*found, "id"));
  }

  nlohmann::json selection = nlohmann::json::object();
  // The ids follow the plan's order: ids[0] translates into English and ids[1] out of it when
  // there are two hops.
  selection["model"] = ids[0];
  if (ids.size() > 1) selection["pivot"] = ids[1];
  model_selection = std::move(selection);
  if (installed) {
    post_status(std::string(texts::kStatusPrefix) + native_language_name(source) + texts::kPairArrow +
                native_language_name(target) + texts::kReadyEnd);
  }
  return true;
}

}  // namespace chat_translator
