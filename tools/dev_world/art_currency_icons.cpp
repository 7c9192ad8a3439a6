/*
 * Paints three small icons, each in a function that returns a fresh canvas, then gives each a dark
 * rim and writes it to the path with the same index.
 */
#include "tools/dev_world/art_currency_icons.h"

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr Rgb8 kRim{40, 30, 24};

// A violet gem: majestic points.
Canvas majestic_icon() {
  Canvas c(kCurrencyIconSide, kCurrencyIconSide);
  c.fill_polygon({{16, 2}, {29, 12}, {16, 30}, {3, 12}}, {150, 90, 220});
  // The lighter facet shares the gem's top and bottom points and has to be drawn over it.
  c.fill_polygon({{16, 2}, {22, 12}, {16, 30}, {10, 12}}, {196, 150, 250});
  c.line(3, 12, 29, 12, {236, 214, 255});
  return c;
}

// Two red crossed blades: enemy kills.
Canvas enemy_kills_icon() {
  Canvas c(kCurrencyIconSide, kCurrencyIconSide);
  // Five lines, each shifted by one pixel, make up the thickness of a blade.
  for (int d = -2; d <= 2; ++d) {
    c.line(5 + d, 5, 27 + d, 27, {214, 60, 52});
    c.line(27 + d, 5, 5 + d, 27, {214, 60, 52});
  }
  c.fill_ellipse(16, 16, 4, 4, {250, 200, 120});
  return c;
}

// A green shield: contribution points.
Canvas contribution_icon() {
  Canvas c(kCurrencyIconSide, kCurrencyIconSide);
  c.fill_polygon({{4, 4}, {28, 4}, {28, 16}, {16, 30}, {4, 16}}, {70, 170, 90});
  c.fill_rect(14, 8, 4, 16, {210, 240, 200});
  c.fill_rect(9, 12, 14, 4, {210, 240, 200});
  return c;
}

}  // namespace

void write_currency_icons(const std::filesystem::path& folder) {
  // Must keep the order of kCurrencyIconPaths and have an entry for each path, as the loop pairs
  // them by index.
  Canvas (*const draw[])() = {majestic_icon, enemy_kills_icon, contribution_icon};
  for (std::size_t i = 0; i < std::size(kCurrencyIconPaths); ++i) {
    Canvas icon = draw[i]();
    icon.outline(kRim);
    write_png(icon, folder / kCurrencyIconPaths[i]);
  }
}

}  // namespace qm::dev_world
