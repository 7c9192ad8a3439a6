// The game screen's ring of the newest chat lines (64 lines of at most 127
// bytes): `recent_chat_newest` indexes the newest line, older ones precede it
// round the ring; -1 while it is empty.
#pragma once

#include <cstddef>
#include <string_view>

class Screen_OnGame;

inline constexpr std::size_t kRecentChatTextBytes = 127;

// The longest prefix of `text` of at most `max_bytes` bytes that ends on a
// whole UTF-8 sequence.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

// Stores `line` (cut to 127 bytes on a sequence boundary) as the newest line.
void recent_chat_add(Screen_OnGame& screen, std::string_view line);

// The newest line equal to `from` (both compared as at most 127 bytes) becomes
// `to`, cut like an added line. False when no line matches.
bool recent_chat_replace_newest(Screen_OnGame& screen, std::string_view from, std::string_view to);
