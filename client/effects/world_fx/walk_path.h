// A walk along a searched route: a guide-map click sends the player around
// walls instead of along a straight line that sticks. The route, the
// per-frame follower and the footprints that unroll ahead share one state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CGame;
class CMapData;

namespace sf {
class Texture;
}

struct WalkTile {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const WalkTile& o) const { return x == o.x && y == o.y; }
};

struct WalkPoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct Footprint {
  float distance = 0.0f;  // px along the polyline
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
  float shown = -1.0f;  // s, -1 until shown
  float fade = -1.0f;   // s, -1 until the fade starts
};

struct WalkPathState {
  bool active = false;
  int route_map = 0;
  std::vector<WalkTile> route;
  unsigned route_index = 0;
  WalkTile waypoint{};
  WalkTile waypoint_origin{-1, -1};
  float start_time = 0.0f;
  WalkTile stuck_tile{};
  float stuck_time = 0.0f;
  float progress = 0.0f;
  std::vector<WalkPoint> polyline;
  std::vector<float> lengths;
  std::vector<Footprint> footprints;
};

namespace WalkPath {

inline constexpr int kGridLimit = 752;
inline constexpr int kExpansionLimit = 250000;
inline constexpr int kLookAhead = 60;

WalkPathState& state();

// Walks to the tile along a searched route; false when there is none (the
// caller then walks straight).
bool start(CGame& game, int target_x, int target_y);
bool compute(CGame& game, int from_x, int from_y, int to_x, int to_y);
// Tiles from start to goal, start included; empty when there is no route.
std::vector<WalkTile> find_path(const CMapData& map, int sx, int sy, int gx, int gy);
void pick_waypoint(CGame& game, int origin_x, int origin_y);
// leg_ends, when given, receives the index into tiles where each leg ends.
std::vector<WalkTile> simplify(const CMapData& map, const std::vector<WalkTile>& tiles,
                               std::vector<std::size_t>* leg_ends = nullptr);
bool tile_passable(const CMapData& map, int x, int y);
void line_cells(int ax, int ay, int bx, int by, bool diagonal_first, std::vector<WalkTile>& out);
bool line_clear(const CMapData& map, int ax, int ay, int bx, int by, bool diagonal_first,
                WalkTile goal);
float now_s();

// Once per frame: keeps the player on the route, re-plans when it strays and
// ends the walk on arrival, when stuck or when the player takes over.
void follow(CGame& game);
void finish();
// The player pressed a button on the world to move or act.
void cancel();

void build_footprints();
void update_progress(WalkPoint p);
// Shows the prints the trail has reached, fades the passed ones and empties
// the list once a finished route's prints have faded.
void update_footprints(float now);
float footprint_alpha(const Footprint& f, float now);
std::vector<float> arc_lengths(const std::vector<WalkPoint>& polyline);
std::size_t segment_index(const std::vector<float>& lengths, float distance);
WalkPoint point_at(const std::vector<WalkPoint>& polyline, const std::vector<float>& lengths,
                   float distance, float* angle = nullptr);

void draw_footprints(CGame& game, int view_tile_x, int view_tile_y, int offset_x, int offset_y);
const sf::Texture* print_texture();

// The search's generation stamp (tests force a wrap with it).
std::uint32_t search_generation();
void set_search_generation(std::uint32_t generation);
// Sets every entry of the working arrays to "unknown" (the bench's baseline:
// what a search without stamps does first).
void clear_search_arrays();
// Whether any stamp of the working arrays equals the value (tests).
bool any_stamp_equals(std::uint32_t value);

}  // namespace WalkPath
