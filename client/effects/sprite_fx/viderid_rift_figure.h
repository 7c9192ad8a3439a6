// The boss figure rising out of (or sinking into) the ground rift and the
// ring of sprites circling it, drawn by the world pass at the rift's tile so
// they sort with what stands there. The geometry is built apart from the
// drawing so it can be checked without a graphics context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/effects/sprite_fx/viderid_rift_draw.h"

class CGame;

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::client::viderid_fx {

struct RiftEnvelope;
struct RiftState;

// Pose p facing d (1..8) is sprite kFigureSpriteBase + 8p + d.
inline constexpr int kFigureSpriteBase = 20975;
inline constexpr int kRingSprites = 6;
inline constexpr int kRingFrames = 12;
// Figure frames are cut into vertical strips this wide, each hidden below
// the rift's near lip on its own.
inline constexpr int kFigureStripWidth = 3;

struct FigureOffset {
  float x = 0.0f;
  float y = 0.0f;
};

// Whether the rift-relative point lies in the open rift at `crack`.
bool inside_crack(float x, float y, float crack);

// A world offset from the tile at (screen_x, screen_y) as it is drawn under
// the 3D view; unchanged in the flat view or when the view cannot place it.
FigureOffset offset_through_view(float ox, float oy, int screen_x, int screen_y);

struct RingEntry {
  int sprite = 0;
  int x = 0;
  int y = 0;
};
struct RingLayout {
  float alpha = 0.0f;
  bool visible = false;
  int frame = 0;
  std::array<RingEntry, kRingSprites> entries{};
};
// The ring around (x, y) at `progress` (0..1) for the rift in column tile_x.
RingLayout ring_layout(int x, int y, float progress, int tile_x, std::uint32_t now);

// A figure frame as its sheet gives it: texture position, logical size and
// pivot, and texture pixels per logical pixel.
struct FigureFrame {
  float x = 0.0f, y = 0.0f;
  int w = 0, h = 0;
  float pivot_x = 0.0f, pivot_y = 0.0f;
  float scale = 1.0f;
};

// The near-lip search of clipped strips: the strip's sideways axis on the
// ground and the direction towards the viewer. The flat view looks straight
// down the screen.
struct ClipAxes {
  FigureOffset right{1.0f, 0.0f};
  FigureOffset toward_viewer{0.0f, 1.0f};
};
// The axes for the figure at `offset` from the rift's origin in the current
// view.
ClipAxes clip_axes(const RiftState& state, FigureOffset offset);

struct FigureLayers {
  std::vector<RiftVertex> figure;  // sprite texture, alpha blended
  std::vector<RiftVertex> glow;    // sprite texture tinted, additive
};
// The strips of `frame` for envelope `e` at the tile's screen point, in
// screen pixels; the rift's profile comes from rift_state().
FigureLayers build_figure_strips(const RiftEnvelope& e, const FigureFrame& frame, const ClipAxes& axes,
                                 int screen_x, int screen_y);

// The figure's sheet for `pose` and `direction` (clamped to 1..8), pose 5
// falling back to pose 3; null when neither exists.
qm::shared::sprite::ISprite* figure_sprite(CGame& game, int pose, int direction);

void draw_ring(CGame& game, int x, int y, float progress, std::uint32_t now);
void draw_boss(CGame& game, const RiftEnvelope& e, int direction, int screen_x, int screen_y);
// Called for every drawn tile; draws only at an active rift's tile.
void draw_rift_at_tile(CGame& game, int tile_x, int tile_y, int screen_x, int screen_y);

}  // namespace qm::client::viderid_fx
