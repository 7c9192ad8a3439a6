// The development world's little raster: the placeholder art is drawn into an
// RGBA canvas with a few shape fills and a silhouette outline, then encoded
// as PNG for the archives and the interface pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

struct Rgba8 {
  Rgb8 rgb;
  std::uint8_t a = 255;
  bool operator==(const Rgba8&) const = default;
};

// A colour from hue (degrees), saturation and value (0..1).
Rgb8 hsv_colour(float hue, float saturation, float value);
// Each channel times `factor`, kept inside 0..kArtMaxLevel.
Rgb8 scaled(Rgb8 colour, float factor);
// `a` moved toward `b` by t (0..1).
Rgb8 blended(Rgb8 a, Rgb8 b, float t);

// No channel of the art reaches this: several loaders key near-white pixels
// out (250 and up), and a placeholder must never lose pixels to that.
inline constexpr std::uint8_t kArtMaxLevel = 240;

struct ArtPoint {
  float x = 0.0f;
  float y = 0.0f;
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgba8 at(int x, int y) const {
    if (!inside(x, y)) return {{0, 0, 0}, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {{p[0], p[1], p[2]}, p[3]};
  }
  std::uint8_t alpha_at(int x, int y) const {
    return inside(x, y) ? pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3] : 0;
  }
  const std::vector<std::uint8_t>& rgba() const { return pixels_; }

  // Writes the pixel as given (no blending); points outside are ignored.
  void set(int x, int y, Rgb8 colour, std::uint8_t alpha = 255);
  // Lays the colour over what is there.
  void blend(int x, int y, Rgb8 colour, std::uint8_t alpha);
  void fill_rect(int x, int y, int w, int h, Rgb8 colour, std::uint8_t alpha = 255);
  // The rectangle's one-pixel border.
  void frame_rect(int x, int y, int w, int h, Rgb8 colour, std::uint8_t alpha = 255);
  // Pixels whose centre lies inside the ellipse.
  void fill_ellipse(float cx, float cy, float rx, float ry, Rgb8 colour, std::uint8_t alpha = 255);
  // Pixels whose centre lies inside the polygon (even-odd rule).
  void fill_polygon(const std::vector<ArtPoint>& points, Rgb8 colour, std::uint8_t alpha = 255);
  void line(int x0, int y0, int x1, int y1, Rgb8 colour, std::uint8_t alpha = 255);
  // Every clear pixel next to (4-neighbour) a drawn one takes `colour`: the
  // one-pixel outline around the silhouette.
  void outline(Rgb8 colour);
  // Copies `other` with its top-left corner at (x, y), blending.
  void draw(const Canvas& other, int x, int y);
  // Each pixel as a k x k block.
  Canvas upscaled(int k) const;
  // Each colour channel times `factor` (alpha kept).
  void darken(float factor);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// The canvas as PNG bytes (RGBA, 8 bits a channel).
qm::test::Bytes encode_png(const Canvas& canvas);
// The canvas as a PNG file at `path`, its folders made. Throws
// std::runtime_error when it cannot be written.
void write_png(const Canvas& canvas, const std::filesystem::path& path);

// A repeatable value in 0..1 for (a, b, c).
float art_noise(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0);

}  // namespace qm::dev_world
