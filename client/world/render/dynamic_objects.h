// The short-lived things the server lays on a tile (fires, smoke, a moving
// thing, small ground objects): their drawing as the last layer of a tile.
// The entry point is world_layers::draw_dynamic_object (world_layer_hooks.h).
#pragma once

#include <cstdint>

// Direction 1..8 (1 north, clockwise; screen y grows downwards) of a moving
// thing from its step.
int dynamic_object_direction(int step_x, int step_y);

// The moving thing's frame on its sheet: a four-frame cycle that advances
// every 150 ms, shifted per tile, in the block of its direction.
int dynamic_object_frame(std::uint32_t now_ms, int tile_x, int tile_y, int direction);
