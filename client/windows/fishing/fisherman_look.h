// The Fisherman pages' colours and the few drawing steps they share: plain
// font-0 text, widths, separators and skinned buttons at window offsets.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"

namespace fisherman_look {

using qm::shared::render::RgbaColor;

inline constexpr RgbaColor kNormal{175, 178, 195, 255};
inline constexpr RgbaColor kDim{140, 143, 156, 255};
inline constexpr RgbaColor kBright{240, 240, 240, 255};
inline constexpr RgbaColor kSeparator{52, 39, 30, 255};
inline constexpr RgbaColor kLowerSeparator{67, 49, 37, 255};
inline constexpr RgbaColor kSelectedBar{250, 250, 0, 255};
inline constexpr RgbaColor kHoveredBar{90, 70, 48, 255};
inline constexpr RgbaColor kIdleTab{0, 120, 200, 255};
inline constexpr RgbaColor kHighlightedTab{250, 250, 0, 255};
inline constexpr RgbaColor kSlotFill{7, 6, 5, 255};
inline constexpr RgbaColor kConnector{80, 40, 15, 255};
inline constexpr RgbaColor kThumb{138, 106, 58, 255};
inline constexpr RgbaColor kEnoughBorder{67, 49, 37, 255};
inline constexpr RgbaColor kShortBorder{122, 42, 42, 255};
inline constexpr RgbaColor kGreen{110, 200, 110, 255};
inline constexpr RgbaColor kRed{220, 70, 70, 255};
inline constexpr RgbaColor kGrey{90, 93, 104, 255};
inline constexpr RgbaColor kGoldAmount{214, 153, 44, 255};
inline constexpr RgbaColor kCoinsAmount{240, 240, 240, 255};
inline constexpr RgbaColor kContributionAmount{68, 184, 204, 255};

const RgbaColor& currency_colour(int currency);
// Green from 60 %, gold from 40 %, red below.
const RgbaColor& chance_colour(int chance);
// Font 0 in its default size; the width drawn.
int text(int x, int y, const std::string& s, const RgbaColor& colour);
int width(const std::string& s);
void centred(int x1, int x2, int y, const std::string& s, const RgbaColor& colour);
void right_aligned(int right, int y, const std::string& s, const RgbaColor& colour);
void wrapped(int x, int y, int w, int h, const std::string& s, const RgbaColor& colour, bool centre);
void line(int x1, int y1, int x2, int y2, const RgbaColor& colour);
void fill(int x, int y, int w, int h, const RgbaColor& colour);
void outline(int x, int y, int w, int h, const RgbaColor& colour);
// Hovered when enabled and the mouse is inside; never shown active.
void button(int x, int y, int w, int h, const char* label, bool enabled, int mx, int my);
bool inside(int x, int y, int w, int h, int mx, int my);

}  // namespace fisherman_look
