// The sprites of one placeholder archive, drawn for what the archive holds:
// gridded ground shades, outlined trees and their shadows, houses, facing
// characters, glowing effects, item icons, the mouse cursor and bevelled
// interface panels. Frame sizes and pivots follow where the client draws each
// kind (a tile's corner, its middle, the mouse point).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

inline constexpr int kTilePixels = 32;

// Tree sheets hold these variants as frames; the trunk stands on the lower
// middle of its tile.
inline constexpr int kTreeVariants = 3;

// The roof colour of building sheet `name` under `seed` (its walls take the
// archive colour).
Rgb8 building_roof_colour(const std::string& name, std::uint32_t seed);

// The cursor's tip is the mouse point; this pixel right and below it always
// shows the arrow's fill, the archive's base colour.
inline constexpr int kCursorProbeX = 4;
inline constexpr int kCursorProbeY = 10;
// The archive and entry the client takes its mouse cursor from.
inline constexpr const char* kCursorArchive = "interface/game_dialogs";
std::uint32_t cursor_entry();
// The arrow's outline, the same in every arrow frame: its colour and its
// pixels' offsets from the tip. Shifted a pixel, few of them still match.
struct CursorOutline {
  Rgb8 colour;
  std::vector<std::pair<int, int>> offsets;
};
CursorOutline cursor_arrow_outline(std::uint32_t seed);

// The client's falling snow draws effect sprite 11, frames 39-50: four age
// stages of three variants each, added onto the world at full strength.
inline constexpr int kSnowFlakeFirstFrame = 39;
inline constexpr int kSnowFlakeFrames = 12;
inline constexpr int kSnowFlakeVariants = 3;
// The archive and entry the loading stages take that effect sprite from
// (empty archive when no effect range holds it).
struct SheetEntry {
  std::string archive;
  std::uint32_t entry = 0;
};
SheetEntry snow_flake_entry();
// Where the loading stages take effect sprite `key` from.
SheetEntry effect_entry(int key);

// The colour that fills the most of item atlas picture `icon` under `seed`
// (the sword's blade, the potion's liquid, the coins' gold).
Rgb8 item_icon_colour(ItemIcon icon, std::uint32_t seed);

// Frames a body (and a creature) sprite holds: as many as the client's
// longest animation of that kind asks.
int body_frames();
int creature_frames();

// Every sprite of `archive` under `seed`. Each distinct picture is encoded
// once and shared by the sprites that show it.
std::vector<qm::test::TestSprite> placeholder_sprites(const PlaceholderArchive& archive, std::uint32_t seed);

// Pieces of the world drawn as the client draws them, for pictures of the
// world: a ground tile with its corner at (x, y), and a tree or a house
// standing on the tile whose corner is at (x, y), each shadow first.
void draw_ground_tile(Canvas& canvas, int x, int y, const std::string& name, int frame, std::uint32_t seed);
void draw_tree_at(Canvas& canvas, int x, int y, int variant, std::uint32_t seed);
void draw_house_at(Canvas& canvas, int x, int y, int variant, std::uint32_t seed);
// A creature of archive `name` (npcs/ or pets/) as its sheets show it,
// standing on (foot_x, foot_y).
void draw_creature(Canvas& canvas, int foot_x, int foot_y, const std::string& name, std::uint32_t seed,
                   int direction, int pose);
// `picture` with its top-left corner at (left, top) over the shadow the
// client lays under houses and bodies.
void draw_with_shadow(Canvas& canvas, const Canvas& picture, int left, int top);

// A guide map picture of a map `tiles` wide and high: frame 0 at four pixels
// a tile (the zoomed view), frame 1 at two (the whole-map view). `colour_at`
// gives a tile's colour.
qm::test::TestSprite guide_map_sprite(int tiles, const std::function<Rgb8(int x, int y)>& colour_at);

}  // namespace qm::dev_world
