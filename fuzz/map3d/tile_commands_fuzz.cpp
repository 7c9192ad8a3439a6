// Any bytes as one line of the map editor's command file. A line that parses
// gives one of the four slash commands, every word of it a map name or a
// number, so nothing else the file held can reach the server.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/map3d/edit/tile_command_line.h"

namespace {

bool plain_word(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == ' ';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto command = map3d::parse_tile_command_line(line);
  if (!command) return 0;
  const std::string_view text = command->text;
  const bool known = text.rfind("/settile ", 0) == 0 || text.rfind("/setsafe ", 0) == 0 ||
                     text.rfind("/setteleport ", 0) == 0 || text.rfind("/delteleport ", 0) == 0;
  if (!known) std::abort();
  for (char c : text.substr(1)) {
    if (!plain_word(c)) std::abort();
  }
  if (text.size() > 200) std::abort();
  return 0;
}
