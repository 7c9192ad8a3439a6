/*
 * Computes where bag items may sit and what the mouse touches. Limits come from an item's frame
 * and the window size; fitting then clamps a coordinate to them and keeps the place it was pushed
 * from, so a later, larger window can restore it. The hit tests ask the sprite for its frame
 * bounds first and look at pixels only where needed.
 */
#include "client/windows/items/bag/bag_geometry.h"

#include <algorithm>

#include "client/assets/sprite.h"

namespace bag {

namespace {

// An item keeps at least this much of itself inside the bag.
constexpr int kVisibleEdge = 12;
constexpr int kEdgeGrab = 5;

// Works in window pixels, then subtracts the origin. Size 40, pivot -20 and window 200 on the x
// axis give lo = 12 + 20 - 40 = -8, replaced by -28, and hi = min(176, 164) = 164.
AxisLimits axis_limits(int size, int pivot, int window, int origin, int low_clip, int high_margin) {
  const int visible = std::min(std::max(size, 1), kVisibleEdge);
  int lo = visible - pivot - size;
  // low_clip is window pixel 4 seen from the origin (4 - 32 = -28, 4 - 44 = -40), so the limit
  // never falls below that pixel.
  lo = lo < 5 ? low_clip : lo - origin;
  int hi = std::min(window - visible - pivot - origin, window - high_margin);
  // Keeps the range valid, since std::clamp requires lo <= hi.
  if (hi < lo) hi = lo;
  return {lo, hi};
}

}  // namespace

ItemLimits item_limits(int frame_w, int frame_h, int pivot_x, int pivot_y, int window_w, int window_h) {
  return {axis_limits(frame_w, pivot_x, window_w, kOriginX, -28, 36),
          axis_limits(frame_h, pivot_y, window_h, kOriginY, -40, 48)};
}

void fit_axis(std::int16_t& coordinate, SavedAxis& record, AxisLimits limits) {
  if (record.saved && record.position >= limits.lo && record.position <= limits.hi) {
    coordinate = record.position;
    record.saved = false;
  }
  const int clamped = std::clamp<int>(coordinate, limits.lo, limits.hi);
  if (clamped != coordinate) {
    // Only the first push is recorded. With 150 pushed to 100 and then to 80, the record stays 150
    // and returns once the limit allows it.
    if (!record.saved) {
      record.position = coordinate;
      record.saved = true;
    }
    coordinate = static_cast<std::int16_t>(clamped);
  }
}

bool ring_hit(qm::shared::sprite::ISprite& sprite, int x, int y, int frame, int mx, int my) {
  int left = 0, top = 0, right = 0, bottom = 0;
  sprite.frame_bounds(x, y, frame, left, top, right, bottom);
  if (right <= left || bottom <= top) return false;
  // Cheap rejection before any pixel is tested; the disc search below can take many lookups.
  if (mx < left - kRingRadius || mx >= right + kRingRadius || my < top - kRingRadius ||
      my >= bottom + kRingRadius) {
    return false;
  }
  if (sprite.hit_test(x, y, frame, mx, my)) return true;
  for (int dy = -kRingRadius; dy <= kRingRadius; ++dy) {
    for (int dx = -kRingRadius; dx <= kRingRadius; ++dx) {
      // Trims the square to a disc: offset (5, 6) gives 61 and counts, (6, 6) gives 72 and does
      // not.
      if (dx * dx + dy * dy > kRingRadius * kRingRadius) continue;
      const int px = mx + dx;
      const int py = my + dy;
      // Points outside the frame are transparent: no sheet lookup for them.
      if (px < left || px >= right || py < top || py >= bottom) continue;
      if (sprite.hit_test(x, y, frame, px, py)) return true;
    }
  }
  return false;
}

bool frame_contains(const qm::shared::sprite::ISprite& sprite, int x, int y, int frame, int mx, int my) {
  int left = 0, top = 0, right = 0, bottom = 0;
  sprite.frame_bounds(x, y, frame, left, top, right, bottom);
  // Bounds are excluded on all sides: left 10 and right 20 accept 11 to 19.
  return mx > left && mx < right && my > top && my < bottom;
}

// Bits combine at corners, so top left gives 5. There is no outer bound: a mouse anywhere left of
// the window also sets bit 1.
int edges_under(int x, int y, int w, int h, int mx, int my) {
  int edges = 0;
  if (mx <= x + kEdgeGrab) edges |= 1;
  if (mx >= x + w - kEdgeGrab) edges |= 2;
  if (my <= y + kEdgeGrab) edges |= 4;
  if (my >= y + h - kEdgeGrab) edges |= 8;
  return edges;
}

}  // namespace bag
