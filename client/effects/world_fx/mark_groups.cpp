#include "client/effects/world_fx/mark_groups.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Cells a side at most: the grid stays small whatever the marks' spread.
constexpr int kMaxCells = 64;
// Cells no finer than this many units: marks are tens of units wide.
constexpr float kMinCell = 16.0f;

struct Axis {
  float origin = 0.0f;
  float size = 1.0f;
  int count = 1;

  static Axis spanning(float lo, float hi) {
    Axis a;
    a.origin = lo;
    const float extent = hi - lo;
    if (!(extent > 0.0f) || !std::isfinite(extent)) return a;
    a.count = std::clamp(static_cast<int>(std::ceil(extent / kMinCell)), 1, kMaxCells);
    a.size = extent / static_cast<float>(a.count);
    return a;
  }
  // The cell holding v, clamped to the grid; both ends of a box map through
  // the same monotonic rule, so boxes that overlap share a cell.
  int cell(float v) const {
    const float t = (v - origin) / size;
    if (!(t > 0.0f)) return 0;
    if (t >= static_cast<float>(count)) return count - 1;
    return std::min(static_cast<int>(t), count - 1);
  }
  // The cells a box covers; a box with no sound bounds covers them all.
  void range(float lo, float hi, int& first, int& last) const {
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo) {
      first = 0;
      last = count - 1;
      return;
    }
    first = cell(lo);
    last = cell(hi);
  }
};

}  // namespace

void MarkGroups::assign(const std::vector<MarkBox>& boxes, const std::vector<int>& keys) {
  const std::size_t n = std::min(boxes.size(), keys.size());
  group_of_.assign(n, 0);
  group_keys_.clear();
  for (std::vector<int>& g : groups_of_key_) g.clear();
  if (n == 0) return;

  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    const MarkBox& b = boxes[i];
    if (!std::isfinite(b.left) || !std::isfinite(b.top) || !std::isfinite(b.right) ||
        !std::isfinite(b.bottom)) {
      continue;
    }
    left = any ? std::min(left, b.left) : b.left;
    top = any ? std::min(top, b.top) : b.top;
    right = any ? std::max(right, b.right) : b.right;
    bottom = any ? std::max(bottom, b.bottom) : b.bottom;
    any = true;
  }
  const Axis ax = Axis::spanning(left, right);
  const Axis ay = Axis::spanning(top, bottom);
  cells_.assign(static_cast<std::size_t>(ax.count) * static_cast<std::size_t>(ay.count), -1);

  for (std::size_t i = 0; i < n; ++i) {
    const int key = std::clamp(keys[i], 0, kKeys - 1);
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    ax.range(boxes[i].left, boxes[i].right, x0, x1);
    ay.range(boxes[i].top, boxes[i].bottom, y0, y1);
    int latest = -1;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        latest = std::max(latest, cells_[static_cast<std::size_t>(y * ax.count + x)]);
      }
    }
    // The first group of this key from the latest one it must follow: that
    // group itself when it draws alike (the mark goes after its members).
    std::vector<int>& own = groups_of_key_[key];
    const auto it = std::lower_bound(own.begin(), own.end(), latest);
    int group = 0;
    if (it != own.end()) {
      group = *it;
    } else {
      group = static_cast<int>(group_keys_.size());
      group_keys_.push_back(key);
      own.push_back(group);
    }
    group_of_[i] = group;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        int& c = cells_[static_cast<std::size_t>(y * ax.count + x)];
        c = std::max(c, group);
      }
    }
  }
}
