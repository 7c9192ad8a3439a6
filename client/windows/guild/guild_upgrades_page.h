// The UPGRADES page of the guild window: five upgrade cards, the detail view
// of one, and the Leader's purchase of its next level.
#pragma once

#include "client/render/rgba_word.h"

class DialogBox_GuildMenu;

namespace guild_upgrade_colour {

using qm::shared::render::rgba;

inline constexpr qm::shared::render::RgbaColor kCard = rgba(0xDC0A1212);
inline constexpr qm::shared::render::RgbaColor kCardHovered = rgba(0xF0142828);
// Slots, free roles, summon levels, met requirements and the bonus.
inline constexpr qm::shared::render::RgbaColor kGood = rgba(0xFF6EC85A);
// Every role of the level handed out.
inline constexpr qm::shared::render::RgbaColor kFull = rgba(0xFF50A8DC);
inline constexpr qm::shared::render::RgbaColor kShort = rgba(0xFF5050DC);
// What the player cannot do here: the maximum, another rank's view.
inline constexpr qm::shared::render::RgbaColor kMuted = rgba(0xFF548096);
inline constexpr qm::shared::render::RgbaColor kTooltip = rgba(0xEB000000);

}  // namespace guild_upgrade_colour

void draw_upgrades_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
bool click_upgrades_page(DialogBox_GuildMenu& window, int mouse_x, int mouse_y);
