// A sprite sheet of given frame sizes for benches whose draws go nowhere:
// the recording sheet of the tests would make its own bookkeeping the
// figure.
#pragma once

#include "client/assets/sprite_draw_params.h"
#include "tests/support/recording_sprite.h"

namespace qm::bench {

class DiscardingSheet : public qm::test::RecordingSprite {
 public:
  DiscardingSheet(int frame_count, int frame_width, int frame_height)
      : RecordingSprite(frame_count, frame_width, frame_height) {}
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams*) override {
    sink += x + y + frame;
    ++drawn;
  }
  void draw_clipped(int x, int y, int frame, int w, int h) override { sink += x + y + frame + w + h; }
  void draw_clipped_axis(int x, int y, int frame, int length, bool) override { sink += x + y + frame + length; }
  long sink = 0;
  // Whole draws since the sheet was made.
  long drawn = 0;
};

}  // namespace qm::bench
