// The two control texts the game server sends as chat lines: a client update
// is out, or a maintenance is coming.
#pragma once

#include <string_view>

namespace qm::client::frontend {

inline constexpr char kUpdateMarkerText[] =
    "A new client update is available - reopen the Launcher to update.";
inline constexpr char kMaintenanceMarkerPrefix[] = "QMVRN-MAINT:";

// Chat channels that carry the server's own lines; a line a player typed
// never arrives on them.
inline constexpr int kServerChatChannelA = 10;
inline constexpr int kServerChatChannelB = 16;

// Run by the chat receive handler before a line is formatted or stored.
// True when the line was a control text: it has been acted on and is not
// shown. `text` is the received text within the message's length; it is read
// up to its first NUL and at most 255 bytes of it count.
bool handle_chat_marker(int channel, std::string_view text);

}  // namespace qm::client::frontend
