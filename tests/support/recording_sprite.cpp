#include "tests/support/recording_sprite.h"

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
    left = right = bottom = 0;
    top = -1;
    return false;
  }
  const Draw& d = draws_.back();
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
  return rect;
}

void RecordingSprite::frame_bounds(int x, int y, int frame, int& left, int& top, int& right,
                                   int& bottom) const {
  left = x;
  top = y;
  right = valid_frame(frame) ? x + frame_width_ : x;
  bottom = valid_frame(frame) ? y + frame_height_ : y;
}

}  // namespace qm::test
