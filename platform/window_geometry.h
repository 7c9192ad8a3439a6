// The arithmetic behind window placement, the aspect lock and the cursor clip,
// kept apart from any window system so it can be checked on its own.
#pragma once

namespace platform {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// What a point of a titled window's frame is for, as the desktop reports it.
enum class HitArea { client, caption, border, left, right, top, top_left, top_right, bottom_left, bottom, bottom_right };

// Only the bottom edge and bottom-right corner resize an aspect-locked window;
// the other edges and corners answer as plain border.
HitArea aspect_lock_hit_area(HitArea reported);

// The edge or corner being dragged during a resize.
enum class SizingEdge { left, right, top, top_left, top_right, bottom_left, bottom, bottom_right };

// The edge a resize came from when the desktop reports only the new client
// size: a change of height alone is the bottom edge, anything else counts as
// the bottom-right corner (the only other edge the lock lets resize).
SizingEdge resize_edge(int old_width, int old_height, int new_width, int new_height);

// Rewrites a dragged outer rectangle so its client area keeps the shape of the
// logical screen. `frame_width`/`frame_height` are the decoration's total
// thickness across and down. Ratio and arithmetic stay in single precision:
// the single-precision 800/600 divided in double precision would truncate a
// client 1000 wide to 749 high instead of 750.
Rect aspect_lock_sizing(SizingEdge edge, Rect dragged, int frame_width, int frame_height,
                        int logical_width, int logical_height);

// The part of a client area that shows a letterboxed logical screen, in client
// coordinates (left/top plus width/height in right/bottom - left/top).
Rect letterbox_clip_rect(int client_width, int client_height, int logical_width,
                         int logical_height);

// Top-left corner that centres a client area of the given size in a work area.
Point centre_in_area(const Rect& area, int width, int height);

}  // namespace platform
