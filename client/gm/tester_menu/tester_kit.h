// Colours the tester menu's kit and tabs share, and the conversions between
// the kit's packed colours (red in the lowest byte) and the renderer's.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"

namespace tester_menu {

constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr qm::shared::render::RgbaColor unpack(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>(c >> 24)};
}
constexpr std::uint32_t pack(const qm::shared::render::RgbaColor& c) {
  return rgba(c.r, c.g, c.b, c.a);
}
constexpr std::uint32_t with_alpha(std::uint32_t c, std::uint32_t a) {
  return (c & 0x00FFFFFFu) | (a << 24);
}

inline constexpr std::uint32_t kBrightText = rgba(240, 232, 216, 255);
inline constexpr std::uint32_t kListText = rgba(203, 195, 181, 255);
inline constexpr std::uint32_t kMutedText = rgba(125, 119, 108, 255);
inline constexpr std::uint32_t kDimLabel = rgba(143, 136, 124, 255);
inline constexpr std::uint32_t kHighlight = rgba(241, 217, 142, 255);
inline constexpr std::uint32_t kSectionGold = rgba(199, 167, 90, 255);
inline constexpr std::uint32_t kFieldBackground = rgba(12, 14, 18, 255);
inline constexpr std::uint32_t kFieldOutline = rgba(60, 64, 70, 255);
inline constexpr std::uint32_t kRowHover = rgba(255, 255, 255, 13);
inline constexpr std::uint32_t kDefaultAccent = rgba(86, 176, 230, 255);
// What the tabs' lists share: the box behind the rows, the rule under each,
// a picked row, and the rule left of a side column.
inline constexpr std::uint32_t kListFill = rgba(0, 0, 0, 60);
inline constexpr std::uint32_t kRowRule = rgba(255, 255, 255, 8);
inline constexpr std::uint32_t kPickedRow = rgba(86, 176, 230, 56);
inline constexpr std::uint32_t kColumnRule = rgba(160, 130, 70, 64);

// A button's label as it is drawn: the text shown, the size fitted to the
// button and the font chosen for the text. Good while font_generation()
// stays, so a view drawn every frame can keep it.
struct LabelFace {
  std::string shown;
  int size = 0;
  int font = 0;
};

// The active theme's first accent, or the default without a theme.
std::uint32_t accent();

// The text as the translation hook shows it.
std::string ui_text(const char* text);
// Straight onto the current renderer; nothing without one.
void fill(int x, int y, int w, int h, std::uint32_t colour);
void outline(int x, int y, int w, int h, std::uint32_t colour, int thickness = 1);

}  // namespace tester_menu
