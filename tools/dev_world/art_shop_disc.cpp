#include "tools/dev_world/art_shop_disc.h"

#include <algorithm>
#include <cmath>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

void write_shop_disc(const std::filesystem::path& folder) {
  Canvas disc(kShopDiscSide, kShopDiscSide);
  const float centre = kShopDiscSide / 2.0f;
  // A one-pixel soft rim, so the disc stays round when drawn small; it
  // still touches the square's sides, which scaled buttons line up on.
  const float radius = centre - 0.5f;
  for (int y = 0; y < kShopDiscSide; ++y) {
    for (int x = 0; x < kShopDiscSide; ++x) {
      const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      if (cover > 0.0f) disc.set(x, y, {255, 255, 255}, static_cast<std::uint8_t>(std::lround(255.0f * cover)));
    }
  }
  write_png(disc, folder / kShopDiscPicture);
}

}  // namespace qm::dev_world
