// The guide map's crusade layer: the war's fixed structures of the current
// map as small pictures on a base in their city's colour, the marker under
// the mouse and its tooltip. The lists come from the structure store, which
// this layer keeps fresh by asking the server.
#pragma once

#include <cstdint>
#include <string>

#include "client/windows/crusade/crusade_structure_store.h"

class CGame;
namespace sf {
class RenderTarget;
class Texture;
}

inline constexpr std::int64_t kCrusadeRefreshMs = 9999;
inline constexpr std::int32_t kCrusadeListRequest = 3;

// Called by the guide map after its own marks, with the mouse position.
void draw_guide_map_crusade_layer(CGame& game, int mouse_x, int mouse_y);
// A marker is under the mouse: the guide map leaves out its own tooltip.
bool guide_map_crusade_hovered();
// Called by the guide map after its other tooltips.
void draw_guide_map_crusade_tooltip(CGame& game);
// The kind's picture (40..42), loaded on first use; null when missing.
const sf::Texture* crusade_marker_texture(int kind);
// Draws one marker on `target` (skipped when null) and returns its size.
float draw_guide_map_structure(sf::RenderTarget* target, float view_scale,
                               const CrusadeMarker& marker, bool hovered);

// The marker's base size before scaling.
float crusade_marker_base_size(int kind);
// A side's colour, opaque: 1 Vuzariv, 2 Zazuvi, else pale.
std::uint32_t crusade_side_colour(int side);

struct CrusadeTooltipText {
  std::string title;
  std::string line;
};
CrusadeTooltipText crusade_tooltip_text(int kind, int side);

struct CrusadeTooltipBox {
  float x = 0.0f;
  float y = 0.0f;
};
// Left edge kept 4 pixels inside the screen; below the marker when the box
// would start above y = 2.
CrusadeTooltipBox crusade_tooltip_box(float anchor_x, float anchor_y, float width,
                                      float screen_width);
