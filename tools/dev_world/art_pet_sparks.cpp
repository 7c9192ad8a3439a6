#include "tools/dev_world/art_pet_sparks.h"

#include <algorithm>
#include <cmath>

#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {
namespace {

// Twice the star's reach from the draw point, so the frame centres on it.
constexpr int kCell = 96;
constexpr Rgb8 kCore{190, 250, 255};

Canvas spark_frame(int frame, Rgb8 archive) {
  Canvas c(kCell, kCell);
  const float mid_x = kCell / 2.0f + kPetSparkCentreX;
  const float mid_y = kCell / 2.0f + kPetSparkCentreY;
  const float length = 6.0f + 2.0f * static_cast<float>(frame);
  constexpr float kPi = 3.14159265f;
  for (int ray = 0; ray < 8; ++ray) {
    // Every other ray shorter, so the star does not read as a wheel.
    const float reach = ray % 2 == 0 ? length : length * 0.6f;
    const float a = kPi / 4.0f * static_cast<float>(ray) + kPi / 8.0f;
    const int x0 = static_cast<int>(mid_x);
    const int y0 = static_cast<int>(mid_y);
    const int x1 = static_cast<int>(std::lround(mid_x + std::cos(a) * reach));
    const int y1 = static_cast<int>(std::lround(mid_y + std::sin(a) * reach));
    c.line(x0, y0, x1, y1, kPetSparkRay);
    c.line(x0 + 1, y0, x1 + 1, y1, kPetSparkRay);
  }
  const float core = std::max(1.5f, 5.0f - 0.5f * static_cast<float>(frame));
  c.fill_ellipse(mid_x, mid_y, core, core, kCore);
  // The heart wears the archive's own colour, as every placeholder sheet
  // shows it.
  c.fill_rect(static_cast<int>(mid_x), static_cast<int>(mid_y), 1, 1, archive);
  return c;
}

}  // namespace

qm::test::TestSprite pet_spark_sheet(std::uint32_t seed) {
  Canvas sheet(kCell * kPetSparkFrameCount, kCell);
  qm::test::TestSprite sprite;
  const Rgb8 archive = archive_colour(kPetSparkArchive, seed);
  for (int f = 0; f < kPetSparkFrameCount; ++f) {
    sheet.draw(spark_frame(f, archive), f * kCell, 0);
    sprite.rects.push_back(sheets::rect(f * kCell, 0, kCell, kCell, -kCell / 2, -kCell / 2));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace qm::dev_world
