// A renderer for window benchmarks: it takes the shapes a window draws and
// keeps nothing, so a long run measures the window, not a growing record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "tests/support/recording_backend.h"

namespace qm::bench {

class DiscardingRenderer : public qm::test::RecordingRenderer {
 public:
  DiscardingRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const qm::shared::render::RgbaColor*) override {
    sink += x + y + w + h;
  }
  void draw_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const qm::shared::render::RgbaColor*,
                 std::int32_t) override {
    sink += x + y + w + h;
  }
  void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 const qm::shared::render::RgbaColor*, bool) override {
    sink += x1 + y1 + x2 + y2;
  }
  void draw_line_f(float x1, float y1, float x2, float y2, const qm::shared::render::RgbaColor*,
                   bool) override {
    sink += static_cast<long>(x1 + y1 + x2 + y2);
  }
  // Runs come in one call, as the program's renderer takes them; each shape
  // is still looked at.
  void fill_rects(const qm::shared::render::RectFill* fills, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      sink += fills[i].x + fills[i].y + fills[i].width + fills[i].height;
    }
  }
  void draw_lines_f(const qm::shared::render::LineDraw* lines, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      sink += static_cast<long>(lines[i].x1 + lines[i].y1 + lines[i].x2 + lines[i].y2);
    }
  }
  long sink = 0;
};

// Pictures and rounded shapes go nowhere too, for windows that draw many:
// recording each would be the figure.
class DiscardingPictureRenderer : public DiscardingRenderer {
 public:
  void draw_image(const char*, float x, float y, float w, float h, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t, const qm::shared::render::RgbaColor*, bool, bool, const char*, float,
                  float) override {
    sink += static_cast<long>(x + y + w + h);
  }
  void fill_round_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t,
                       const qm::shared::render::RgbaColor*) override {
    sink += x + y + w + h;
  }
  void fill_round_rects(const qm::shared::render::RoundRectFill* fills, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      sink += fills[i].x + fills[i].y + fills[i].width + fills[i].height;
    }
  }
  void draw_round_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t,
                       const qm::shared::render::RgbaColor*, std::int32_t) override {
    sink += x + y + w + h;
  }
};

}  // namespace qm::bench
