// The portal tiles of the current map and the single portals beside them,
// as the teleport effect on characters asks about them: the kind table,
// the tiles it watches and the preview counter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CGame;

namespace qm::client::portal_fx {

bool is_kind(int kind);
// False, and the outputs untouched, when the kind is not in the table.
bool kind_colour(int kind, int& r, int& g, int& b);

// At most 32 entries are read; a kind outside the table (or no kind list)
// removes the tile.
void set_map_tiles(const std::string& map_name, bool reset, int count, const std::int16_t* x,
                   const std::int16_t* y, const std::uint8_t* kinds);
// The kind placed, or 0 (the preview is then removed).
int place_preview(CGame& game, int kind);
std::int32_t preview_counter();

using PortalTileFn = std::function<void(int kind, int tile_x, int tile_y)>;
void for_each_portal_tile(CGame& game, const PortalTileFn& fn);

}  // namespace qm::client::portal_fx
