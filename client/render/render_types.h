// Plain value types shared by every drawing call: colours, rectangles, segments.
#pragma once

#include <cstdint>

namespace qm::shared::render {

// Bytes red, green, blue, alpha; as one little-endian word 0xAABBGGRR.
struct RgbaColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
};

struct IntRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct FloatRect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
};

struct ColoredSegment {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  RgbaColor color;
};

struct FloatSegment {
  float x1 = 0.f;
  float y1 = 0.f;
  float x2 = 0.f;
  float y2 = 0.f;
};

// One call of a run of fill_rect, fill_round_rect or draw_line_f (not
// additive) calls handed over together.
struct RectFill {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  RgbaColor color{};
};

struct RoundRectFill {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t radius = 0;
  RgbaColor color{};
};

struct LineDraw {
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  RgbaColor color{};
};

// An off-screen texture made by the renderer and deleted by its user.
class ITexture {
 public:
  virtual ~ITexture() = default;
  virtual unsigned get_width() const = 0;
  virtual unsigned get_height() const = 0;
};

}  // namespace qm::shared::render
