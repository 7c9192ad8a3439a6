// Nothing fills these records yet: the server message that carries them is
// not read, so every character shows no statistics.
#include "client/world/notify/character_stats.h"

#include <map>

namespace {

constexpr std::size_t kNameMax = 11;

std::map<std::string, CharacterStats>& records() {
  static std::map<std::string, CharacterStats> table;
  return table;
}

}  // namespace

const CharacterStats* character_stats(const std::string& name) {
  const auto it = records().find(name.substr(0, kNameMax));
  return it == records().end() ? nullptr : &it->second;
}

void store_character_stats(const std::string& name, const CharacterStats& stats) {
  records()[name.substr(0, kNameMax)] = stats;
}

void clear_character_stats() { records().clear(); }
