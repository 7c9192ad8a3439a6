// Which teleport tiles of a map carry an effect style of their own (sent with
// the destination table); areas with such a tile draw no glow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::client::teleport_fx {

// Styled tiles are a subset of a map's teleport tiles, a few hundred at most;
// the bound keeps additions without a reset from growing the table without
// end. New tiles past it are dropped; known tiles still change.
inline constexpr std::size_t kMaxStyledTiles = 4096;

// Replaces (reset, or another map) or extends the styled tiles of `map_key`:
// each of the `count` tiles (at most 32) keeps its style when its byte names
// one, and loses any style otherwise; no style bytes remove them all.
void set_styles(const std::string& map_key, bool reset, int count, const std::int16_t* x,
                const std::int16_t* y, const std::uint8_t* styles);
// True when the table is kept for `map_key` and styles the tile.
bool has_styled_tile(const std::string& map_key, int x, int y);

}  // namespace qm::client::teleport_fx
