/*
 * Pure functions on integer rectangles and sizes, with no state between calls. A size without a
 * usable logical screen is passed through or answered with an empty rectangle, which avoids a
 * division by zero.
 */
#include "platform/window_geometry.h"

#include <algorithm>

namespace platform {

HitArea aspect_lock_hit_area(HitArea reported) {
  switch (reported) {
    case HitArea::left:
    case HitArea::right:
    case HitArea::top:
    case HitArea::top_left:
    case HitArea::top_right:
    case HitArea::bottom_left:
      return HitArea::border;
    default:
      return reported;
  }
}

// An unchanged size also answers bottom_right, as does a change of width alone.
SizingEdge resize_edge(int old_width, int old_height, int new_width, int new_height) {
  return new_width == old_width && new_height != old_height ? SizingEdge::bottom
                                                            : SizingEdge::bottom_right;
}

Rect aspect_lock_sizing(SizingEdge edge, Rect dragged, int frame_width, int frame_height,
                        int logical_width, int logical_height) {
  if (logical_width <= 0 || logical_height <= 0) return dragged;
  const float ratio = static_cast<float>(logical_width) / static_cast<float>(logical_height);
  const int client_width = dragged.width() - frame_width;
  const int client_height = dragged.height() - frame_height;
  // The bottom edge sets the height, so the width follows; otherwise the width leads. For an
  // 800x600 screen and a frame of 16 by 39, an outer height of 639 leaves 600 for the client,
  // giving 800 + 16 = 816 across.
  if (edge == SizingEdge::bottom) {
    dragged.right =
        dragged.left + static_cast<int>(static_cast<float>(client_height) * ratio) + frame_width;
  } else {
    dragged.bottom =
        dragged.top + static_cast<int>(static_cast<float>(client_width) / ratio) + frame_height;
  }
  return dragged;
}

Rect letterbox_clip_rect(int client_width, int client_height, int logical_width,
                         int logical_height) {
  if (logical_width <= 0 || logical_height <= 0) return {};
  // The smaller scale fits both ways. A 1000x600 client showing 800x600 takes 1.0, not 1.25, and
  // gives {100, 0, 900, 600}.
  const float scale = std::min(static_cast<float>(client_height) / static_cast<float>(logical_height),
                               static_cast<float>(client_width) / static_cast<float>(logical_width));
  const int width = static_cast<int>(static_cast<float>(logical_width) * scale);
  const int height = static_cast<int>(static_cast<float>(logical_height) * scale);
  const int left = (client_width - width) / 2;
  const int top = (client_height - height) / 2;
  return {left, top, left + width, top + height};
}

// A window larger than the area overhangs both sides: 1200 in an area of 1000 starts 100 left of
// it.
Point centre_in_area(const Rect& area, int width, int height) {
  return {area.left + (area.width() - width) / 2, area.top + (area.height() - height) / 2};
}

}  // namespace platform
