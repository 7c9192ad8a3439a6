// What the constructor and soldier windows do alike: keep the battlefield
// map fresh, go to the commander's teleport point, and name a map.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class IDialogBox;
struct RoleTab;

inline constexpr int kCrusadeTeleportCommand = 2738;

// Asks for the battlefield's structures once the stamp the role windows
// share is more than ten seconds old.
void refresh_crusade_duty_map(CGame& game);
bool crusade_teleport_point_set();
// On the point's own map only the "already there" notice shows; true when
// the teleport was asked for and the window should close.
bool crusade_duty_teleport(CGame& game);
// The map's name as players read it; the key itself when it has none.
std::string crusade_map_shown_name(const CGame& game, const std::string& key);
void play_crusade_duty_click();

// The clicks the constructor and soldier posts handle alike, in order: the
// close button; nothing more while no war runs; a tab; the Help button; while
// the help shows, a click on the map closes it. True when the click ends
// there; false leaves it to the window's own tab.
bool crusade_duty_common_click(IDialogBox& window, const RoleTab* tabs, int count, std::uint8_t& tab,
                               bool& help_open);
