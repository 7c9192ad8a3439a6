// What the client does on a game master's measures against this player and
// the server or a map: replies 26 (ban, mute, unmute), 39 (server closing)
// and 59 (map closed). Each takes the whole reply, id at 0, sub-command at 4.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

namespace gm_notices {

void apply_moderation_reply(CGame& game, const std::uint8_t* message, std::size_t length);
void apply_server_close_reply(CGame& game, const std::uint8_t* message, std::size_t length);
void apply_map_closed_reply(CGame& game, const std::uint8_t* message, std::size_t length);

// The game screen's mute card: whether it is up (a timed mute whose end has
// passed is taken down first), and its share of a left click at (x, y) in
// interface pixels; true when the card took the click.
bool mute_notice_up(CGame& game);
bool mute_notice_click(CGame& game, int x, int y);

}  // namespace gm_notices
