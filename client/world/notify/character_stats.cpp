// The process-wide statistics table the character selection screen reads; it
// is filled by the alias message and lives until the program ends.
#include "client/world/notify/character_stats.h"

#include <map>

namespace {

std::map<std::string, CharacterStats>& records() {
  static std::map<std::string, CharacterStats> table;
  return table;
}

std::string key_of(const std::string& name) {
  return lowercase_name(name.c_str(), kCharacterStatsNameMax);
}

}  // namespace

std::string lowercase_name(const char* text, std::size_t n) {
  std::string out;
  if (text == nullptr) return out;
  for (std::size_t i = 0; i < n && text[i] != '\0'; ++i) {
    // ASCII only: the result must not depend on the process locale.
    const char c = text[i];
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

const CharacterStats* find_character_stats(const std::string& name) {
  if (name.empty()) return nullptr;
  const auto it = records().find(key_of(name));
  return it == records().end() ? nullptr : &it->second;
}

void store_character_stats(const std::string& name, const CharacterStats& stats) {
  const std::string key = key_of(name);
  if (!key.empty()) records()[key] = stats;
}

void clear_character_stats() { records().clear(); }
