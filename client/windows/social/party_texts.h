// The party window's texts: page labels, buttons, modal lines, ping hints,
// and the log line of a member list shorter than its count.
#pragma once

#include <array>

namespace party_texts {

// Holds the party window's wording as compile-time constants, with no logic or state. Being
// inline, each constant is one object shared by every source file that includes the header. Longer
// sentences are cut into consecutive constants, and a text with {} is a pattern that needs a value
// put in before it reads properly. In the arrays the position carries meaning, so reordering
// entries changes more than the looks.
inline constexpr std::array<const char*, 3> kTabs = {"MAIN", "MEMBERS", "INVITES"};

inline constexpr const char* kNotInParty = "You are not in a party.";
// The sentence runs on into kMakeParty2. Neither half has a space at the cut, so joining them
// directly would give "withother players."; the other split sentences below are cut the same way.
inline constexpr const char* kMakeParty1 = "You can make a party with";
inline constexpr const char* kMakeParty2 = "other players.";
inline constexpr const char* kJoin = "JOIN A PARTY";
inline constexpr const char* kJoinMassive = "JOIN A MASSIVE PARTY";
// Separate literals from kAutoAcceptOn and kAutoAcceptOff further down, which word the same
// setting more briefly. Rewording one pair leaves the other as it was.
inline constexpr const char* kAutoAcceptPartyOn = "Auto Accept Party: ON";
inline constexpr const char* kAutoAcceptPartyOff = "Auto Accept Party: OFF";
inline constexpr const char* kInParty = "You are in a party.";
inline constexpr const char* kWithdraw = "WITHDRAW FROM THE PARTY";
inline constexpr const char* kKickPlayer = "KICK A PLAYER";
inline constexpr const char* kTogglePings = "Toggle sending pings to party";
inline constexpr const char* kToggleHpBars = "Toggle the hp bar to the party";
inline constexpr const char* kPing = "Ping";
inline constexpr std::array<const char*, 3> kPingLabels = {"ATTACK", "ON MY WAY", "FALL BACK"};
// Row i explains kPingLabels[i], and its three strings are the consecutive lines of that hint. Row
// 1, the green ping, belongs to "ON MY WAY". A new label needs a row at the same index, and both
// array sizes must grow together.
inline constexpr std::array<std::array<const char*, 3>, 3> kPingHints = {{
    {"Red ping on minimap.", "Marks a danger zone or", "a target to focus."},
    {"Green ping on minimap.", "Tells your party you are", "heading to that location."},
    {"Yellow ping on minimap.", "Signals your party to", "retreat from the area."},
}};
inline constexpr const char* kPingHelp1 = "Alt+RightClick minimap to ping";
inline constexpr const char* kPingHelp2 = "Alt+MidClick to mark target";

inline constexpr const char* kMembers = "Members";
inline constexpr const char* kNoMembers = "No members";
inline constexpr const char* kLeader = "Leader";
inline constexpr const char* kKick = "KICK";
inline constexpr const char* kInvites = "Invites";
inline constexpr const char* kNoInvites = "No pending invites";
inline constexpr const char* kAccept = "ACCEPT";
inline constexpr const char* kDecline = "DECLINE";
inline constexpr const char* kAutoAcceptOn = "Auto Accept: ON";
inline constexpr const char* kAutoAcceptOff = "Auto Accept: OFF";

inline constexpr const char* kYes = "YES";
inline constexpr const char* kNo = "NO";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "CANCEL";
// {} is pending_name.
inline constexpr const char* kWantsYou = "{} wants you to";
inline constexpr const char* kJoinTheirParty = "join their party.";
inline constexpr const char* kAcceptQuestion = "Accept?";
inline constexpr const char* kClickPlayer = "Click on a player";
inline constexpr const char* kToInvite = "to invite.";
// Has one {} slot like kWantsYou, and kRespond finishes the sentence. Dropping the braces would
// lose the name from the line.
inline constexpr const char* kWaitingFor = "Waiting for {} to";
inline constexpr const char* kRespond = "respond...";
inline constexpr const char* kWithdrawing = "Withdrawing from the party.";
inline constexpr const char* kPleaseWait = "Please wait...";
inline constexpr const char* kYouLeft = "You left the party.";
inline constexpr const char* kPartyFull = "Party is full.";
inline constexpr const char* kYouJoined = "You joined the party!";
inline constexpr const char* kExpShared = "Experience will be shared";
inline constexpr const char* kWithMembers = "with your party members.";
inline constexpr const char* kAlreadyInParty = "Already in a party.";
inline constexpr const char* kDisbanded1 = "Party has been";
inline constexpr const char* kDisbanded2 = "disbanded.";
inline constexpr const char* kLeaveQuestion = "Leave party?";
inline constexpr const char* kMassiveQuestion = "Join the Massive Party?";
// The 200 is only text here: changing it alters what the player reads, not how many may join.
inline constexpr const char* kUpTo200 = "Up to 200 players.";
inline constexpr const char* kNoExpSharing = "No EXP sharing.";

// Log: the count a member list announced, and the names it carried.
inline constexpr const char* kLogShortList = "[party] la lista de miembros anuncia {} nombres y trae {}";

}  // namespace party_texts
