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
