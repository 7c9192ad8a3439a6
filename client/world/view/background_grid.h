// The tile grid under the world and the shadows of the flyover creatures.
#pragma once

#include <vector>

#include "client/render/render_types.h"

class Screen_OnGame;

void draw_background_grid(Screen_OnGame& screen);
void draw_flyover_shadows(Screen_OnGame& screen);

// Projects a segment between two camera-relative ground points and keeps it
// for the grid's batched draw; a segment reaching behind the camera is dropped.
void push_projected_grid_segment(float x1, float y1, float x2, float y2);
// The segments of the last tilted grid (screen pixels).
const std::vector<qm::shared::render::FloatSegment>& grid_segments();

// The grid's colour for the `backgroundGridOpacity` percentage.
qm::shared::render::RgbaColor grid_colour(int opacity);
