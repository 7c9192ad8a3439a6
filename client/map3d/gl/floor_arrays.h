// The floor layers' place on the card: at most four 2D texture arrays of the
// driver's layer limit (clamped to 1..2048), filled in batches that never
// cross an array's end, and the ground's start (arrays finished, cell map).
#pragma once

#include <cstdint>

namespace map3d {

struct scene_t;

inline constexpr int kMaxFloorArrays = 4;
inline constexpr int kMaxLayersPerArray = 2048;
inline constexpr int kFloorBatchLayers = 64;

// Arrays of `per_array` layers that `layers` need; 0 when there are no
// layers or more than kMaxFloorArrays arrays would be needed.
int floor_arrays_needed(std::int64_t layers, int per_array);

// The next batch from layer `uploaded` on: its array, first layer in that
// array and layer count.
struct floor_batch_t {
  int array = 0;
  int first = 0;
  int count = 0;
};
floor_batch_t floor_batch(int uploaded, int per_array, int layers);

// The layers per array this driver allows (GL_MAX_ARRAY_TEXTURE_LAYERS, or
// the limit a test set), clamped to 1..kMaxLayersPerArray.
int floor_layers_per_array();
// 0 puts the driver's limit back. Cleared with the other process statics.
void set_floor_layer_limit_for_tests(int limit);

// The once-per-scene ground start after the capability test: anisotropy,
// every remaining floor layer, then the cell map texture (nearest texels,
// so layer numbers never blend) with its image freed. Sets `gl_failed` when
// any of it cannot be made.
void start_ground_on_card(scene_t& scene);

}  // namespace map3d
