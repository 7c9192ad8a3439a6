#include "tools/dev_world/art_board_icons.h"

#include <string>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// Light shapes with a dark rim: they read drawn as they are and tinted.
constexpr Rgb8 kInk{232, 226, 212};
constexpr Rgb8 kRim{48, 40, 32};
constexpr Rgb8 kGold{226, 184, 90};
constexpr Rgb8 kGreen{90, 180, 90};

Canvas list_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  for (int row = 0; row < 4; ++row) {
    const int y = 10 + row * 12;
    c.fill_rect(8, y, 8, 8, kInk);
    c.fill_rect(22, y + 1, 34, 6, kInk);
  }
  return c;
}

Canvas coins_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  for (int coin = 0; coin < 3; ++coin) {
    const float y = 46.0f - coin * 11.0f;
    c.fill_ellipse(32, y, 22, 9, scaled(kGold, 0.7f));
    c.fill_ellipse(32, y - 2, 22, 9, kGold);
  }
  return c;
}

Canvas info_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  c.fill_ellipse(32, 32, 28, 28, kInk);
  c.fill_ellipse(32, 18, 5, 5, kRim);
  c.fill_rect(28, 27, 8, 24, kRim);
  return c;
}

Canvas close_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  for (int d = -4; d <= 4; ++d) {
    c.line(12 + d, 12, 52 + d, 52, kInk);
    c.line(52 + d, 12, 12 + d, 52, kInk);
  }
  return c;
}

Canvas upgrade_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  c.fill_polygon({{32, 6}, {58, 34}, {42, 34}, {42, 58}, {22, 58}, {22, 34}, {6, 34}}, kGreen);
  return c;
}

}  // namespace

void write_board_icons(const std::filesystem::path& folder) {
  Canvas (*const draw[])() = {list_icon, coins_icon, info_icon, close_icon, upgrade_icon};
  for (std::size_t i = 0; i < std::size(kBoardIconNames); ++i) {
    Canvas icon = draw[i]();
    icon.outline(kRim);
    write_png(icon, folder / "sprites/effects" / (std::string("npci_") + kBoardIconNames[i] + ".png"));
  }
}

}  // namespace qm::dev_world
