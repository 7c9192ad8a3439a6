#include "client/translation/model_choice.h"

namespace chat_translator {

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

bool ensure_model(lang, lang, nlohmann::json&) { return false; }

}  // namespace chat_translator
