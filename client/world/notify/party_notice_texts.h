// The lines, notices and page texts of the party, social, title, war and
// trap notifications.
#pragma once

#include <array>

namespace party_text {

// Party.
inline constexpr const char* kJoined = " joined the party.";
// The party handlers put a name straight in front of this text and the next one, so both start
// with a space: "Rok" becomes "Rok joined the party." They post these lines about other members;
// the player's own join or withdrawal opens the party window instead.
inline constexpr const char* kWithdrew = " withdrew from the party.";
// The inviter's name is appended as it stands, so the trailing space has to stay.
inline constexpr const char* kAutoAccepted = "[Party] Auto-accepted invite from ";
// Called pings by call 0..3.
inline constexpr std::array<const char*, 4> kCalls = {"HELP!", "ON MY WAY", "FALL BACK", "ATTACK!"};

// Evaluations, penalties, who is online.
inline constexpr const char* kNotFriendly = "You must be a friendly citizen to evaluate other players.";
// This ends in a space and kSeconds starts with one, so a number fits between them without further
// padding: 30 gives "after 30 seconds."
inline constexpr const char* kEvaluateAfter = "You can evaluate other players after ";
inline constexpr const char* kSeconds = " seconds.";
inline constexpr const char* kGoodEvaluationReceived = "Another player gave you a good evaluation.";
inline constexpr const char* kGaveGood = "You gave a good evaluation to ";
inline constexpr const char* kGaveBad = "You gave a bad evaluation to ";
inline constexpr const char* kPenaltyReceived = "You got a penalty that you can't chat for ";
// A name fits between this and kPenaltyGiven, and the spaces on the inner edges of the two pieces
// keep it apart from the words around it.
inline constexpr const char* kYouGave = "You gave ";
inline constexpr const char* kPenaltyGiven = " a penalty that he can't chat for ";
// The penalty lines run the number into the word.
inline constexpr const char* kPenaltySeconds = "seconds";
inline constexpr const char* kPlayer = "Player ";
inline constexpr const char* kConnectedToServer = " is connected to the game server.";
inline constexpr const char* kConnectedTo = " is connected to the ";
inline constexpr const char* kNotConnected = " is not connected to the game server";
inline constexpr const char* kWhisperOn = "Whispering mode set with ";
inline constexpr const char* kWhisperOff = "Whispering mode disabled.";
// A number fits between this and kMoveRestrictedExcept, whose trailing space leaves room for
// whatever the restriction excepts.
inline constexpr const char* kMoveRestricted = "You can't move to other position for ";
inline constexpr const char* kMoveRestrictedExcept = " seconds except ";
inline constexpr const char* kNoMap = "There isn't any map for this area..";

// Titles.
inline constexpr const char* kNewTitle = "NEW TITLE ACQUIRED!\n";

// Derozuraz.
inline constexpr const char* kFieldOpen =
    "Teleport to Derozuraz field is available from now. Magic casting is forbidden until real battle.";
inline constexpr const char* kWarClosed = "Derozuraz holy war has been closed.";
inline constexpr const char* kForcedRecall = "Characters will be recalled by force as Derozuraz begins.";
inline constexpr const char* kRealBattle = "Derozuraz real battle has been started form now on.";
inline constexpr const char* kResultClosed = "Derozuraz holy war has been closed!";
// No full stop here: the entries of kResultWinners bring their own, while kResultClosed is a
// sentence complete in itself.
inline constexpr const char* kResultEnded = "Derozuraz Holy war ended";
// By winner 0..2.
inline constexpr std::array<const char*, 3> kResultWinners = {"in a tie.", "in favor of Vuzariv.",
                                                              "in favor of Zazuvi."};
// Four entries, the last one blank, the same count as kDefeat, so one index range serves whichever
// of the two arrays is picked.
inline constexpr std::array<const char*, 4> kVictory = {"Congratulation.", "As cityzen of victory,",
                                                        "You will recieve a reward.", "      "};
inline constexpr std::array<const char*, 4> kDefeat = {"To our regret", "As cityzen of defeat,",
                                                       "You cannot recieve any reward.", "     "};

}  // namespace party_text
