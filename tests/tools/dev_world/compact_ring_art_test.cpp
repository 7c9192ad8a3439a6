// The super-compact ring's pictures in the generated game folder, read back
// through the button bar's image reader: each is there, square, clear in the
// middle and at the edges the arcs' wedges reach past, and its band carries
// the colour its arc is told apart by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/assets/install_layout.h"
#include "client/ui/hud/bar_textures.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_compact_arcs.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace hud = qm::hud;

struct Rgba {
  int r, g, b, a;
};

Rgba pixel(const hud::BarTexture& t, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
  return {t.rgba[at], t.rgba[at + 1], t.rgba[at + 2], t.rgba[at + 3]};
}

enum class Tint { kDark, kRed, kBlue, kGreen };

bool has_tint(const Rgba& p, Tint tint) {
  switch (tint) {
    case Tint::kDark: return p.r < 60 && p.g < 60 && p.b < 60 && p.a > 60 && p.a < 255;
    case Tint::kRed: return p.r > 150 && p.g < 80 && p.b < 80 && p.a == 255;
    case Tint::kBlue: return p.b > 150 && p.r < 80 && p.g < 120 && p.a == 255;
    case Tint::kGreen: return p.g > 150 && p.r < 80 && p.b < 100 && p.a == 255;
  }
  return false;
}

TEST(DevWorldCompactRing, EachPictureIsASquareRingOfItsArcsColour) {
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  dw::generate_demo_world(dir.path(), 5);
  qm::shared::data::reset_packaged_layout_cache();
  hud::reset_bar_image_caches();

  const struct {
    const char* file;
    Tint tint;
  } rings[] = {{"super_compact_base.png", Tint::kDark},
               {"super_compact_hp.png", Tint::kRed},
               {"super_compact_mp.png", Tint::kBlue},
               {"super_compact_poison.png", Tint::kGreen}};
  for (const auto& ring : rings) {
    SCOPED_TRACE(ring.file);
    const hud::BarTexture* t = hud::bar_texture(ring.file);
    ASSERT_NE(t, nullptr) << "missing or not decodable";
    ASSERT_EQ(t->width, dw::kCompactRingSide);
    ASSERT_EQ(t->height, dw::kCompactRingSide);
    const int side = t->width;
    const float half = side / 2.0f;
    EXPECT_EQ(pixel(*t, side / 2, side / 2).a, 0) << "the middle stays clear for the character";
    // The wedges sample past the square, where the edge pixels repeat.
    for (int i = 0; i < side; ++i) {
      for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, side - 1}, std::pair{0, i}, std::pair{side - 1, i}}) {
        ASSERT_EQ(pixel(*t, x, y).a, 0) << "edge pixel " << x << "," << y;
      }
    }
    // Across the band in every direction, so both arcs find colour.
    const float mid = (dw::kCompactRingInner + dw::kCompactRingOuter) / 2.0f * half;
    for (int degrees = 0; degrees < 360; degrees += 15) {
      const float a = static_cast<float>(degrees) * 3.14159265f / 180.0f;
      const int x = static_cast<int>(half + std::cos(a) * mid);
      const int y = static_cast<int>(half + std::sin(a) * mid);
      const Rgba p = pixel(*t, x, y);
      EXPECT_TRUE(has_tint(p, ring.tint)) << degrees << " degrees: " << p.r << "," << p.g << "," << p.b << "," << p.a;
    }
  }
  hud::reset_bar_image_caches();
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
