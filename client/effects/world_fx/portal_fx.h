// Map portals: the portal tiles the server marks on a map, grouped into
// portals and drawn as animated sprites with a glow (and lights on dark
// maps), plus the Apocalypse gate and a game master's local preview.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGame;

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::client::portal_fx {

struct PortalKind {
  std::int32_t kind = 0;
  std::uint8_t base_layer = 0;
  float light_radius = 0.0f;  // game pixels
  float light_intensity = 0.0f;
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
};

// The row index selects the sprites; kind 3 does not exist.
inline constexpr std::array<PortalKind, 4> kPortalKinds{{
    {1, 0, 80.0f, 1.4f, 176, 233, 255},
    {2, 1, 115.0f, 2.71f, 155, 146, 255},
    {4, 1, 90.0f, 1.4f, 76, 217, 255},
    {5, 1, 115.0f, 2.71f, 178, 157, 255},
}};

// A server that keeps adding tiles without a reset could grow the set without
// end; a map has a few hundred at most. New tiles past it are dropped.
inline constexpr std::size_t kMaxPortalTiles = 4096;

struct PortalCentre {
  float x = 0.0f;  // tiles
  float y = 0.0f;
  std::int32_t kind = 0;
};

struct PreviewPortal {
  std::int32_t kind = 0;  // 0: none
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
  std::string map_name;
};

bool is_kind(int kind);
// The table row of a kind; -1 when it is none.
int kind_row(int kind);
// False, with the outputs untouched, when the kind is not in the table.
bool kind_colour(int kind, int& red, int& green, int& blue);
// layer 0 the base, 1 the glow; null when the row or the sprite is missing.
qm::shared::sprite::ISprite* portal_sprite(CGame& game, int row, int layer);

// The portal part of the teleport-tile notification: adds to the present
// tiles when `reset` is clear and the map is the portal map, else replaces
// them. Each listed tile takes its kind when `kinds` names one in the table,
// and is removed otherwise (no kinds at all remove every listed tile).
void set_map_tiles(const std::string& map_name, bool reset, int count, const std::int16_t* x,
                   const std::int16_t* y, const std::uint8_t* kinds);
void set_gate_kind(int kind);
int gate_kind();

// Places the preview at the player's tile and returns the kind; with no
// player or a kind outside the table the preview goes and 0 comes back.
int place_preview(CGame& game, int kind);
int preview_counter();
const PreviewPortal& preview();

bool is_portal_tile(const std::string& map_name, int tile_x, int tile_y);
const std::string& portal_map_name();
// The portals of the portal map, grouped by neighbouring tiles of one kind.
const std::vector<PortalCentre>& portal_centres();

using TileVisitor = std::function<void(int kind, int tile_x, int tile_y)>;
// The gate, every portal tile of the current map (in x, then y order) and the
// preview; nothing without a player or a loaded map.
void for_each_portal_tile(CGame& game, const TileVisitor& visit);

void draw_all(CGame& game, std::uint32_t now_ms);
// The game screen keeps its default gate picture while this is false.
bool gate_has_hd_sprite(CGame& game);

}  // namespace qm::client::portal_fx
