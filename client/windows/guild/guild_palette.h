// The guild windows' colours by role, and the fixed texts their shared
// drawing functions write.
#pragma once

#include "client/render/rgba_word.h"

namespace guild_palette {

using qm::shared::render::rgba;

inline constexpr qm::shared::render::RgbaColor kTitle = rgba(0xFF4AA6D4);
// Dangerous actions' titles share it with a lost war.
inline constexpr qm::shared::render::RgbaColor kWarningTitle = rgba(0xFF3C50E0);
inline constexpr qm::shared::render::RgbaColor kLose = kWarningTitle;
inline constexpr qm::shared::render::RgbaColor kText = rgba(0xFFE2DEDC);
// Typed text and hovered entries.
inline constexpr qm::shared::render::RgbaColor kBrightText = rgba(0xFFE2ECF0);
inline constexpr qm::shared::render::RgbaColor kDimText = rgba(0xFFBAB2AC);
inline constexpr qm::shared::render::RgbaColor kListName = rgba(0xFFCCB844);
inline constexpr qm::shared::render::RgbaColor kPositive = rgba(0xFF58D53A);
inline constexpr qm::shared::render::RgbaColor kWin = kPositive;
inline constexpr qm::shared::render::RgbaColor kOutline = rgba(0xE62E4654);
inline constexpr qm::shared::render::RgbaColor kSeparator = rgba(0xD9344654);
inline constexpr qm::shared::render::RgbaColor kInputFill = rgba(0xEB0A0808);
inline constexpr qm::shared::render::RgbaColor kInputBorder = rgba(0xFF3D87B8);
inline constexpr qm::shared::render::RgbaColor kListRow = rgba(0xEB0B0C0D);
inline constexpr qm::shared::render::RgbaColor kListRowHovered = rgba(0xF510181D);

// The war results list under the mouse.
inline constexpr qm::shared::render::RgbaColor kWarListFill = rgba(0xF50A0808);
inline constexpr qm::shared::render::RgbaColor kWarListEdge = rgba(0xFF36566A);

inline constexpr const char* kWarLine = "vs %s  %d-%d";
inline constexpr const char* kWinText = "Win";
inline constexpr const char* kLoseText = "Lose";

}  // namespace guild_palette
