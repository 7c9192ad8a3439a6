// What the arena banner and the news panel tests read back: rectangles and
// pictures the renderer was asked for, and the figures the layered player
// drawing laid down.
#pragma once

#include <string>
#include <vector>

#include "client/render/color_rules.h"
#include "client/world/render/layer_flags.h"
#include "client/world/render/layer_trace.h"
#include "tests/client/world/hud/hud_recorders.h"

namespace qm::test {

// `opacity`: the interface opacity in force at the draw.
struct DrawnImage {
  std::string path;
  float x, y, w, h;
  qm::shared::render::RgbaColor colour;
  float opacity;
};

class ImageBoxRecorder : public BoxRecorder {
 public:
  void draw_image(const char* path, float x, float y, float w, float h, std::int32_t,
                  std::int32_t, std::int32_t, std::int32_t,
                  const qm::shared::render::RgbaColor* c, bool, bool, const char*, float,
                  float) override {
    images.push_back({path != nullptr ? path : "", x, y, w, h,
                      c != nullptr ? *c : qm::shared::render::RgbaColor{},
                      qm::shared::render::ui_opacity});
  }
  std::vector<DrawnImage> of_path(const std::string& path) const {
    std::vector<DrawnImage> out;
    for (const auto& i : images) {
      if (i.path == path) out.push_back(i);
    }
    return out;
  }
  void clear() {
    boxes.clear();
    images.clear();
  }
  std::vector<DrawnImage> images;
};

// The body layer of every figure drawn while alive, with the layer word then
// in force.
class FigureRecorder {
 public:
  struct Body {
    int x, y, frame, sprite, flags;
    float opacity;
  };
  FigureRecorder() {
    set_layer_step_observer([this](const LayerStepCall& call) {
      if (call.step == LayerStep::kShadow) shadows++;
      if (call.step == LayerStep::kBody) {
        bodies.push_back({call.x, call.y, call.frame, call.sprite, layer_flags(),
                          qm::shared::render::ui_opacity});
      }
    });
  }
  ~FigureRecorder() { set_layer_step_observer(nullptr); }
  void clear() {
    bodies.clear();
    shadows = 0;
  }
  std::vector<Body> bodies;
  int shadows = 0;
};

}  // namespace qm::test
