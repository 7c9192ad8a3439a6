// The game master's tile command relay. The editor only ever appends, so the
// file is read on from the end of the last whole line dealt with; a command
// held back (no game-master mode, a failed send, the per-poll limit) keeps
// its place and is read again at the next poll.
#include "client/map3d/edit/tile_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/player_flags.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/switch_state.h"
#include "client/windows/chat/chat_command_texts.h"

namespace map3d {

namespace {

tile_command_clock_fn& clock_seam() {
  static tile_command_clock_fn fn = nullptr;
  return fn;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  tile_command_relay() = tile_command_relay_t{};
  clock_seam() = nullptr;
});

float relay_now() { return clock_seam() != nullptr ? clock_seam()() : clock(); }

// The bytes [offset, offset + up to kTileCommandReadMax) of the file; empty
// when it can not be read.
std::string read_part(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t size) {
  const std::uint64_t length = std::min<std::uint64_t>(size - offset, kTileCommandReadMax);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(bytes.data(), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// The first read: what the file holds already was written before this
// client ran and never goes out; the relay starts after its last whole line.
void first_read(tile_command_relay_t& r, const std::filesystem::path& path, std::uint64_t size) {
  r.read_yet = true;
  r.offset = 0;
  r.last_sequence.reset();
  if (size == 0) return;
  const std::uint64_t start = size > kTileCommandReadMax ? size - kTileCommandReadMax : 0;
  const std::string tail = read_part(path, start, size);
  const std::size_t last_break = tail.rfind('\n');
  if (last_break == std::string::npos) {
    // An unfinished first line is new once whole; a huge one is skipped.
    r.skipping_long_line = start > 0;
    r.offset = r.skipping_long_line ? size : 0;
    return;
  }
  r.offset = start + last_break + 1;
  // A tail cut in the middle of a line: that part is no line of its own.
  std::size_t at = start > 0 ? tail.find('\n') + 1 : 0;
  while (at <= last_break) {
    const std::size_t end = tail.find('\n', at);
    if (const auto command = parse_tile_command_line(std::string_view(tail).substr(at, end - at))) {
      r.last_sequence = std::max(r.last_sequence.value_or(command->sequence), command->sequence);
    }
    at = end + 1;
  }
}

void warn_gm_only(CGame& game, tile_command_relay_t& r, float now) {
  if (now - r.last_warning_time > kTileCommandWarningSeconds) {
    game.add_event_message(chat_command_text::kGmOnly, kTileCommandEventColour, true);
  }
  r.last_warning_time = now;
}

}  // namespace

std::string tile_commands_sent_text(std::size_t count) {
  return "Sent " + std::to_string(count) + " map commands from the editor";
}

tile_command_relay_t& tile_command_relay() {
  static tile_command_relay_t r;
  return r;
}

void set_tile_command_clock(tile_command_clock_fn clock) { clock_seam() = clock; }

void poll_gm_tile_commands(CGame& game) {
  if (!ConfigManager::get().gm.tileCommandFile) return;
  tile_command_relay_t& r = tile_command_relay();
  const float now = relay_now();
  if (now < r.next_poll) return;
  r.next_poll = now + kTileCommandPollSeconds;

  const std::filesystem::path path = qm::shared::data::resolve_data_path(std::string(kTileCommandFile));
  std::error_code error;
  std::uint64_t size = std::filesystem::file_size(path, error);
  // No file reads as an empty one, so every line of a file made later is new.
  if (error) size = 0;
  if (!r.read_yet) {
    first_read(r, path, size);
    return;
  }
  if (size < r.offset) {
    // Shorter than what was read: a new file, whose lines are all new.
    r.offset = 0;
    r.last_sequence.reset();
    r.skipping_long_line = false;
  }
  if (size == r.offset) return;

  const std::string part = read_part(path, r.offset, size);
  std::size_t at = 0;  // the start of the first line not dealt with
  std::size_t sent = 0;
  const bool game_master = player_is_game_master(game.player);
  for (std::size_t end = part.find('\n'); end != std::string::npos; end = part.find('\n', at)) {
    if (r.skipping_long_line) {
      r.skipping_long_line = false;
    } else if (const auto command = parse_tile_command_line(std::string_view(part).substr(at, end - at));
               command && (!r.last_sequence || command->sequence > *r.last_sequence)) {
      if (!game_master) {
        warn_gm_only(game, r, now);
        break;
      }
      if (sent == kTileCommandsPerPoll || !game.submit_chat_line(command->text.c_str())) break;
      r.last_sequence = command->sequence;
      ++sent;
    }
    at = end + 1;
  }
  if (at == 0 && part.size() == kTileCommandReadMax) {
    // No line ends within a whole read: no command is this long.
    log_line("[map3d] " + std::string(kTileCommandFile) + ": a line over " + std::to_string(kTileCommandReadMax) +
             " bytes skipped");
    at = part.size();
    r.skipping_long_line = true;
  }
  r.offset += at;
  if (sent > 0) game.add_event_message(tile_commands_sent_text(sent).c_str(), kTileCommandEventColour, true);
}

}  // namespace map3d
