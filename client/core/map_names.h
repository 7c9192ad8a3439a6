// Map keys turned into the names shown to the player.
#pragma once

#include <cstdint>

// Display names are at most this many characters; the buffers that receive
// them hold at least one more byte.
inline constexpr int kMapDisplayNameMax = 20;

// The client's own name table alone: writes the display name (the key itself
// for a key the table does not know) into `out` and returns the map's index,
// -1 for a map without one.
std::int8_t get_builtin_map_display_name(const char* key, char* out);
