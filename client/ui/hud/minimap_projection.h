// Where the guide map drew the map this frame, so marks drawn over it from
// elsewhere land on the same points and a mouse test matches what shows.
#pragma once

struct MinimapProjection {
  bool shown = false;
  // The window's view on screen.
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // screen = base + tile * scale
  float base_x = 0.0f;
  float base_y = 0.0f;
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  // The rotating minimap of a 3D map shows: its own conversions answer.
  bool turned = false;
};

// Set by the guide map while it draws; `shown` false when it draws nothing.
void set_minimap_projection(const MinimapProjection& projection);
const MinimapProjection& minimap_projection();
// The point lies on the guide map drawn this frame.
bool minimap_contains(float x, float y);
// False when the tile point falls outside the guide map's view.
bool minimap_tile_to_screen(float tile_x, float tile_y, float& screen_x, float& screen_y);
