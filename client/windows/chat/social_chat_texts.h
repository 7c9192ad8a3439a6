// The texts the whispers and ignore-list windows show, in one place.
#pragma once

namespace social_chat_text {

inline constexpr char kWhispersTitle[] = "Whispers";
inline constexpr char kUsers[] = "Users";
inline constexpr char kNoWhispers[] = "(no whispers yet)";
// Ends in a space, so a name put straight after it stands apart.
inline constexpr char kPaneTitle[] = "Whispers - ";
inline constexpr char kNoSelection[] = "(select a user)";
inline constexpr char kOutgoingPrefix[] = "You -> ";
// Starts with a space, so it can follow a name directly.
inline constexpr char kIsTyping[] = " is typing...";
inline constexpr char kSend[] = "Send";
// This and the next text can enclose a name, as in "Reply to Ann...", so the space belongs here
// and none stands before the dots.
inline constexpr char kReplyTo[] = "Reply to ";
inline constexpr char kReplyEllipsis[] = "...";
inline constexpr char kSelectToReply[] = "(select a user to reply)";
inline constexpr char kDeleteMark[] = "x";

inline constexpr char kIgnoreTitle[] = "Ignore List";
inline constexpr char kNoIgnored[] = "(no ignored players)";
inline constexpr char kAdd[] = "Add";
inline constexpr char kRemoveMark[] = "x";

}  // namespace social_chat_text
