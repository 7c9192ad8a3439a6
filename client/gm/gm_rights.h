// The local player's game-master rights as the client enforces them: no
// game-master request leaves without them and no game-master reply reaches
// a window without them; the server still decides, this only keeps a
// demoted player's windows from talking.
#pragma once

#include <cstddef>
#include <cstdint>

class CPlayer;

namespace gm_rights {

inline constexpr char kRequestDropped[] = "[gm] request dropped: not a game master (message 0x%08X, command %u)";
inline constexpr char kReplyDropped[] = "[gm] reply dropped: not a game master (sub-command %u)";
inline constexpr char kReplyForClosedWindow[] = "[gm] reply dropped: window %d is closed (sub-command %u)";

bool held(const CPlayer* player);

// The game-master request, and the common commands only game-master windows
// send (tester command, item search, item creation, map list).
bool is_gm_request(const std::uint8_t* bytes, std::size_t length);

// The replies that act on the receiving player's own game (a ban or mute, a
// server closing, a closed map): every player takes them.
bool reaches_every_player(std::uint16_t sub_command);

void log_reply_dropped(std::uint16_t sub_command);
// An answer to what an open window sent, come after it closed.
void log_reply_for_closed_window(int window, std::uint16_t sub_command);

// True when the message may leave; a game-master request without the rights
// is logged once and refused.
bool may_send(const CPlayer* player, const std::uint8_t* bytes, std::size_t length);

}  // namespace gm_rights
