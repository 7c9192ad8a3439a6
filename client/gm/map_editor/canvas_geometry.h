// The canvas' view arithmetic and its tile pixel buffers, apart from any
// window or texture so they can be checked on their own.
#pragma once

#include <cstdint>

#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/map_editor/tile_area.h"

class CMapData;

namespace map_editor {

struct MapEditorState;

inline constexpr int kZoomSteps[] = {1, 2, 4, 8};

struct MapSize {
  std::int32_t w = 1;
  std::int32_t h = 1;
};

// The snapshot's size while loaded, else the client's map, else 1 x 1.
MapSize canvas_map_size(const MapEditorState& s, const CMapData* map);

// The view the state's zoom and centre give in a canvas square.
CanvasView make_canvas_view(const MapEditorState& s, std::int32_t canvas_x, std::int32_t canvas_y,
                            std::int32_t side, MapSize size);

// Keeps the view inside the map; `v` follows the new centre.
void clamp_view(MapEditorState& s, CanvasView& v);

// The zoom a wheel step reaches from `zoom`.
int wheel_zoom(int zoom, int delta);
// Zooms by one wheel step keeping the tile under the pointer in place.
void wheel_step(MapEditorState& s, CanvasView& v, std::int32_t mouse_x, std::int32_t mouse_y,
                int delta);

void zoom_in(MapEditorState& s);
void zoom_out(MapEditorState& s);
void toggle_layer(MapEditorState& s, int layer);

// A running pan follows the pointer from where it started.
void pan_view(MapEditorState& s, CanvasView& v, std::int32_t mouse_x, std::int32_t mouse_y);
// Starts a pan at the pointer.
void start_pan(MapEditorState& s, std::int32_t mode, std::int32_t mouse_x, std::int32_t mouse_y);

bool pointer_on_canvas(const CanvasView& v, std::int32_t mouse_x, std::int32_t mouse_y);
void update_hover_tile(MapEditorState& s, const CanvasView& v, std::int32_t mouse_x,
                       std::int32_t mouse_y);

// Both blocked buffers at w x h from the map's walkable flags; only tiles
// inside the client's grid (and its tile array) are read.
void build_blocked_pixels(MapEditorState& s, const CMapData& map, std::int32_t w, std::int32_t h);
// Brings both blocked buffers in step with the map's tiles in `touched` (the
// whole map when `whole`) and answers the tiles whose pixels changed; with
// buffers not yet built at w x h, builds them whole and answers the map.
TileArea refresh_blocked_pixels(MapEditorState& s, const CMapData& map, std::int32_t w,
                                std::int32_t h, const TileArea& touched);
// The safe overlay buffer from the safe grid; false (buffer untouched) when
// the grid is not the edited map's at w x h.
bool build_safe_pixels(MapEditorState& s, std::int32_t w, std::int32_t h);
// The safe overlay brought in step with the grid in `touched`, as above;
// nothing while the grid is not the edited map's at w x h.
TileArea refresh_safe_pixels(MapEditorState& s, std::int32_t w, std::int32_t h,
                             const TileArea& touched);

}  // namespace map_editor
