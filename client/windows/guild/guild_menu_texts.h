// The guild window's fixed texts: the frame's, the forms' and the pages'.
#pragma once

namespace guild_menu_text {

// The frame and the no-guild page.
inline constexpr const char* kNotInGuild = "You are not in a guild.";
inline constexpr const char* kCreateGuild = "Create Guild";
inline constexpr const char* kSearchGuilds = "Search Guilds";
inline constexpr const char* kCreateHeader = "Create New Guild";

// The member menu.
inline constexpr const char* kMenuCaptain = "Captain";
inline constexpr const char* kMenuVeteran = "Veteran";
inline constexpr const char* kMenuMember = "Member";
inline constexpr const char* kMenuAddRaidMaster = "+ Raid Master";
inline constexpr const char* kMenuRemoveRaidMaster = "- Raid Master";
inline constexpr const char* kMenuAddHuntMaster = "+ Hunt Master";
inline constexpr const char* kMenuRemoveHuntMaster = "- Hunt Master";
inline constexpr const char* kMenuMakeLeader = "Make Leader";
inline constexpr const char* kMenuSummon = "Summon";
inline constexpr const char* kMenuSummonSeconds = "Summon (%ds)";
inline constexpr const char* kMenuSummonMinutes = "Summon (%dm %ds)";
inline constexpr const char* kMenuCancel = "Cancel";

// The forms.


// The founder list.


// The upgrades page.


// The info page.


// The members page.


}  // namespace guild_menu_text
