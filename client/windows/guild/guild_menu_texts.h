// The guild window's fixed texts: the frame's, the forms' and the pages'.
#pragma once

namespace guild_menu_text {

// The frame and the no-guild page.
inline constexpr const char* kNotInGuild = "You are not in a guild.";
inline constexpr const char* kCreateGuild = "Create Guild";
inline constexpr const char* kSearchGuilds = "Search Guilds";
inline constexpr const char* kCreateHeader = "Create New Guild";

// The forms.


// The founder list.


// The upgrades page.


// The info page.


// The members page.


}  // namespace guild_menu_text
