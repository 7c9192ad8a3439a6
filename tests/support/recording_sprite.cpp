/*
 * Stores each draw request, and copies it to a log shared with other sprites when one is set.
 * Bounds are worked out on demand from the stored position and the current frame size, and hit
 * tests combine the same box with a per-frame opacity mask. Hit tests take their own position, so
 * they need a mask but no earlier draw.
 */
#include "tests/support/recording_sprite.h"

#include <utility>

namespace qm::test {

namespace sprite = qm::shared::sprite;

// Every call is kept, frames outside the sheet too, so a test sees what the
// caller asked for rather than what a real sheet would have shown.
void RecordingSprite::draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) {
  Draw d;
  d.x = x;
  d.y = y;
  d.frame = frame;
  d.had_params = params != nullptr;
  if (params != nullptr) d.params = *params;
  draws_.push_back(d);
  if (log_ != nullptr) log_->push_back(SharedLogEntry{tag_, d});
}

bool RecordingSprite::last_bounds(int& left, int& top, int& right, int& bottom) const {
  if (draws_.empty()) {
    // Before the first draw the box is 0, -1, 0, 0, the same one last_bounds_rect starts from.
    left = right = bottom = 0;
    top = -1;
    return false;
  }
  const Draw& d = draws_.back();
  // Uses the frame size of now, so set_frame_size after a draw changes the answer for that draw.
  frame_bounds(d.x, d.y, d.frame, left, top, right, bottom);
  return true;
}

sprite::BoundsRect RecordingSprite::last_bounds_rect() const {
  sprite::BoundsRect rect{0, -1, 0, 0};
  last_bounds(rect.left, rect.top, rect.right, rect.bottom);
  return rect;
}

sprite::FrameRect RecordingSprite::frame_rect(int frame) const {
  if (!valid_frame(frame)) return {};
  sprite::FrameRect rect;
  rect.width = static_cast<std::uint16_t>(frame_width_);
  rect.height = static_cast<std::uint16_t>(frame_height_);
  rect.pivot_x = offset_x_;
  rect.pivot_y = offset_y_;
  return rect;
}

void RecordingSprite::frame_bounds(int x, int y, int frame, int& left, int& top, int& right,
                                   int& bottom) const {
  left = x;
  top = y;
  // Right and bottom lie one past the frame: 32 by 32 at (10, 20) gives 42 and 52. A frame outside
  // the sheet gets an empty box. The frame offset is not added.
  right = valid_frame(frame) ? x + frame_width_ : x;
  bottom = valid_frame(frame) ? y + frame_height_ : y;
}

bool RecordingSprite::set_opacity_mask(int frame, std::vector<bool> opaque) {
  const auto size = static_cast<std::size_t>(frame_width_) * static_cast<std::size_t>(frame_height_);
  // A refused mask changes nothing, so one set earlier stays in force.
  if (!valid_frame(frame) || opaque.size() != size) return false;
  masks_[frame] = std::move(opaque);
  return true;
}

bool RecordingSprite::hit_test(int x, int y, int frame, int point_x, int point_y) {
  const auto found = masks_.find(frame);
  if (found == masks_.end()) return false;
  int left = 0, top = 0, right = 0, bottom = 0;
  frame_bounds(x, y, frame, left, top, right, bottom);
  if (point_x < left || point_x >= right || point_y < top || point_y >= bottom) return false;
  // Row by row: with a width of 32, a point 2 right and 1 down is 1 * 32 + 2 = 34.
  const auto at = static_cast<std::size_t>(point_y - top) * static_cast<std::size_t>(frame_width_) +
                  static_cast<std::size_t>(point_x - left);
  // The frame size may have changed since the mask was set.
  return at < found->second.size() && found->second[at];
}

}  // namespace qm::test
