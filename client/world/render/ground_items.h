// The dropped-item layer of the world pass: what it keeps between frames and
// the request it sends while the mouse rests on an item.
#pragma once

#include <cstdint>
#include <string>

class CGame;

namespace world_layers {

// The label request goes out at most once per this many milliseconds, over
// all items together.
inline constexpr std::uint32_t kItemHoverRequestMs = 250;
inline constexpr std::size_t kItemHoverRequestSize = 69;

// When the last label request went out; kept for the whole run.
std::uint32_t& item_hover_request_ms();

// Asks the server for the label of the item on a tile; false when there is
// no game connection (nothing is sent then) or the send failed.
bool send_item_hover_request(CGame& game, int item_tile_x, int item_tile_y);

// "{label} ({seconds left})" while the label shows, else empty.
std::string item_label_text(const std::string& label, std::uint32_t start_ms,
                            std::int32_t duration_ms, std::uint32_t now_ms);

}  // namespace world_layers
