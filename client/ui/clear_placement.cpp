/*
 * Finds a free position for a rectangle by trying spots beside the obstacles. place_clear()
 * proposes one spot per allowed side, clear() tests it against the area and the whole obstacle
 * list, and the shortest move wins.
 */
#include "client/ui/clear_placement.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace clear_placement {

namespace {

bool empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

bool inside(const Rect& box, const Rect& area) {
  return box.x >= area.x && box.y >= area.y && box.x + box.width <= area.x + area.width &&
         box.y + box.height <= area.y + area.height;
}

}  // namespace

bool overlaps(const Rect& a, const Rect& b) {
  if (empty(a) || empty(b)) return false;
  // Right and bottom edges are exclusive, so a box at x 0 with width 10 only touches one at x 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect united(const Rect& a, const Rect& b) {
  // Without these returns an empty rectangle's position would still stretch the union.
  if (empty(a)) return b;
  if (empty(b)) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

bool clear(const Rect& box, const std::vector<Rect>& obstacles, const Rect& area) {
  if (!inside(box, area)) return false;
  return std::none_of(obstacles.begin(), obstacles.end(), [&](const Rect& o) { return overlaps(box, o); });
}

Rect place_clear(const Rect& wanted, const std::vector<Rect>& obstacles, const Rect& area, unsigned sides) {
  if (empty(wanted) || clear(wanted, obstacles, area)) return wanted;
  Rect best = wanted;
  long best_distance = std::numeric_limits<long>::max();
  const auto consider = [&](int x, int y) {
    const Rect spot{x, y, wanted.width, wanted.height};
    if (!clear(spot, obstacles, area)) return;
    // Candidates differ from the wanted spot on one axis only, so this sum is simply the length of
    // the move.
    const long distance = std::labs(static_cast<long>(x) - wanted.x) + std::labs(static_cast<long>(y) - wanted.y);
    // Strictly less, so on a tie the earlier obstacle wins, then the order right, left, below,
    // above.
    if (distance < best_distance) {
      best_distance = distance;
      best = spot;
    }
  };
  for (const Rect& o : obstacles) {
    if (empty(o)) continue;
    // For a wanted x of 10 and width 20 against an obstacle at x 0 with width 25, right proposes
    // 29 and left -24, moves of 19 and 34.
    if ((sides & kRight) != 0) consider(o.x + o.width + kGap, wanted.y);
    if ((sides & kLeft) != 0) consider(o.x - kGap - wanted.width, wanted.y);
    if ((sides & kBelow) != 0) consider(wanted.x, o.y + o.height + kGap);
    if ((sides & kAbove) != 0) consider(wanted.x, o.y - kGap - wanted.height);
  }
  return best;
}

}  // namespace clear_placement
