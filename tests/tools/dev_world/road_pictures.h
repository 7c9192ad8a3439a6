// What the road tests see of the client's window: whole-window screenshots
// with colour counts, and the window saved as a PNG for a person to look at.
#pragma once

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/support/xtest_driver.h"

namespace qm::dev_world::live {

using qm::test::ScreenPixel;

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// The window as a PNG in the build folder, for a person to look at.
inline void save_window_picture(qm::test::XTestDriver& x, const char* name) {
  const std::vector<ScreenPixel> shot = x.pixels(0, 0, kScreenWidth, kScreenHeight);
  sf::Image picture;
  picture.create(kScreenWidth, kScreenHeight);
  for (int py = 0; py < kScreenHeight; ++py) {
    for (int px = 0; px < kScreenWidth; ++px) {
      const ScreenPixel& p = shot[static_cast<std::size_t>(py * kScreenWidth + px)];
      picture.setPixel(px, py, sf::Color(p.r, p.g, p.b));
    }
  }
  (void)picture.saveToFile(name);
}

inline bool near(const ScreenPixel& a, const ScreenPixel& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A screenshot of the whole window and counts over it.
struct Shot {
  std::vector<ScreenPixel> pixels;
  ScreenPixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  int count(int x, int y, int w, int h, const ScreenPixel& colour, int tolerance) const {
    int n = 0;
    for (int py = std::max(y, 0); py < std::min(y + h, kScreenHeight); ++py) {
      for (int px = std::max(x, 0); px < std::min(x + w, kScreenWidth); ++px) n += near(at(px, py), colour, tolerance);
    }
    return n;
  }
};


// How many pixels of `now` additive lightning turned violet-blue over
// `before`: blue up by more than 60 and by well over what red and green
// rose (the bolts' glow lines add two to three times as much blue). Over
// green ground the colour alone cannot tell, so it is read as a change.
inline int blued_pixels(const std::vector<ScreenPixel>& before, const std::vector<ScreenPixel>& now) {
  if (before.size() != now.size()) return 0;
  int n = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const int dr = now[i].r - before[i].r;
    const int dg = now[i].g - before[i].g;
    const int db = now[i].b - before[i].b;
    n += db > 60 && db > dg + 30 && db > dr + 30;
  }
  return n;
}

}  // namespace qm::dev_world::live
