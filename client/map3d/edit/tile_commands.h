// The relay from the map editor's command file to the server: new lines of
// "mapdata/casillas_cmd.txt" go out as the game master's slash commands,
// twice a second, while the setting `gm.tileCommandFile` is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "client/map3d/edit/tile_command_line.h"

class CGame;

namespace map3d {

inline constexpr char kTileCommandFile[] = "mapdata/casillas_cmd.txt";
inline constexpr float kTileCommandPollSeconds = 0.5f;
inline constexpr std::size_t kTileCommandsPerPoll = 30;
inline constexpr float kTileCommandWarningSeconds = 10.0f;
// The colour of the warning and of the sent line alike.
inline constexpr std::uint8_t kTileCommandEventColour = 10;
// One poll reads no more than this of the file; the rest waits for the next.
inline constexpr std::size_t kTileCommandReadMax = std::size_t{1} << 20;

// The event line a batch that went out shows, so a file written by another
// program never speaks in the player's name unseen.
std::string tile_commands_sent_text(std::size_t count);

struct tile_command_relay_t {
  float next_poll = 0.0f;
  bool read_yet = false;
  // The sequence of the last command sent or found at the first read; none
  // while every sequence counts as new.
  std::optional<std::int64_t> last_sequence;
  // Where the first line not yet dealt with starts: the end of the last
  // whole line that was sent, or skipped as invalid or old.
  std::uint64_t offset = 0;
  float last_warning_time = -100.0f;
  // The file holds a line longer than a poll reads: it is skipped to its end.
  bool skipping_long_line = false;
};
tile_command_relay_t& tile_command_relay();

// The relay's clock (seconds); null returns to `map3d::clock`.
using tile_command_clock_fn = float (*)();
void set_tile_command_clock(tile_command_clock_fn clock);

}  // namespace map3d
