// Glowing marks laid on the ground: the tiles an aimed spell will strike,
// placed traps and the square a trap being placed would cover. Flat maps get
// two textured triangles squashed to the ground's slant; the 3D map gets one
// ground decal per mark instead.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "client/world/commands/spell_area.h"

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf
namespace qm::shared::render {
class SFMLRenderer;
}
class CGame;

// Red, green, blue, each 0..255.
struct MarkColour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};
inline constexpr MarkColour kMarkInRange{255, 226, 160};
inline constexpr MarkColour kMarkReachable{255, 150, 40};
inline constexpr MarkColour kMarkOutOfRange{255, 50, 40};
inline constexpr MarkColour kMarkCore{255, 255, 255};

MarkColour mark_colour_of_rgb(std::uint32_t rgb);

// Texture indices of the spell-area set.
inline constexpr int kMarkRune = 0;
inline constexpr int kMarkGlow = 2;
inline constexpr int kMarkTile = 3;

// How far an aimed spell reaches on the flat map, in tiles either way.
inline constexpr int kSpellReachX = 12;
inline constexpr int kSpellReachY = 9;
inline constexpr int kSpellAreaTileLimit = 512;

// One / one-minus-source-colour: brightens without washing out.
const sf::BlendMode& screen_blend();
// One / one: adds light.
const sf::BlendMode& additive_blend();

// Seconds since the first call, on the shared millisecond clock.
float seconds_since_start();
// A fixed number in [0, 1) per tile, so each tile's rune starts turned its own way.
float tile_random(int tile_x, int tile_y);
// 0.75 + 0.25 sin(22 t): the beat of a mark that lies out of reach.
float out_of_reach_pulse(float seconds);
// The aimed tile pulled toward the player until it lies within 12 tiles
// across and 9 down.
AreaTile clamp_spell_reach(int player_x, int player_y, int target_x, int target_y);
// The area of spell slot `magic_values` (kind, radius x, radius y, shape, size).
SpellArea spell_area_of_values(const std::array<std::int32_t, 5>& magic_values);

// What a flat-map mark hands to the target: six vertices (two triangles).
struct GroundMarkTriangles {
  int kind = 0;
  const sf::Texture* texture = nullptr;
  std::array<sf::Vertex, 6> vertices{};
  bool screen = false;
};

// A mark texture and its pixel size.
struct MarkTexture {
  const sf::Texture* texture = nullptr;
  float width = 0.0f;
  float height = 0.0f;
};

// Tests replace the spell-area set and the target draw here; empty members
// leave the program's own.
struct GroundMarkHooks {
  std::function<MarkTexture(int kind)> texture;
  std::function<void(const GroundMarkTriangles&)> draw;
};
void set_ground_mark_hooks(GroundMarkHooks hooks);

class GroundMarkPainter {
 public:
  GroundMarkPainter(qm::shared::render::SFMLRenderer* renderer, sf::RenderTarget* target,
                    int origin_x, int origin_y, int offset_x, int offset_y);

  // The five textures are there and something can be drawn to.
  bool ready() const;
  // Where a tile sits on the screen.
  float tile_x(int tx) const;
  float tile_y(int ty) const;

  void draw_ground_mark(int kind, MarkColour colour, float x, float y, float half_size,
                        float angle, float alpha, const sf::BlendMode& blend) const;
  void draw_glow_mark(MarkColour colour, float x, float y, float size, float alpha) const;
  void draw_spell_area_marks(const SpellArea& area, int from_x, int from_y, int to_x, int to_y,
                             MarkColour colour, float spin, float alpha) const;
  // The trap placement square around (tx, ty).
  void draw_placement_square(int tx, int ty, int radius, MarkColour colour, float strength,
                             float seconds) const;

 private:
  // Marks can share one draw: no test hook, no 3D map, no per-mark projection.
  bool batches_exactly() const;
  // The view's projection is on for this target: each mark goes through it.
  bool projects_each_mark() const;
  // One mark with its texture already looked up; appended to `batch` as two
  // triangles instead of drawn when it is given (flat map only).
  void draw_mark(const MarkTexture& mark, int kind, MarkColour colour, float x, float y,
                 float half_size, float angle, float alpha, const sf::BlendMode& blend,
                 std::vector<sf::Vertex>* batch) const;
  void draw_glow_mark(const MarkTexture& glow, MarkColour colour, float x, float y, float size,
                      float alpha) const;

  qm::shared::render::SFMLRenderer* renderer_;
  sf::RenderTarget* target_;
  int origin_x_;
  int origin_y_;
  int offset_x_;
  int offset_y_;
};

// The painter for the game's renderer and current target.
GroundMarkPainter game_mark_painter(CGame& game, int origin_x, int origin_y, int offset_x,
                                    int offset_y);
