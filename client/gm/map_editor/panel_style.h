// What the Map tab's section panels share of their look: the text colours,
// the body font, the list boxes and the button styles.
#pragma once

#include <cstdint>

#include "client/gm/tester_menu/tester_kit.h"

namespace map_editor::panel_style {

inline constexpr int kBodyFont = -4;
inline constexpr std::uint32_t kDim = tester_menu::rgba(125, 119, 108, 255);
inline constexpr std::uint32_t kText = tester_menu::rgba(203, 195, 181, 255);
inline constexpr std::uint32_t kBright = tester_menu::rgba(240, 232, 216, 255);
inline constexpr std::uint32_t kLabel = tester_menu::rgba(143, 136, 124, 255);
inline constexpr std::uint32_t kListFill = tester_menu::rgba(0, 0, 0, 64);
inline constexpr std::uint32_t kListOutline = tester_menu::rgba(35, 38, 42, 255);
inline constexpr std::uint32_t kRowHover = tester_menu::rgba(255, 255, 255, 13);
inline constexpr int kPlainButton = 0;
inline constexpr int kLitButton = 1;
inline constexpr int kWarnButton = 2;

}  // namespace map_editor::panel_style
