// The guide's darkening through the program's own renderer (Xvfb): the holes
// keep their pixels, everything else is blended with black at alpha 180.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

#include "client/windows/tutorial/spotlight.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

namespace navi = qm::client::navi;

const sf::Color kBackground(200, 120, 60);

// Black over `b` at alpha 180 of 255.
sf::Color dimmed(sf::Color b) {
  // Alpha 180 leaves 75/255 of each channel, rounded to the nearest: the background 200, 120, 60
  // becomes 59, 35, 18.
  const auto mix = [](int c) { return static_cast<sf::Uint8>(std::lround(c * (255 - 180) / 255.0)); };
  return {mix(b.r), mix(b.g), mix(b.b)};
}

std::string text_of(sf::Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class SpotlightGl : public qm::test::FreshGameScreenGl {};

TEST_F(SpotlightGl, HolesKeepTheirPixelsAndTheRestIsDarkened) {
  // The first two holes share x 250 to 299 and y 200 to 249, so the probe at 270,220 fails if an
  // overlap is darkened. The third has height but no width and must leave no bright strip.
  const navi::NaviRect holes[3] = {{100, 100, 200, 150}, {250, 200, 200, 100}, {600, 50, 0, 300}};
  const sf::Image shot = shot_drawing(0, 0, [&] {
    const qm::shared::render::RgbaColor bg{kBackground.r, kBackground.g, kBackground.b, 255};
    // The fill covers the whole 800 x 600 screen, so each probe starts from one known colour
    // before the darkening.
    renderer->fill_rect(0, 0, 800, 600, &bg);
    navi::dim_except(*renderer, holes, 3);
  });
  struct Probe {
    int x, y;
    bool bright;
    const char* where;
  };
  const Probe probes[] = {
      {150, 150, true, "first hole"},        {270, 220, true, "where the holes overlap"},
      {440, 290, true, "second hole"},       {50, 50, false, "above and left of both"},
      {350, 120, false, "beside the first"}, {600, 200, false, "the hole of no width"},
      {700, 500, false, "far corner"},
  };
  for (const Probe& p : probes) {
    const sf::Color got = pixel_at(shot, p.x, p.y);
    const sf::Color want = p.bright ? kBackground : dimmed(kBackground);
    // A tolerance of 3 absorbs the renderer's rounding. It cannot hide a wrong result, since
    // bright and dimmed differ by at least 42 in every channel (blue, 60 against 18).
    EXPECT_TRUE(qm::test::colour_near(got, want, 3))
        << p.where << " at " << p.x << "," << p.y << ": " << text_of(got) << ", want " << text_of(want);
  }
}

}  // namespace
