// The texts of the arena set-up pane and the duel room, in one place.
#pragma once

namespace arena_room_text {

// Wording shared by the arena screens, kept as untranslated English constants. The set-up pane
// passes many of them through translate_text when it draws, so the English string itself is what
// gets looked up, and rewording one here changes that lookup too. Other pieces, such as the
// joiners and the separator dot, are appended to a line exactly as written.
inline constexpr const char* kArena = "Arena";
inline constexpr const char* kInUse = "In use";
inline constexpr const char* kMode = "Mode";
inline constexpr const char* kRoundsToWin = "Rounds to win";
inline constexpr const char* kWager = "Wager";
inline constexpr const char* kAllowSpectators = "Allow spectators";
inline constexpr const char* kCancelSearch = "Cancel search";
inline constexpr const char* kFindOpponent = "Find Opponent";
inline constexpr const char* kInvite = "Invite";
inline constexpr const char* kLive = "Live";
// Used for a count of exactly one; zero takes the plural, as in "0 live duels".
inline constexpr const char* kLiveDuel = "live duel";
inline constexpr const char* kLiveDuels = "live duels";
// This joiner and the one below carry their own spaces, because the line builder adds none around
// names.
inline constexpr const char* kTeamJoin = " + ";
inline constexpr const char* kVersus = "  vs  ";
// Takes the place of the clock when a duel's seconds_left is below 0.
inline constexpr const char* kUnknownClock = "--:--";
// The two escaped bytes are a single middle dot in UTF-8, so any code that measures or cuts this
// string must not split them.
inline constexpr const char* kDot = " \xC2\xB7 ";
// Shown when the 1 round box is clicked in mode 1; the choice of rounds then stays as it was.
inline constexpr const char* kOneRoundIsOneVsOne = "(PvP) 1 round is 1v1 only.";
inline constexpr const char* kCannotWatch = "(PvP) That duel can't be watched.";

inline constexpr const char* kWinFirstTo = "Win first to";
inline constexpr const char* kRound = "round";
inline constexpr const char* kRounds = "rounds";
inline constexpr const char* kSpectators = "Spectators";
inline constexpr const char* kAllowed = "allowed";
inline constexpr const char* kNotAllowed = "not allowed";
inline constexpr const char* kPrizePool = "Prize pool";
inline constexpr const char* kGold = "Gold";
inline constexpr const char* kItems = "Items";
inline constexpr const char* kTeamNames[2] = {"TEAM A", "TEAM B"};
inline constexpr const char* kYou = "you";
inline constexpr const char* kAccepted = "Accepted";
inline constexpr const char* kInvited = "Invited...";
inline constexpr const char* kReady = "READY";
inline constexpr const char* kWaiting = "Waiting...";
inline constexpr const char* kInvitePlayer = "Invite player";
inline constexpr const char* kTypeName = "Type the name...";
inline constexpr const char* kWaitingForPlayer = "Waiting for player...";
inline constexpr const char* kVs = "VS";
inline constexpr const char* kDragHint = "Drag an item from your inventory onto your slot to wager it.";
inline constexpr const char* kConfirmGold = "Confirm Gold";
inline constexpr const char* kBetGold = "Bet Gold";
inline constexpr const char* kExit = "Exit";
inline constexpr const char* kBeenInvited = "You have been invited to a duel!";
inline constexpr const char* kInviteOpponent = "Invite your opponent by name.";
inline constexpr const char* kMustWager = "(PvP) You must wager an item or gold before you can ready up.";
inline constexpr const char* kGoldDigits = "0123456789";

// The wager item tooltip (its body shares the recovery list's texts).
inline constexpr const char* kUnknownGem = "Unknown gem";

}  // namespace arena_room_text
