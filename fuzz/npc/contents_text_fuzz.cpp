// Feeds arbitrary bytes as a contents text: at most 300 non-empty lines are
// kept, packed from the first slot, and the text page finds its title and
// body among them.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "client/core/contents_lines.h"
#include "client/windows/npc/text_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ContentsTable table;
  const std::size_t stored = read_contents_lines(in, table);
  if (stored > kContentsSlots) __builtin_trap();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if ((table[i] != nullptr) != (i < stored)) __builtin_trap();
    if (table[i] != nullptr && (table[i]->text.empty() || table[i]->text.find('\n') != std::string::npos)) {
      __builtin_trap();
    }
  }
  const TextPage page = text_page_of(table);
  if (page.title.empty()) __builtin_trap();
  if (page.title_line >= static_cast<int>(stored)) __builtin_trap();
  if (page.body_lines != static_cast<int>(stored) - (page.title_line >= 0 ? 1 : 0)) __builtin_trap();
  return 0;
}
