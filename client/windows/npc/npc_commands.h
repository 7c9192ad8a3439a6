// The standard common command an NPC window sends at the player's tile.
#pragma once

#include <cstdint>

class IDialogBox;

// 27 bytes: the player's tile as values A and B (0, 0 without a player),
// `value1` as value 1, the client time at the end.
void send_npc_command(IDialogBox& window, std::uint16_t command, std::int32_t value1);
