#include "client/windows/options/ui_language.h"

#include "client/render/text/utf8_text.h"

namespace {

struct LanguageTable {
  int language = 0;
  std::unordered_map<std::string, std::string> entries;
};

LanguageTable& table() {
  static LanguageTable instance;
  return instance;
}

}  // namespace

const char* translate_ui_text(const char* text) {
  if (text == nullptr) return nullptr;
  const auto& entries = table().entries;
  if (entries.empty()) return text;
  const auto it = entries.find(text);
  return it != entries.end() ? it->second.c_str() : text;
}

void load_language_table(int language) {
  // Converted texts hold translations of the old language.
  qm::shared::text::clear_text_cache();
  table().language = language;
  table().entries.clear();
}

int current_language() { return table().language; }

void replace_language_table(std::unordered_map<std::string, std::string> entries) {
  qm::shared::text::clear_text_cache();
  table().entries = std::move(entries);
}

