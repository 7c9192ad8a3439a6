/*
 * Edits and measures RGBA sheets in plain memory, four bytes per pixel with alpha last. The colour
 * key clears pixels to transparent black, either inward from the border, over the whole image, or
 * both in that order. The bleed then gives such pixels a colour again without making them visible,
 * so it has to run after the key. The two box searches only read alpha and return half-open boxes
 * in image coordinates, not relative to the rectangle passed in.
 */
#include "client/assets/sprite_pixels.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qm::shared::sprite {
namespace {

// The sum decides, not the single channels: (10, 10, 9) is dark, (10, 10, 10) is not.
bool dark_key(const ColorKey& key) { return key.r + key.g + key.b < 30; }

// Each channel is compared on its own, so a colour may be off by the full tolerance in all three
// at once.
bool matches(const std::uint8_t* p, const ColorKey& key, int tolerance) {
  return std::abs(p[0] - key.r) <= tolerance && std::abs(p[1] - key.g) <= tolerance &&
         std::abs(p[2] - key.b) <= tolerance;
}

void clear_pixel(std::uint8_t* p) { std::memset(p, 0, 4); }

// Needs w and h of at least 1, which apply_color_key ensures; the border loops would otherwise
// index outside the image. An explicit stack replaces recursion, so a large background cannot
// exhaust the call stack.
void flood_fill(std::uint8_t* pixels, unsigned w, unsigned h, const ColorKey& key) {
  const int tolerance = flood_key_tolerance(key);
  std::vector<bool> visited(static_cast<std::size_t>(w) * h, false);
  std::vector<std::size_t> stack;
  stack.reserve(4 * (static_cast<std::size_t>(w) + h));
  auto qualifies = [&](std::size_t i) {
    const std::uint8_t* p = pixels + i * 4;
    // Pixels that are already transparent let the fill through, so key-coloured areas behind them
    // are still reached.
    return p[3] == 0 || matches(p, key, tolerance);
  };
  auto visit = [&](unsigned x, unsigned y) {
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    if (visited[i]) return;
    // Marked before the test, so a pixel is judged once, on its original colour, and is pushed at
    // most once.
    visited[i] = true;
    if (qualifies(i)) stack.push_back(i);
  };
  for (unsigned x = 0; x < w; ++x) visit(x, 0);
  // With a single row the top border is also the bottom one, already seeded above.
  if (h > 1) {
    for (unsigned x = 0; x < w; ++x) visit(x, h - 1);
  }
  for (unsigned y = 0; y < h; ++y) visit(0, y);
  if (w > 1) {
    for (unsigned y = 0; y < h; ++y) visit(w - 1, y);
  }
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    clear_pixel(pixels + i * 4);
    const unsigned x = static_cast<unsigned>(i % w);
    const unsigned y = static_cast<unsigned>(i / w);
    if (x > 0) visit(x - 1, y);
    if (x + 1 < w) visit(x + 1, y);
    if (y > 0) visit(x, y - 1);
    if (y + 1 < h) visit(x, y + 1);
  }
}

}  // namespace

int flood_key_tolerance(const ColorKey& key) { return dark_key(key) ? 5 : 80; }

int global_key_tolerance(const ColorKey& key) {
  // Dark keys stay at 5 even when `strong` is set; a wide tolerance around black would eat into
  // dark artwork.
  if (dark_key(key)) return 5;
  return key.strong ? 80 : 50;
}

void apply_color_key(sf::Image& image, const ColorKey& key) {
  const sf::Vector2u size = image.getSize();
  if (size.x == 0 || size.y == 0) return;
  // sf::Image offers only const access to its pixels; edit a copy and put it back.
  const std::size_t bytes = static_cast<std::size_t>(size.x) * size.y * 4;
  std::vector<std::uint8_t> pixels(image.getPixelsPtr(), image.getPixelsPtr() + bytes);
  if (key.flood) flood_fill(pixels.data(), size.x, size.y, key);
  // A flood key without `strong` stops after the fill, which leaves key-coloured areas enclosed by
  // artwork intact. A key with neither flag gets just this pass.
  if (key.strong || !key.flood) {
    const int tolerance = global_key_tolerance(key);
    for (std::size_t i = 0; i < bytes; i += 4) {
      std::uint8_t* p = pixels.data() + i;
      if (p[3] == 0) continue;
      // Near-white is tested apart from the key, so with `white` set (250, 252, 255) is cleared
      // whatever the key colour is.
      const bool white = key.white && p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
      if (white || matches(p, key, tolerance)) clear_pixel(p);
    }
  }
  image.create(size.x, size.y, pixels.data());
}

// Colours are read from the image and written to the copy, so a filled pixel never feeds its
// neighbours and the bleed reaches exactly one pixel out. When nothing qualifies in a non-empty
// image, `out` still holds a plain copy.
bool bleed_transparent_pixels(const sf::Image& image, std::vector<std::uint8_t>& out) {
  out.clear();
  const sf::Vector2u size = image.getSize();
  if (size.x == 0 || size.y == 0) return false;
  const std::uint8_t* in = image.getPixelsPtr();
  const int w = static_cast<int>(size.x);
  const int h = static_cast<int>(size.y);
  out.assign(in, in + static_cast<std::size_t>(w) * h * 4);
  bool changed = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      if (in[i + 3] != 0) continue;
      unsigned r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const std::uint8_t* p = in + (static_cast<std::size_t>(ny) * w + nx) * 4;
          if (p[3] == 0) continue;
          r += p[0];
          g += p[1];
          b += p[2];
          ++n;
        }
      }
      if (n == 0) continue;
      // Integer mean, rounded down: visible neighbours with red 100 and 201 give 150. At most
      // eight neighbours add up, so the sums stay far below overflow.
      out[i] = static_cast<std::uint8_t>(r / n);
      out[i + 1] = static_cast<std::uint8_t>(g / n);
      out[i + 2] = static_cast<std::uint8_t>(b / n);
      changed = true;
    }
  }
  return changed;
}

PixelBox opaque_box(const sf::Image& image, int x, int y, int width, int height) {
  const sf::Vector2u size = image.getSize();
  const int x0 = std::clamp(x, 0, static_cast<int>(size.x));
  const int y0 = std::clamp(y, 0, static_cast<int>(size.y));
  // The right edge comes from the unclamped x: x = -2 with width 5 covers columns 0 to 2, not 0 to
  // 4.
  const int x1 = std::clamp(x + std::max(width, 0), x0, static_cast<int>(size.x));
  const int y1 = std::clamp(y + std::max(height, 0), y0, static_cast<int>(size.y));
  const std::uint8_t* in = image.getPixelsPtr();
  // Starts inside out, so any visible row tightens it, and a rectangle without one ends with right
  // <= left.
  int left = x1, right = x0, top = y1, bottom = y0;
  for (int row = y0; row < y1; ++row) {
    const std::uint8_t* line = in + (static_cast<std::size_t>(row) * size.x) * 4;
    int first = x0;
    while (first < x1 && line[first * 4 + 3] == 0) ++first;
    if (first == x1) continue;
    int last = x1 - 1;
    while (line[last * 4 + 3] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last + 1);
    top = std::min(top, row);
    bottom = row + 1;
  }
  if (right <= left) return PixelBox{};
  return PixelBox{static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(top),
                  static_cast<std::uint16_t>(right), static_cast<std::uint16_t>(bottom)};
}

PixelBox solid_box(const sf::Image& image, int x, int y, int width, int height) {
  const sf::Vector2u size = image.getSize();
  const int x0 = std::clamp(x, 0, static_cast<int>(size.x));
  const int y0 = std::clamp(y, 0, static_cast<int>(size.y));
  const int x1 = std::clamp(x + std::max(width, 0), x0, static_cast<int>(size.x));
  const int y1 = std::clamp(y + std::max(height, 0), y0, static_cast<int>(size.y));
  const int w = x1 - x0;
  const std::uint8_t* in = image.getPixelsPtr();
  // Per column, how many rows up to this one are solid; each row then asks
  // for the largest box standing on it (a stack of rising heights).
  std::vector<int> heights(static_cast<std::size_t>(w) + 1, 0);
  std::vector<int> stack;
  long best = 0;
  PixelBox box;
  for (int row = y0; row < y1; ++row) {
    const std::uint8_t* line = in + (static_cast<std::size_t>(row) * size.x) * 4;
    for (int c = 0; c < w; ++c) {
      // Only alpha 255 extends a column; a pixel at 254 resets its height to 0.
      heights[static_cast<std::size_t>(c)] = line[(x0 + c) * 4 + 3] == 255 ? heights[static_cast<std::size_t>(c)] + 1 : 0;
    }
    stack.clear();
    for (int c = 0; c <= w; ++c) {
      const int h = heights[static_cast<std::size_t>(c)];  // the sentinel column is 0
      // The stack holds columns of strictly rising height. A column is popped once a lower or
      // equal one arrives, since its box cannot go on at full height. Heights 2, 3, 1: at c = 2
      // the 3 closes with area 3 x 1 = 3, then the 2 closes with 2 x 2 = 4. The sentinel closes
      // whatever is left.
      while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= h) {
        const int top = heights[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        // The column now on top is lower than the popped one, so the box starts just right of it,
        // or at 0 when none remains.
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const long area = static_cast<long>(top) * (c - left);
        // Strictly greater, so the earliest box wins a tie.
        if (area > best) {
          best = area;
          box = PixelBox{static_cast<std::uint16_t>(x0 + left), static_cast<std::uint16_t>(row + 1 - top),
                         static_cast<std::uint16_t>(x0 + c), static_cast<std::uint16_t>(row + 1)};
        }
      }
      stack.push_back(c);
    }
  }
  return box;
}

}  // namespace qm::shared::sprite
