/*
 * Composes one small card picture for each class from a table of looks and writes it under the
 * matching name in kClassPictures. Layers go down in order: noisy ground, figure, weapons, then
 * the border over everything.
 */
#include "tools/dev_world/art_class_pictures.h"

#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_figures.h"

namespace qm::dev_world {

namespace {

struct ClassLook {
  Rgb8 ground;
  Rgb8 tunic;
  bool blade;
  bool orb;
  bool bow;
};
// In the order of kClassPictures, since the writer uses one index for both.
constexpr std::array<ClassLook, 4> kLooks{{
    {{70, 30, 26}, {168, 52, 40}, true, false, false},
    {{26, 34, 74}, {60, 84, 196}, false, true, false},
    {{52, 28, 66}, {132, 64, 170}, true, true, false},
    {{28, 56, 30}, {70, 140, 64}, false, false, true},
}};
constexpr Rgb8 kSkin{222, 184, 150};
constexpr Rgb8 kSteel{210, 214, 222};
constexpr Rgb8 kWood{140, 96, 52};
constexpr Rgb8 kGlow{150, 210, 255};

Canvas class_picture(const ClassLook& look, std::uint32_t seed) {
  Canvas c(kClassPictureWidth, kClassPictureHeight);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Dividing by 4 gives each 4 x 4 block one noise value, so the ground looks mottled rather
      // than grainy.
      const float shade = 0.75f + 0.35f * art_noise(seed, static_cast<std::uint32_t>(x / 4), static_cast<std::uint32_t>(y / 4));
      c.set(x, y, scaled(look.ground, shade));
    }
  }
  const int foot_x = c.width() / 2;
  const int foot_y = c.height() - 8;
  // Direction 5 faces the viewer and pose 0 stands still.
  draw_figure(c, foot_x, foot_y, FigureLook{look.tunic, kSkin}, 5, 0);
  if (look.blade) c.line(foot_x + 10, foot_y - 44, foot_x + 10, foot_y - 18, kSteel);
  if (look.orb) c.fill_ellipse(static_cast<float>(foot_x - 12), static_cast<float>(foot_y - 38), 4.0f, 4.0f, kGlow);
  // Two wooden limbs meet 4 pixels left of the steel string.
  if (look.bow) {
    c.line(foot_x - 12, foot_y - 46, foot_x - 16, foot_y - 30, kWood);
    c.line(foot_x - 16, foot_y - 30, foot_x - 12, foot_y - 14, kWood);
    c.line(foot_x - 12, foot_y - 46, foot_x - 12, foot_y - 14, kSteel);
  }
  c.frame_rect(0, 0, c.width(), c.height(), scaled(look.ground, 1.6f));
  return c;
}

}  // namespace

void write_class_pictures(const std::filesystem::path& folder, std::uint32_t seed) {
  for (std::size_t i = 0; i < kClassPictures.size(); ++i) {
    // The index shifts the seed, so each card has its own ground pattern.
    write_png(class_picture(kLooks[i], seed + static_cast<std::uint32_t>(i)), folder / kClassPictures[i]);
  }
}

}  // namespace qm::dev_world
