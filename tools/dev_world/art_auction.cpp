/*
 * Draws two small pictures from formulas, a round glow that fades through alpha and a solid
 * five-pointed star, and writes them as PNG files under the given folder.
 */
#include "tools/dev_world/art_auction.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {
namespace {

constexpr Rgb8 kLight{kArtMaxLevel, kArtMaxLevel, kArtMaxLevel};

// Alpha falls off with the square of the distance from the centre.
Canvas glow() {
  Canvas c(kAuctionGlowSide, kAuctionGlowSide);
  const float half = kAuctionGlowSide / 2.0f;
  for (int y = 0; y < kAuctionGlowSide; ++y) {
    for (int x = 0; x < kAuctionGlowSide; ++x) {
      const float dx = (x + 0.5f - half) / half;
      const float dy = (y + 0.5f - half) / half;
      // Corners lie about 1.41 from the centre. Without the cap the squared falloff would rise
      // again there and leave faint corners.
      const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      // Halfway out, at d 0.5, this gives 255 * 0.25, rounded to 64.
      const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - d) * (1.0f - d)));
      if (alpha > 0) c.set(x, y, kLight, alpha);
    }
  }
  return c;
}

Canvas star() {
  Canvas c(kAuctionStarSide, kAuctionStarSide);
  const float centre = kAuctionStarSide / 2.0f;
  const float outer = centre - 1.0f;
  const float inner = outer * 0.42f;
  std::vector<ArtPoint> points;
  // Ten points 36 degrees apart, starting at the top and alternating between radius 15 and 6.3,
  // give five tips.
  for (int i = 0; i < 10; ++i) {
    const float radius = i % 2 == 0 ? outer : inner;
    const float angle = -std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
    points.push_back({centre + radius * std::cos(angle), centre + 1.0f + radius * std::sin(angle)});
  }
  c.fill_polygon(points, kLight);
  return c;
}

}  // namespace

void write_auction_pictures(const std::filesystem::path& folder) {
  write_png(glow(), folder / kAuctionGlowPicture);
  write_png(star(), folder / kAuctionStarPicture);
}

}  // namespace qm::dev_world
