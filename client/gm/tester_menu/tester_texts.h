// Texts the tester menu shows in the event list and its frame.
#pragma once

namespace tester_menu::texts {
// Keeps the menu's wording in one place as inline constexpr arrays, so a source file can include
// the header without adding a second definition at link time. A {} marks a slot for a value: code
// that fills a text must pass as many values as it has slots, in the order the sentence reads
// them. Characters outside ASCII are written as UTF-8 byte escapes, which keeps them independent
// of the source file's encoding.
inline constexpr char kTitle[] = "Tester Menu";
inline constexpr char kGmsOnly[] = "Tester Menu is for GMs only.";
// The three escapes are one character, a long dash, and have to stay together. The space after
// them also ends the last escape.
inline constexpr char kDone[] = "{} \xE2\x80\x94 done";
inline constexpr char kLevelSet[] = "Level set to {}";
inline constexpr char kLevelSection[] = "Level";
inline constexpr char kSetLevel[] = "Set level";
inline constexpr char kNotePlaceholder[] = "Write the reason for the player (2-3 lines or more)";

// The item stat editor.
inline constexpr char kNoStats[] = "no stats";
// Texts without a slot can be shown as they are, with no formatting step.
inline constexpr char kStatsCopied[] = "Stats copied";
inline constexpr char kMax[] = "Max";
inline constexpr char kClear[] = "Clear";
inline constexpr char kStat1[] = "Stat 1";
inline constexpr char kStat2[] = "Stat 2";
inline constexpr char kSlaying[] = "Slaying";
inline constexpr char kNone[] = "None";
inline constexpr char kUpgrade[] = "Upgrade";
inline constexpr char kCustom[] = "Custom";
inline constexpr char kColor[] = "Color";
inline constexpr char kCopyToAll[] = "Copy to all {}";
inline constexpr char kDefaultColour[] = "Default";
// The shown word is spelled Color even where the constant's name says Colour, so a search for one
// spelling misses the other.
inline constexpr char kColourNumber[] = "Color {}";
inline constexpr char kDefaultColourHint[] = "Default (the prefix color)";
inline constexpr char kPickAColour[] = "Pick a color";

// The selection panel and item creation.
inline constexpr char kSelectedCount[] = "Selected ({})";
inline constexpr char kPickItemsHint[] =
    "Pick items on the left (Ctrl / Shift for several) or add a full set.";
inline constexpr char kSamePerType[] = "Same per type";
inline constexpr char kOneByOne[] = "One by one";
inline constexpr char kTypesTakeNoStats[] = "These items don't take stats.";
inline constexpr char kItemTakesNoStats[] = "This item doesn't take stats.";
inline constexpr char kUnknownItem[] = "?";
inline constexpr char kQuantity[] = "Qty";
inline constexpr char kCreate[] = "Create";
// One item has its own text because the slotted form would read "Create 1 items". The two Created
// lines below are split for the same reason.
inline constexpr char kCreateOneItem[] = "Create 1 item";
inline constexpr char kCreateItems[] = "Create {} items";
inline constexpr char kCreatedOneItem[] = "Created 1 item";
inline constexpr char kCreatedItems[] = "Created {} items";

// The Create Items tab; "Loading items..." is the Sets tab's too.
inline constexpr char kLoadingItems[] = "Loading items...";
inline constexpr char kAllItems[] = "All";
inline constexpr char kSlot[] = "Slot";
inline constexpr char kSearchItem[] = "Search item or ID...";
// The space after \xB7 is needed: a hex escape takes in all the hex digits that follow, and the C
// of Ctrl would count as one.
inline constexpr char kItemsFound[] = "{} found \xC2\xB7 Ctrl/Shift = several";
// Starts with its own space and separator, so it can follow another text directly. It has no space
// at the end: joined to 50 it reads "Lv50", where kLevelPill gives "Lv 50".
inline constexpr char kLevelTag[] = " \xC2\xB7 Lv";
inline constexpr char kItemCreator[] = "Item creator";

// The Server tab.
inline constexpr char kLoginSection[] = "Login";
inline constexpr char kWaitingForServer[] = "Waiting for the server...";
inline constexpr char kLoginOpen[] = "OPEN";
// Of the three login states, this one alone has a slot; the open and closed labels are complete
// without a value.
inline constexpr char kLoginClosingIn[] = "CLOSING IN {}";
inline constexpr char kLoginClosed[] = "CLOSED";
inline constexpr char kLoginOpenHint[] = "Everyone can log in.";
inline constexpr char kLoginClosingHint[] = "Players see the countdown.";
inline constexpr char kLoginClosedHint[] = "Only invited players and GMs can log in.";
inline constexpr char kCloseIn[] = "Close in";
inline constexpr char kSecondsUnit[] = "sec";
inline constexpr char kMinutesUnit[] = "min";
inline constexpr char kReason[] = "Reason";
inline constexpr char kClickAgainToClose[] = "Click again to close";
inline constexpr char kCloseLoginIn[] = "Close login in {}";
inline constexpr char kCancelClose[] = "Cancel (keep it open)";
inline constexpr char kOpenLogin[] = "Open login";
inline constexpr char kPlayersScreen[] = "Player's screen";
// Three slots, in order: players online, those sent to the login, and those who stay. With 12, 9
// and 3 it reads "Online now: 12. At 0, 9 go to the login and 3 stay". The 0 is fixed text for the
// countdown's end, not a slot.
inline constexpr char kOnlineNow[] =
    "Online now: {}. At 0, {} go to the login and {} stay (invited or GM).";
inline constexpr char kNobodyElse[] = "Nobody else can log in until you open it.";
inline constexpr char kInvitedPlayers[] = "Invited players";
inline constexpr char kInvitePlaceholder[] = "Character or account";
inline constexpr char kAdd[] = "Add";
inline constexpr char kOnline[] = "online";
inline constexpr char kOffline[] = "offline";
inline constexpr char kNobodyInvited[] = "Nobody invited.";
inline constexpr char kGmsAlwaysLogIn[] = "GMs can always log in.";
inline constexpr char kClickXAgain[] = "Click the x again to remove the invitation.";
inline constexpr char kServerTabGmsOnly[] = "Only a GM can use the Server tab.";
// The compiler joins the adjacent literals as they stand, so the space before the first closing
// quote keeps "be" and "back" apart.
inline constexpr char kMaintenanceText[] =
    "The server is going down for maintenance. Please finish what you are doing; we will be "
    "back soon.";
inline constexpr char kUpdateText[] =
    "A new update is coming. The server will close for a few minutes.";
inline constexpr char kRestartText[] = "The server will restart. You can log in again in a minute.";
inline constexpr char kEventText[] = "The server is closing for a private event.";

// The Sets tab.
inline constexpr char kSearchSet[] = "Search set...";
inline constexpr char kGender[] = "Gender";
inline constexpr char kMale[] = "Male";
inline constexpr char kFemale[] = "Female";
inline constexpr char kSetCount[] = "{} sets";
// Here too the space after the escape matters, since the c of "click" is a hex digit.
inline constexpr char kSetPieces[] = "{} pieces \xC2\xB7 click to add";
// The number of pieces comes first, and the text after the colon second.
inline constexpr char kSetPiecesAdded[] = "{} pieces added: {}";

// The Players tab's list.
inline constexpr char kSearchPlayer[] = "Search player...";
inline constexpr char kFilterOnlineLabel[] = "Online";
inline constexpr char kFilterMutedLabel[] = "Muted";
inline constexpr char kFilterBannedLabel[] = "Banned";
inline constexpr char kNobodyHere[] = "Nobody here.";
inline constexpr char kAccount[] = "Account";
inline constexpr char kPlayersTabGmsOnly[] = "Only a GM can use the Players tab.";
inline constexpr char kRowLevel[] = "Lv {} \xC2\xB7 {}";
// This tag and the ban tag take a single value; with kPermanent in the slot the latter reads "ban
// perm."
inline constexpr char kMuteTag[] = "mute {}";
inline constexpr char kBanTag[] = "ban {}";
inline constexpr char kGmTag[] = "GM";
inline constexpr char kPermanent[] = "perm.";

// The Players tab's details panel and item grids.
inline constexpr char kPickAPlayer[] = "Pick a player on the left.";
inline constexpr char kPlayerNotOnline[] = "{}: the player is not online.";
// A permanent ban has its own text because the next one needs a remaining time for its slot.
inline constexpr char kBannedPermanent[] = "banned \xC2\xB7 permanent";
inline constexpr char kBannedLeft[] = "banned \xC2\xB7 {} left";
inline constexpr char kLevelPill[] = "Lv ";
inline constexpr char kSideVuzariv[] = "Vuzariv";
inline constexpr char kSideZazuvi[] = "Zazuvi";
inline constexpr char kSideTraveller[] = "Traveller";
inline constexpr char kDetailPoints[] = "Points";
inline constexpr char kDetailModeration[] = "Moderation";
inline constexpr char kDetailInventory[] = "Inventory";
inline constexpr char kDetailWarehouse[] = "Warehouse";
inline constexpr char kDetailPets[] = "Pets";
inline constexpr char kGridHint[] = "Hover = stats \xC2\xB7 click = shield the item";
// Opens with two spaces to stand off from a text before it; the escapes form a single ellipsis
// character.
inline constexpr char kPagesArriving[] = "  \xE2\x80\xA6";
inline constexpr char kNothingHere[] = "Nothing here.";
inline constexpr char kRequiredLevel[] = "Required level: {}";
inline constexpr char kCountLabel[] = "Count:";

// Player actions, their results and the shield popup.
inline constexpr char kActionFailed[] = "{}: it didn't work.";
// A prefix rather than a pattern: it has no slot and ends in a space, so the detail is added
// straight after it.
inline constexpr char kActionResultLog[] = "[gm] player action result too short: ";
// The plus sign is part of the text, so the second value goes in without one: 5 gives "(+5
// levels)".
inline constexpr char kTalentsReset[] = "{}: talents reset (+{} levels)";
inline constexpr char kKicked[] = "{}: kicked";
// Two slots, the player before the colon and the ban's length at the end. The unban line takes the
// player alone.
inline constexpr char kBanned[] = "{}: banned {}";
inline constexpr char kUnbanned[] = "{}: unbanned";
inline constexpr char kMuted[] = "{}: muted {}";
inline constexpr char kUnmuted[] = "{}: unmuted";
inline constexpr char kItemShieldedLine[] = "{}: the item is shielded";
inline constexpr char kShieldRemoved[] = "{}: shield removed";
inline constexpr char kItemIsShielded[] = "This item is shielded.";
// Two literals joined into one sentence; the space after "or" separates it from "auctioned".
inline constexpr char kShieldExplained[] =
    "Shielded items don't drop when the player dies and can't be traded, given, sold or "
    "auctioned.";
inline constexpr char kRemoveShield[] = "Remove shield";
inline constexpr char kShieldItem[] = "Shield item";
}  // namespace tester_menu::texts
