/*
 * Scans a sprite frame for the points its hit test accepts and remembers the result, so that
 * effects can ask for the same frame on every draw without scanning it again. A lookup rejects bad
 * input first, then searches the shared map, and only on a miss runs the full scan. The map is
 * bounded by being emptied as a whole, which is why a returned reference must not be held across
 * another lookup.
 */
#include "client/effects/sprite_fx/opaque_points.h"

#include <cstdint>
#include <unordered_map>

#include "client/assets/frame_rect.h"
#include "client/assets/sprite.h"
#include "client/base/static_reset.h"

namespace {

struct Key {
  const void* sheet = nullptr;
  int frame = 0;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    // The frame is multiplied by a large odd constant so that neighbouring frames of one sheet
    // spread over the hash bits before the XOR with the pointer's hash.
    return std::hash<const void*>()(k.sheet) ^ (static_cast<std::size_t>(k.frame) * 0x9e3779b97f4a7c15ULL);
  }
};

std::unordered_map<Key, std::vector<ShockPoint>, KeyHash>& cache() {
  static std::unordered_map<Key, std::vector<ShockPoint>, KeyHash> lists;
  return lists;
}
[[maybe_unused]] const bool kCacheReset = qm::shared::register_static_reset([] { cache().clear(); });

}  // namespace

const std::vector<ShockPoint>& opaque_points_of_frame(qm::shared::sprite::ISprite* sheet,
                                                      int frame) {
  static const std::vector<ShockPoint> kNone;
  if (sheet == nullptr || frame < 0 || frame >= sheet->frame_count()) return kNone;
  auto& lists = cache();
  const Key key{sheet, frame};
  if (const auto found = lists.find(key); found != lists.end()) return found->second;
  // With 2048 lists stored the map is emptied first, so the new list becomes the only entry and
  // the size never passes the limit.
  if (lists.size() > kOpaquePointsCacheLimit - 1) lists.clear();
  return lists.emplace(key, collect_opaque_points(*sheet, frame)).first->second;
}

std::vector<ShockPoint> collect_opaque_points(qm::shared::sprite::ISprite& sheet, int frame) {
  std::vector<ShockPoint> points;
  if (frame < 0 || frame >= sheet.frame_count()) return points;
  const qm::shared::sprite::FrameRect rect = sheet.frame_rect(frame);
  for (int row = 0; row < rect.height; ++row) {
    for (int col = 0; col < rect.width; ++col) {
      const int px = rect.pivot_x + col;
      const int py = rect.pivot_y + row;
      // Testing with the draw point at 0,0 makes px and py offsets from it: pivot_x -20 and col 5
      // give -15.
      if (sheet.hit_test(0, 0, frame, px, py)) {
        points.push_back(ShockPoint{static_cast<float>(px), static_cast<float>(py)});
      }
    }
  }
  return points;
}

std::size_t opaque_points_cache_size() { return cache().size(); }
