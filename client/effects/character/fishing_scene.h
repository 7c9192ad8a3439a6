// The fishing scene at an angler: rod, cast, line, floating bobber with its
// ripples and splashes, and the catch flying back; for the local player also
// the fishing display. Drawn after the standing character's layers.
#pragma once

#include <cstdint>
#include <vector>

#include "client/effects/character/fishing_cast.h"

class CGame;
struct FishingLineBody;

namespace sf {
class RenderTarget;
class Vertex;
}  // namespace sf

namespace fishing {

// The rod image's sprite in the game's sprite table.
inline constexpr int kRodSprite = 94;

void draw_scene(CGame& game, std::uint16_t object_id, int tile_x, int tile_y, int screen_x, int screen_y,
                const FishingLineBody& bounds);

// Draws the rod turned by `angle` (radians) about its grip; the rod tip on
// screen comes back whether or not anything could be drawn.
point draw_rod(CGame& game, sf::RenderTarget& target, point grip, bool mirror, float angle, float brightness);

// The line's ribbon, all its vertices in one draw from the kept list.
std::vector<sf::Vertex>& line_vertices();
void draw_line(sf::RenderTarget& target, point p0, point p1, float sag, float brightness,
               const scene_transforms& transforms, float t0, float t1);
// The ribbon's triangles for the line's points, appended to `out`.
void append_line_ribbon(std::vector<sf::Vertex>& out, const std::array<point, kLinePoints>& points, float brightness);

// Sprite 94 present with frames and loaded (asked to load when not).
bool rod_sprite_ready(CGame& game);

}  // namespace fishing
