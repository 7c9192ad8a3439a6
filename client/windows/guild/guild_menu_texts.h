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
inline constexpr const char* kInfoFounder = "Founder:";
inline constexpr const char* kInfoCity = "City:";
inline constexpr const char* kInfoRank = "Rank:";
inline constexpr const char* kInfoNoRank = "---";
inline constexpr const char* kInfoMembers = "Members:";
inline constexpr const char* kInfoMemberCount = "{} / {}";
inline constexpr const char* kInfoRecruit = "Recruit:";
inline constexpr const char* kInfoOpen = "Open";
inline constexpr const char* kInfoInviteOnly = "Invite Only";
inline constexpr const char* kInfoWarWins = "War Win: {}";
inline constexpr const char* kInfoWarLosses = "War Lose: {}";
inline constexpr const char* kInfoLevel = "Guild Lv: {}";
inline constexpr const char* kInfoMaxLevel = "MAX";
inline constexpr const char* kInfoExp = "{}/{}";
inline constexpr const char* kInfoLogo = "Logo:";
inline constexpr const char* kInfoNoLogo = "None";
inline constexpr const char* kInfoPresetLogo = "Logo";
inline constexpr const char* kInfoCustomLogo = "Custom";
inline constexpr const char* kInfoNoMotd = "No message set.";
inline constexpr const char* kInfoEditMotd = "Edit MOTD";
inline constexpr const char* kInfoTreasury = "Guild Treasury";
inline constexpr const char* kInfoTopDonors = "Top Donors";
inline constexpr const char* kInfoGold = "Gold";
inline constexpr const char* kInfoMajestics = "Majestics";
inline constexpr const char* kInfoContribution = "Contribution";
inline constexpr const char* kInfoEks = "EKs";
inline constexpr const char* kInfoDonateGold = "Gold";
inline constexpr const char* kInfoDonateMajestics = "Majest";
inline constexpr const char* kInfoDonateContribution = "Contri";
inline constexpr const char* kInfoDonateEks = "EKs";
inline constexpr const char* kInfoPending = "Pending";
inline constexpr const char* kInfoDisband = "Disband";
inline constexpr const char* kInfoLeave = "Leave";
inline constexpr const char* kInfoExpNeeded = "EXP needed: {}";
inline constexpr const char* kInfoExpGold = "Gold: {}";
inline constexpr const char* kInfoExpMajestics = "Majestics: {}";
inline constexpr const char* kInfoExpContribution = "Contribution: {}";
inline constexpr const char* kInfoExpWarWin = "War Win: 500 EXP each";
inline constexpr const char* kInfoPresetTip1 = "Choose a preset guild icon";
inline constexpr const char* kInfoPresetTip2 = "from the icon list.";
inline constexpr const char* kInfoCustomTip1 = "Upload your own logo from";
inline constexpr const char* kInfoCustomTip2 = "the 'custom_logo' folder.";
inline constexpr const char* kInfoCustomTip3 = "Supports PNG, JPG, BMP.";


// The members page.
inline constexpr const char* kMembersOnline = "Online ({})";
inline constexpr const char* kMembersFilterSlash = "/";
inline constexpr const char* kMembersAll = "All";
inline constexpr const char* kMembersPlayer = "Player";
inline constexpr const char* kMembersRank = "Rank";
inline constexpr const char* kMembersMap = "Map";
inline constexpr const char* kMembersStatus = "Status";
inline constexpr const char* kMemberOnline = "ONLINE";
inline constexpr const char* kMemberOffline = "offline";
inline constexpr const char* kMemberNoRank = "---";
inline constexpr const char* kMemberRoleRank = "{} {}";
inline constexpr const char* kMemberRaidmaster = "Raidmaster";
inline constexpr const char* kMemberHuntmaster = "Huntmaster";
inline constexpr const char* kMemberShortRanks[] = {"Leader", "Capt", "Vet", "Mem"};
inline constexpr const char* kKickPlayer = "Kick Player";
inline constexpr const char* kMemberJoined = "Joined: {}";
inline constexpr const char* kMemberJoinedDate = "%Y-%m-%d";
inline constexpr const char* kMemberLastSeen = "Last seen: {}";
inline constexpr const char* kMemberMinutesAgo = "{}m ago";
inline constexpr const char* kMemberHoursAgo = "{}h ago";
inline constexpr const char* kMemberDaysAgo = "{}d ago";
inline constexpr const char* kMemberDonated = "Donated: {}";
inline constexpr const char* kMemberWarKills = "War Kills: {}";
inline constexpr const char* kLogMembersCount = "[GuildMembers] cuenta de miembros fuera de rango: {}; se muestran {}";

}  // namespace guild_menu_text
