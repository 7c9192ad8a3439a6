// Whole-factor box filter for the map preview: a 10-pixel-per-tile map
// picture can be 7,520 pixels wide, and only 170 x 130 of it is ever shown.
#include <algorithm>
#include <cstddef>

#include "client/ui/frontend/map_preview.h"

namespace qm::client::frontend {

RgbaImage downscale_image(const RgbaImage& image, int limit) {
  if (limit < 1 || image.width < 1 || image.height < 1 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    return image;
  }
  const int f = (std::max(image.width, image.height) + limit - 1) / limit;
  if (f <= 1 || image.width < f || image.height < f) return image;

  RgbaImage out;
  out.width = image.width / f;
  out.height = image.height / f;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  const std::uint32_t area = static_cast<std::uint32_t>(f) * static_cast<std::uint32_t>(f);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(out.width) * 4);
  for (int oy = 0; oy < out.height; ++oy) {
    std::fill(sums.begin(), sums.end(), 0u);
    // Rows outer, so the source is read front to back once.
    for (int dy = 0; dy < f; ++dy) {
      const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(oy * f + dy) * stride;
      for (int ox = 0; ox < out.width; ++ox) {
        const std::uint8_t* p = row + static_cast<std::size_t>(ox) * f * 4;
        std::uint32_t* s = &sums[static_cast<std::size_t>(ox) * 4];
        for (int dx = 0; dx < f; ++dx, p += 4) {
          s[0] += p[0];
          s[1] += p[1];
          s[2] += p[2];
          s[3] += p[3];
        }
      }
    }
    std::uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(oy) * out.width * 4;
    for (std::size_t i = 0; i < sums.size(); ++i) dst[i] = static_cast<std::uint8_t>(sums[i] / area);
  }
  return out;
}

}  // namespace qm::client::frontend
