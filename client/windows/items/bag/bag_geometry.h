// The free-form bag's arithmetic: how far an item may sit from the bag
// origin for its sprite frame and the window size, the per-axis records that
// let items return after a shrink, and the ring test that forgives a click
// a few pixels beside an item's opaque part.
#pragma once

#include <cstdint>

namespace qm::shared::sprite {
class ISprite;
}

namespace bag {

// Item positions are relative to the bag origin, the window corner plus this.
inline constexpr int kOriginX = 32;
inline constexpr int kOriginY = 44;
inline constexpr int kMinWidth = 200;
inline constexpr int kMinHeight = 185;
inline constexpr int kMaxWidth = 420;
inline constexpr int kMaxHeight = 380;
inline constexpr int kRingRadius = 8;

struct AxisLimits {
  int lo = 0;
  int hi = 0;
};

struct ItemLimits {
  AxisLimits x;
  AxisLimits y;
};

// Frame width/height and pivot offsets of the item's sprite (all 0 without a
// sprite) against the window width and height.
ItemLimits item_limits(int frame_w, int frame_h, int pivot_x, int pivot_y, int window_w, int window_h);

// Where an item stood before a shrink pushed it in, one record per axis.
struct SavedAxis {
  std::int16_t position = 0;
  bool saved = false;
};

// One axis of one item fitted into its limits: a saved place that fits again
// is taken back; a coordinate pushed in remembers where it was first.
void fit_axis(std::int16_t& coordinate, SavedAxis& record, AxisLimits limits);

// The ring rule: (mx, my) lies within the frame drawn at (x, y) grown by 8
// pixels, and the pixel there or one within 8 pixels of it is opaque.
bool ring_hit(qm::shared::sprite::ISprite& sprite, int x, int y, int frame, int mx, int my);

// The frame drawn at (x, y) strictly contains (mx, my).
bool frame_contains(const qm::shared::sprite::ISprite& sprite, int x, int y, int frame, int mx, int my);

// The edges of a w x h window at (x, y) under the mouse: 1 left, 2 right,
// 4 top, 8 bottom.
int edges_under(int x, int y, int w, int h, int mx, int my);

}  // namespace bag
