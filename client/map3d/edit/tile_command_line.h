// One line of the map editor's command file ("mapdata/casillas_cmd.txt") read
// into the slash command the game master's client sends for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace map3d {

struct tile_command_t {
  std::int64_t sequence = 0;
  std::string text;  // "/settile ...", "/setsafe ...", "/setteleport ...", "/delteleport ..."
  bool operator==(const tile_command_t&) const = default;
};

// Map names in a command: 1 to 31 ASCII letters, digits, '_' or '-'.
inline constexpr std::size_t kTileCommandNameMax = 31;
bool is_tile_command_name(std::string_view word);

// None for a line that is malformed or fails its checks; fields after the
// last one a command takes are ignored.
std::optional<tile_command_t> parse_tile_command_line(std::string_view line);

}  // namespace map3d
