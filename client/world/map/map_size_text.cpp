// The map size of a map file's text header.
#include "client/world/map/map_size_text.h"

namespace {

// The number after `key`'s first occurrence, past blanks, '=' and tabs.
bool find_size_value(std::string_view text, std::string_view key, int& value) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) return false;
  std::size_t i = at + key.size();
  while (i < text.size() && (text[i] == ' ' || text[i] == '=' || text[i] == '\t')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  long long number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (number < 100000000) number = number * 10 + (text[i] - '0');
  }
  value = static_cast<int>(number);
  return true;
}

}  // namespace

bool parse_map_size_text(std::string_view text, int& width, int& height) {
  int x = 0;
  int y = 0;
  if (!find_size_value(text, "MAPSIZEX", x) || !find_size_value(text, "MAPSIZEY", y)) return false;
  width = x;
  height = y;
  return true;
}
