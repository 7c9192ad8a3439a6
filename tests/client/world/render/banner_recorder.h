// A box recorder that also keeps every picture drawn, with its colour, for
// the banner tests.
#pragma once

#include <string>
#include <vector>

#include "tests/client/world/hud/hud_recorders.h"

namespace qm::test {

struct DrawnPicture {
  std::string path;
  float x, y, w, h;
  int source_w, source_h;
  qm::shared::render::RgbaColor colour;
};

class BannerRecorder : public BoxRecorder {
 public:
  void draw_image(const char* path, float x, float y, float width, float height, std::int32_t,
                  std::int32_t, std::int32_t source_width, std::int32_t source_height,
                  const qm::shared::render::RgbaColor* color, bool, bool, const char*, float,
                  float) override {
    pictures.push_back({path != nullptr ? path : "", x, y, width, height, source_width,
                        source_height,
                        color != nullptr ? *color : qm::shared::render::RgbaColor{}});
  }
  // The last drawing of `path`, or null.
  const DrawnPicture* picture(const std::string& path) const {
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
      if (it->path == path) return &*it;
    }
    return nullptr;
  }
  void clear() {
    boxes.clear();
    pictures.clear();
  }
  std::vector<DrawnPicture> pictures;
};

}  // namespace qm::test
