// The short burst laid on the floor where the player clicked to walk: gold on
// a walkable tile, red with a shaking cross where nobody can walk. One mark
// for the process; its four textures are read on first use.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "client/map3d/map3d.h"

namespace sf {
class Texture;
}
class CGame;

enum class ClickMarkTexture : std::size_t { kGlow = 0, kRing = 1, kStreak = 2, kCross = 3 };
inline constexpr std::size_t kClickMarkTextureCount = 4;

struct ClickMarkTextures {
  ClickMarkTextures();
  ~ClickMarkTextures();
  bool attempted = false;
  // False when any of the four files was missing or did not decode.
  bool all_loaded = false;
  std::array<std::unique_ptr<sf::Texture>, kClickMarkTextureCount> textures;

  // Null while not all four are loaded.
  const sf::Texture* get(ClickMarkTexture which) const;
};

struct ClickMarkState {
  bool active = false;
  int tile_x = 0;
  int tile_y = 0;
  float start_s = 0.0f;  // on ClickMarkFx::now_s
  bool blocked = false;
};

// Colours 0..255.
struct ClickMarkColour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};
inline constexpr ClickMarkColour kClickGold{255, 205, 95};
inline constexpr ClickMarkColour kClickRed{255, 60, 50};
inline constexpr ClickMarkColour kClickFlash{255, 255, 255};

enum class ClickMarkBlend { kScreen, kGlow };

struct ClickMarkVec {
  float x = 0.0f;
  float y = 0.0f;
};

// One textured parallelogram of the burst, in screen pixels.
struct ClickMarkPiece {
  ClickMarkTexture texture = ClickMarkTexture::kGlow;
  ClickMarkColour colour;
  ClickMarkVec centre;
  ClickMarkVec axis_a;
  ClickMarkVec axis_b;
  float intensity = 0.0f;
  ClickMarkBlend blend = ClickMarkBlend::kGlow;
};

// Glow, flash, ring, ten streaks and, when blocked, the cross.
inline constexpr std::size_t kClickMarkMaxPieces = 14;
struct ClickMarkPieces {
  std::array<ClickMarkPiece, kClickMarkMaxPieces> items{};
  std::size_t count = 0;
};

// The camera a frame draws with: top-left tile and pixel offset.
struct ClickMarkView {
  int tile_x = 0;
  int tile_y = 0;
  int offset_x = 0;
  int offset_y = 0;
};

namespace ClickMarkFx {

inline constexpr float kDurationS = 0.85f;
// The ground is seen at a slant: every piece's y axes shrink by this.
inline constexpr float kGroundSlant = 0.56f;

// Loads the set on the first call; later calls return it unchanged.
ClickMarkTextures& textures();
// Starts (or restarts) the mark at the tile; blocked unless the loaded map
// has the tile and may be walked on there.
void set(CGame& game, int tile_x, int tile_y);
// Once a frame; ends the mark once its time is over.
void draw(CGame& game, int view_tile_x, int view_tile_y, int offset_x, int offset_y);
// One piece: a ground decal in the 3D view, else two triangles.
void draw_quad(CGame& game, const ClickMarkView& view, const sf::Texture& texture,
               const ClickMarkColour& colour, ClickMarkVec centre, ClickMarkVec axis_a,
               ClickMarkVec axis_b, float intensity, ClickMarkBlend blend);
// Seconds since this function's first call.
float now_s();

const ClickMarkState& state();

// The burst at screen point (x, y) at progress p (0..1).
ClickMarkPieces pieces(float p, bool blocked, float x, float y);
// How strongly a piece of this intensity is drawn (0 draws nothing).
float strength(float intensity);
// The 3D view's decal for a piece; the y axes already flattened.
map3d::decal_t decal_of(const ClickMarkView& view, const sf::Texture* texture,
                        const ClickMarkColour& colour, ClickMarkVec centre, ClickMarkVec axis_a,
                        ClickMarkVec axis_b, float k, ClickMarkBlend blend);

}  // namespace ClickMarkFx
