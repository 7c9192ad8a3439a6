// The guild windows' fixed texts: the guild window's frame, forms and pages,
// and the invitation, search and war challenge windows.
#pragma once

namespace guild_menu_text {

// The frame and the no-guild page.
inline constexpr const char* kNotInGuild = "You are not in a guild.";
// inline gives all source files that include this header one shared constant instead of a copy
// each. These two label the buttons of the no-guild page.
inline constexpr const char* kCreateGuild = "Create Guild";
inline constexpr const char* kSearchGuilds = "Search Guilds";
// Stands at the height of the tab strip, which is not drawn while a guild is being created.
inline constexpr const char* kCreateHeader = "Create New Guild";

// The member menu.
inline constexpr const char* kMenuCaptain = "Captain";
inline constexpr const char* kMenuVeteran = "Veteran";
inline constexpr const char* kMenuMember = "Member";
// Each role has a pair of labels, "+" to give it and "-" to take it away.
inline constexpr const char* kMenuAddRaidMaster = "+ Raid Master";
inline constexpr const char* kMenuRemoveRaidMaster = "- Raid Master";
inline constexpr const char* kMenuAddHuntMaster = "+ Hunt Master";
inline constexpr const char* kMenuRemoveHuntMaster = "- Hunt Master";
inline constexpr const char* kMenuMakeLeader = "Make Leader";
inline constexpr const char* kMenuSummon = "Summon";
// The file mixes two placeholder styles. Strings with %d or %s are for the printf family, those
// with {} for std::format-like functions; given to the wrong kind, the placeholder shows up as
// plain text. Types matter as well: %d takes an int, and a 64-bit value has to be converted first.
inline constexpr const char* kMenuSummonSeconds = "Summon (%ds)";
// Minutes first, then the seconds left over: 125 seconds read "Summon (2m 5s)".
inline constexpr const char* kMenuSummonMinutes = "Summon (%dm %ds)";
inline constexpr const char* kMenuCancel = "Cancel";

// The forms.
inline constexpr const char* kStepName = "1 Name";
inline constexpr const char* kStepEmblem = "2 Emblem";
inline constexpr const char* kStepMembers = "3 Members";
inline constexpr const char* kGuildNameLabel = "Guild name";
// The 20 is written out and must follow kGuildNameChars in guild_menu.cpp and kNameChars in
// guild_menu_frame.cpp if either changes.
inline constexpr const char* kGuildNameHint = "Up to 20 characters. It cannot be changed later.";
inline constexpr const char* kPickEmblem = "Pick an emblem *";
// Two ints, for example 2 and 5 for "Invite players (2/5)".
inline constexpr const char* kInvitePlayers = "Invite players (%d/%d)";
inline constexpr const char* kAdd = "Add";
inline constexpr const char* kNoPlayersYet = "No players yet";
inline constexpr const char* kRemoveFounder = "X";
inline constexpr const char* kNeedName = "Enter a guild name to continue.";
inline constexpr const char* kNeedEmblem = "Pick an emblem to continue.";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kConfirm = "Confirm";
inline constexpr const char* kDisbandTitle = "Disband Guild?";
inline constexpr const char* kDisbandWarning = "This cannot be undone.";
inline constexpr const char* kDisbandBankEmpty = "Bank must be empty.";
inline constexpr const char* kLeaveTitle = "Leave Guild?";
inline constexpr const char* kTransferTitle = "Transfer Leadership";
inline constexpr const char* kTransferQuestion = "Make '%s' the Guild Master?";
inline constexpr const char* kTransferUnknown = "?";
inline constexpr const char* kTransferNote = "You become a Captain.";
inline constexpr const char* kDonateTitle = "Donate %s";
inline constexpr const char* kDonateHave = "You have: %s";
inline constexpr const char* kDonateEnter = "Enter amount:";
inline constexpr const char* kDonate = "Donate";
// The fixed size guards one side only: a fifth name would not compile, but a missing one would
// leave a null pointer at the end. The treasury and donor labels below follow the same order.
inline constexpr const char* kCurrencyNames[4] = {"Gold", "Majestics", "Contribution", "EKs"};
inline constexpr const char* kWarTitle = "Declare War";
inline constexpr const char* kWarEnter = "Enter enemy guild name:";
inline constexpr const char* kDeclare = "Declare";
inline constexpr const char* kWarGuildHeader = "Guild Name";
// Valid indexes are 0 to 2, with "All" in front of the two cities.
inline constexpr const char* kWarCities[3] = {"All", "Vuzariv", "Zazuvi"};
inline constexpr const char* kJoinRequestsTitle = "Pending Join Requests";
inline constexpr const char* kHeaderPlayer = "Player";
inline constexpr const char* kHeaderLevel = "Lv";
inline constexpr const char* kHeaderRequested = "Requested";
inline constexpr const char* kAccept = "Accept";
inline constexpr const char* kReject = "Reject";
inline constexpr const char* kLog = "Log";
inline constexpr const char* kBack = "Back";
inline constexpr const char* kJoinLogTitle = "Guild Join Log";
inline constexpr const char* kHeaderAcceptedBy = "Accepted By";
inline constexpr const char* kHeaderDate = "Date";
inline constexpr const char* kMotdTitle = "Edit Guild MOTD";
inline constexpr const char* kMotdPrompt = "Message visible to all members:";
inline constexpr const char* kSave = "Save";
inline constexpr const char* kBankLogTitle = "Bank Transaction Log";
inline constexpr const char* kHeaderAction = "Action";
inline constexpr const char* kHeaderItem = "Item";
inline constexpr const char* kDeposited = "+";
inline constexpr const char* kWithdrawn = "-";
// A strftime pattern with the month first: 9 March, 14:05 reads "03/09 14:05". The year is not
// shown.
inline constexpr const char* kBankLogTime = "%m/%d %H:%M";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kIconTitle = "Select Guild Icon";
inline constexpr const char* kNoIcon = "X";
inline constexpr const char* kLogoTitle = "Select Custom Logo";
inline constexpr const char* kLogoHint = "Put PNG images in 'custom_logo' folder";
inline constexpr const char* kLogoNone = "No images found.";
inline constexpr const char* kLogoNoneHint = "Add PNG files to 'custom_logo/' folder";
inline constexpr const char* kLogoUploaded = "Custom logo uploaded!";
inline constexpr const char* kDonorsTitle = "Top Donors";
inline constexpr const char* kDonorsGold = "Gold";
inline constexpr const char* kDonorsMajestics = "Maj";
inline constexpr const char* kDonorsContribution = "Cont";
inline constexpr const char* kDonorsEks = "EKs";
inline constexpr const char* kNoDonors = "No donations recorded yet.";
// Takes a floating-point value already divided by a million: 2500000 has to arrive as 2.5 to read
// "2.5m". Dividing as integers would lose the decimal and, passed to %f, be undefined.
inline constexpr const char* kDonorMillions = "%.1fm";
// Rounding can reach the next unit: 999960 divided by 1000 is 999.96 and reads "1000.0k". The "m"
// above means millions, while in the member and duration texts it means minutes.
inline constexpr const char* kDonorThousands = "%.1fk";
// Log lines of the custom logo folder scan.
inline constexpr const char* kLogoSkippedLine = "[CustomLogo] imagen ilegible omitida: {}";
// Says that an image was skipped because its PNG has too many bytes. The size comes first and the
// image second; the maximum of 4096 is fixed text and does not follow a changed limit.
inline constexpr const char* kLogoTooBigLine = "[CustomLogo] imagen omitida, PNG de {} bytes (maximo 4096): {}";
// Says that the folder could not be read; the placeholder ends the line.
inline constexpr const char* kLogoFolderLine = "[CustomLogo] no se pudo leer la carpeta: {}";


// The founder list.
inline constexpr const char* kFounderListFull = "Founder list is full.";
inline constexpr const char* kFounderIsYou = "You are the founder already.";


// The upgrades page.
inline constexpr const char* kUpgradesTitle = "Guild Upgrades";
inline constexpr const char* kUpgradeWarehouse = "Warehouse";
inline constexpr const char* kUpgradeCaptains = "Captains";
inline constexpr const char* kUpgradeSummons = "Summons";
inline constexpr const char* kUpgradeRaidmasters = "Raidmasters";
inline constexpr const char* kUpgradeHuntmasters = "Huntmasters";
// The two level texts differ only in the mark for the highest level: 5 gives "Level 5 (Max)" here
// and "Level 5" below.
inline constexpr const char* kCardLevelMax = "Level %d (Max)";
inline constexpr const char* kCardLevel = "Level %d";
inline constexpr const char* kCardSlots = "%d slots";
// The amount used comes first, then the total: 12 and 50 give "In use: 12 / 50".
inline constexpr const char* kInUse = "In use: %d / %d";
inline constexpr const char* kCardSummonLevel = "Summon Lv %d";
inline constexpr const char* kCardRoleUnavailable = "Role unavailable";
inline constexpr const char* kTipWarehouseSlots = "Warehouse storage: %d slots.";
inline constexpr const char* kTipWarehouseRule = "Any rank deposits; leadership withdraws.";
inline constexpr const char* kTipCaptains = "Allows %d Captains.";
inline constexpr const char* kTipCaptainsRule = "Captains can invite, kick and manage.";
// %% prints a single percent sign, so 5 gives "+5% PvP damage"; a lone % would be read as the
// start of another placeholder. The sentence runs on in the next string, so the two must stay
// together.
inline constexpr const char* kTipRaidAura = "Raid Master aura: +%d%% PvP damage";
inline constexpr const char* kTipRaidReach = "to self + partied guildmates nearby.";
inline constexpr const char* kTipRaidCount = "Up to %d Raid Masters.";
// The hunt tip is one sentence over two strings, each with its own percentage: the drop bonus
// here, the damage reduction in the next.
inline constexpr const char* kTipHuntAura = "Hunt Master aura: +%d%% drop &";
inline constexpr const char* kTipHuntReach = "-%d%% mob damage to nearby party.";
inline constexpr const char* kTipHuntCount = "Up to %d Hunt Masters.";
// Level first, then the place: 3 with the matching entry of kSummonTiers reads "Level 3 unlocks:
// Death Zone."
inline constexpr const char* kTipSummonUnlock = "Level %d unlocks: %s.";
inline constexpr const char* kTipSummonRule = "Summon a partied guildmate into that map.";
// The fee is fixed text here and again in kSummonFee of the summon window; change both together.
inline constexpr const char* kTipSummonFee = "The accepting member pays 1000 gold.";
// Indexed by level, with "-" for level 0, so level 1 is "Rorarizizid" and level 5, the last,
// "Viderid". The order must agree with the L1 to L5 list in kDescSummons.
inline constexpr const char* kSummonTiers[] = {"-", "Rorarizizid", "Zuviruvo", "Death Zone", "Viderid's Lair", "Viderid"};
// Gold, Majestics, EKs, in the same order as kNextCost. All three are ints, so swapped arguments
// would compile and quietly show the wrong amounts.
inline constexpr const char* kPoolLine = "Pool   Gold: %d    Maj: %d    EK: %d";
// Takes an upgrade's name and its level, for example "Warehouse Level: 3".
inline constexpr const char* kDetailLevel = "%s Level: %d";
// Descriptions are broken into lines by hand, one string per line, and the arrays differ in
// length: two lines here, three in the others. Take the count from the array, because a fixed
// three would read past the end of this one.
inline constexpr const char* kDescWarehouse[] = {"Expands the guild warehouse.", "Each level adds 25 storage slots."};
inline constexpr const char* kDescCaptains[] = {"Lets the Guildmaster assign extra", "Captain ranks. Captains can invite,",
                                                "kick and manage guild members."};
inline constexpr const char* kDescRaidmasters[] = {"Assign Raid Masters. They grant +% dmg vs",
                                                   "players to themselves and partied guild", "members nearby."};
inline constexpr const char* kDescHuntmasters[] = {"Assign Hunt Masters. They grant drop rate",
                                                   "and mob-damage reduction to themselves and",
                                                   "partied guild members nearby."};
// Repeats the places of kSummonTiers in prose, so a renamed or moved tier has to be changed in
// both.
inline constexpr const char* kDescSummons[] = {"Summon guildmates into boss maps by level:",
                                               "L1 Rorarizizid  L2 Zuviruvo  L3 Death Zone",
                                               "L4 Viderid Lair  L5 Viderid."};
inline constexpr const char* kNextCost = "Next cost:  %d Gold,  %d Maj,  %d EK";
// The present value, then the one after the upgrade: at 25 slots a level, a warehouse of 50 reads
// "Bonus:  50 -> 75 slots".
inline constexpr const char* kBonusWarehouse = "Bonus:  %d -> %d slots";
inline constexpr const char* kBonusCaptains = "Bonus:  %d -> %d Captains";
// Unlike the two bonus lines above, this shows no before and after: the first number is a
// percentage, the second a number of people.
inline constexpr const char* kBonusRaidmasters = "Bonus:  +%d%% dmg,  %d Raid Masters";
// One percentage stands for both the drop bonus and the damage reduction, where the tip gives each
// its own.
inline constexpr const char* kBonusHuntmasters = "Bonus:  +%d%% drop/reduc,  %d Hunt Masters";
inline constexpr const char* kBonusSummons = "Bonus:  reach summon tier %d";
inline constexpr const char* kUpgradeButton = "Upgrade";
inline constexpr const char* kNeedsHeader = "Next upgrade needs:";
// The label, the amount needed, then the amount owned: "Gold: 5000 (have 1200)".
inline constexpr const char* kNeedsLine = "%s: %d (have %d)";
inline constexpr const char* kNeedsGold = "Gold";
inline constexpr const char* kNeedsMajestics = "Majestics";
inline constexpr const char* kNeedsEnemyKills = "Enemy Kills";
inline constexpr const char* kOnlyGuildmaster = "Only the Guildmaster can upgrade.";
inline constexpr const char* kMaxLevelReached = "MAX level reached.";
inline constexpr const char* kComingSoon = "Coming soon.";
inline constexpr const char* kUpgradeBack = "Back";


// The info page.
inline constexpr const char* kInfoFounder = "Founder:";
inline constexpr const char* kInfoCity = "City:";
inline constexpr const char* kInfoRank = "Rank:";
inline constexpr const char* kInfoNoRank = "---";
inline constexpr const char* kInfoMembers = "Members:";
// Being constexpr, the {} strings can serve as the format of std::format, which checks them at
// compile time and so needs a constant. Loading them at run time would take std::vformat instead.
inline constexpr const char* kInfoMemberCount = "{} / {}";
inline constexpr const char* kInfoRecruit = "Recruit:";
inline constexpr const char* kInfoOpen = "Open";
inline constexpr const char* kInfoInviteOnly = "Invite Only";
inline constexpr const char* kInfoWarWins = "War Win: {}";
inline constexpr const char* kInfoWarLosses = "War Lose: {}";
inline constexpr const char* kInfoLevel = "Guild Lv: {}";
inline constexpr const char* kInfoMaxLevel = "MAX";
// No spaces around the slash, unlike the member count above: 300 and 1000 give "300/1000".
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
// Shortened beside the treasury's "Majestics" and "Contribution"; being separate constants, either
// set can be reworded without touching the other.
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
// The 500 is part of the text and has no placeholder, so a change of the reward has to be made
// here by hand.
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
// Joins two texts with a space, for example "Raidmaster Vet".
inline constexpr const char* kMemberRoleRank = "{} {}";
inline constexpr const char* kMemberRaidmaster = "Raidmaster";
inline constexpr const char* kMemberHuntmaster = "Huntmaster";
// Follows the rank numbers, from 0 for the leader to 3 for a plain member. The -1 that stands for
// no guild is not a valid index, so test the range first; "---" is there for a missing rank.
inline constexpr const char* kMemberShortRanks[] = {"Leader", "Capt", "Vet", "Mem"};
inline constexpr const char* kKickPlayer = "Kick Player";
inline constexpr const char* kMemberJoined = "Joined: {}";
// A strftime pattern, not a {} string: it turns a calendar time into text such as "2024-03-09",
// which can then fill kMemberJoined.
inline constexpr const char* kMemberJoinedDate = "%Y-%m-%d";
inline constexpr const char* kMemberLastSeen = "Last seen: {}";
// One of three units, each taking a single whole number: 7500 seconds are 125 minutes or, with the
// rest dropped, 2 hours, "2h ago".
inline constexpr const char* kMemberMinutesAgo = "{}m ago";
inline constexpr const char* kMemberHoursAgo = "{}h ago";
inline constexpr const char* kMemberDaysAgo = "{}d ago";
inline constexpr const char* kMemberDonated = "Donated: {}";
inline constexpr const char* kMemberWarKills = "War Kills: {}";
// Says that the member count was out of range: first the count received, then how many members are
// shown instead.
inline constexpr const char* kLogMembersCount = "[GuildMembers] cuenta de miembros fuera de rango: {}; se muestran {}";

// The bank page.
inline constexpr const char* kVaultTitle = "Guild Vault";
inline constexpr const char* kVaultCount = "{} / {}";
inline constexpr const char* kVaultPick = "Select an item to view details";
inline constexpr const char* kVaultWithdraw = "Withdraw";
inline constexpr const char* kVaultLog = "Log";
inline constexpr const char* kVaultWithdrawals = "Withdrawals: {}/{} today";
inline constexpr const char* kVaultAddedBy = "Added by: {}";
// Like the joined date with hours and minutes added, again for strftime: "2024-03-09 14:05".
inline constexpr const char* kVaultAddedAt = "%Y-%m-%d %H:%M";

// The war, ladder and chat pages.
inline constexpr const char* kWarActive = "WAR ACTIVE";
inline constexpr const char* kWarVersus = "{} VS {}";
inline constexpr const char* kWarScore = "{}  -  {}";
inline constexpr const char* kWarFirstTo = "First to {} kills wins";
// The dashes between the parts are separators, not minus signs: a loss adds points too. The order
// is win, loss, kill, the same as in kLadderRules.
inline constexpr const char* kWarLadderRule = "Ladder: win +{} - loss +{} - +{} per kill";
inline constexpr const char* kCancelWar = "Cancel War";
inline constexpr const char* kNoWar = "No active guild war.";
inline constexpr const char* kDeclareWar = "Declare War";
inline constexpr const char* kLadderLoading = "Loading...";
inline constexpr const char* kLadderTitle = "Weekly Ladder";
inline constexpr const char* kLadderEndsIn = "Ends in {}";
// Used when the server names no crown title.
inline constexpr const char* kDefaultCrownTitle = "Warlord Guild";
// The trailing space keeps the colon apart from what is drawn next; kOwnGuild ends the same way.
inline constexpr const char* kCrownHolder = "{}: ";
// Three values: the EXP percentage, the drop percentage and the time left, which may be a text
// made with kDuration. In {} strings a percent sign is an ordinary character and is not doubled.
inline constexpr const char* kCrownBonus = "+{}% EXP, +{}% Drop - {} left";
inline constexpr const char* kNoCrown = "No {} yet.";
inline constexpr const char* kNoCrownHint = "The first one is crowned at the weekly close.";
inline constexpr const char* kLadderPlace = "#";
inline constexpr const char* kLadderGuild = "Guild";
inline constexpr const char* kLadderWinLoss = "W-L";
inline constexpr const char* kLadderKills = "Kills";
inline constexpr const char* kLadderPoints = "Points";
inline constexpr const char* kLadderEmpty = "No guild wars counted this week yet.";
// Wins come before losses, as the column header "W-L" says: four wins and one loss read "4-1".
inline constexpr const char* kLadderRecord = "{}-{}";
inline constexpr const char* kLadderRules = "Win +{} - Loss +{} - Each kill +{}";
inline constexpr const char* kOwnGuild = "Your guild: ";
// The first two values touch, so "#" and 3 with 120 points read "#3 - 120 pts".
inline constexpr const char* kOwnPlace = "{}{} - {} pts";
inline constexpr const char* kOwnNoPoints = "Your guild has no points this week.";
// Only the guild title is filled in; the 7 days are fixed text.
inline constexpr const char* kTopAtClose = "Top guild at the close: {} for 7 days.";
// Whole hours, then the minutes left over, without leading zeros: 185 minutes read "3h 5m".
inline constexpr const char* kDuration = "{}h {}m";
inline constexpr const char* kChatSend = "Send";

// The invitation and summon window.
inline constexpr const char* kNoticeTitles[] = {"",           "GUILD INVITATION", "GUILD JOINED",   "JOIN DENIED",
                                                "KICKED",     "GUILD DISBANDED",  "GUILD SUMMON"};
inline constexpr const char* kInvitationFrom = "From: %s";
// The sentence breaks off on purpose: the place comes on the line made with kSummonFee, for
// example "Death Zone - fee 1000 gold".
inline constexpr const char* kSummonsYou = "%s summons you to";
inline constexpr const char* kSummonFee = "%s - fee 1000 gold";
inline constexpr const char* kJoinedGuild = "You joined the guild!";
inline constexpr const char* kRequestDenied = "Your request was denied.";
inline constexpr const char* kWereKicked = "You were kicked from guild.";
inline constexpr const char* kWasDisbanded = "Your guild was disbanded.";
inline constexpr const char* kJoin = "Join";
inline constexpr const char* kDecline = "Decline";
inline constexpr const char* kOk = "OK";
// Says that the kind of notice is unknown, gives its number, and adds that the window stays empty.
inline constexpr const char* kLogNoticeKind = "[GuildNotice] tipo de aviso desconocido: {}; la ventana queda vacia";

// The guild search window.
inline constexpr const char* kSearchTitle = "Guild Search";
inline constexpr const char* kSearchButton = "SEARCH";
inline constexpr const char* kColumnName = "Guild Name";
inline constexpr const char* kColumnMembers = "Members";
inline constexpr const char* kColumnLevel = "Guild Lvl";
// Only the member count is filled in; the maximum of 128 is text and would have to be edited along
// with the limit. A count of 37 reads "37/128".
inline constexpr const char* kMembersOfMost = "%d/128";
inline constexpr const char* kRequestToJoin = "REQUEST TO JOIN";

// The war challenge window.
inline constexpr const char* kChallengeTitle = "Guild War Challenge";
inline constexpr const char* kEnemyGuild = "Enemy Guild:";
inline constexpr const char* kDeclaredBy = "Declared by:";
inline constexpr const char* kExpiresIn = "Expires in:";
// Whole seconds only, with no minutes form as in the summon menu: 90 reads "90s".
inline constexpr const char* kSecondsLeft = "%ds";
inline constexpr const char* kAcceptWar = "ACCEPT";
inline constexpr const char* kDeclineWar = "DECLINE";

}  // namespace guild_menu_text
