/*
 * Splits text into CMsg records stored from slot 0 without gaps, stopping when the table is full
 * and leaving later slots as they were.
 */
#include "client/core/contents_lines.h"

std::size_t split_game_messages(const std::string& text, ContentsTable& table) {
  std::size_t stored = 0;
  std::size_t position = 0;
  while (position < text.size() && stored < table.size()) {
    const std::size_t separator = text.find_first_of(";\n", position);
    const std::size_t end = separator == std::string::npos ? text.size() : separator;
    // Two separators in a row give an empty segment: "a;;b" fills two slots, not three.
    if (end > position) table[stored++] = std::make_unique<CMsg>(0, text.substr(position, end - position), 0);
    if (separator == std::string::npos) break;
    position = separator + 1;
  }
  return stored;
}

std::size_t read_contents_lines(std::istream& in, ContentsTable& table) {
  std::size_t stored = 0;
  std::string line;
  while (stored < table.size() && std::getline(in, line)) {
    if (!line.empty()) table[stored++] = std::make_unique<CMsg>(0, line, 0);
  }
  return stored;
}
