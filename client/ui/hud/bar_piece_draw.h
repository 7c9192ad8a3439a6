// Drawing bar pieces and slot contents through the renderer interface.
#pragma once

#include <optional>

namespace qm::shared::render {
class IRenderer;
}

namespace qm::hud {

struct BarPiece;
struct BarTexture;
struct HotbarSlot;

// Screen-space clip: left, top, right, bottom.
struct BarClip {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

struct BarSourceRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Where a frame lies in its image: column k mod cols, row k div cols, with
// the frame clamped to 0..n-1.
BarSourceRect bar_frame_cell(const BarPiece& piece, int frame);

// The part of a frame cell drawn at (left, top) with scale s that the clip
// shows, widened outward to whole art pixels; nullopt when nothing shows.
// Offsets are in art pixels from the cell's corner.
struct BarClipPart {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
std::optional<BarClipPart> bar_clip_part(float left, float top, float s, float cell_w, float cell_h,
                                         const BarClip& clip);

void draw_bar_piece(qm::shared::render::IRenderer& renderer, const BarPiece& piece, float ox, float oy,
                    float s, float x, float y, float opacity, int frame,
                    const std::optional<BarClip>& clip, bool additive);

void draw_bar_piece_region(qm::shared::render::IRenderer& renderer, const BarPiece& piece, float sx,
                           float sy, float sw, float sh, float dx, float dy, float dw, float dh,
                           float opacity, bool additive);

void draw_bar_texture_region(qm::shared::render::IRenderer& renderer, const BarTexture* texture,
                             const BarSourceRect& source, float x, float y, float scale_x, float scale_y,
                             float opacity, bool additive);

// Draws an item's icon (larger side `side`, centred at cx, cy, at opacity);
// installed by whoever owns the item definitions and icon sprites.
using SlotItemIconDrawer = void (*)(qm::shared::render::IRenderer& renderer, int item_id, float cx,
                                    float cy, float side, float opacity);
void set_slot_item_icon_drawer(SlotItemIconDrawer drawer);

// A slot's content in a size×size square at (x, y): a spell's atlas cell
// inset by a tenth, an item's icon (dimmed to 0.35 when count is 0).
void draw_slot_icon(qm::shared::render::IRenderer& renderer, const HotbarSlot& entry, float x, float y,
                    float size, float opacity, int count);

}  // namespace qm::hud
