// How a received chat line is cut into the chat's pieces: at most 32 cut
// pieces, the rest whole in one more; no cut inside an unclosed item bracket
// or a half-typed emoji code; otherwise after a blank in the second half.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kChatWrapMaxPieces = 32;

// How many leading bytes of `text` fit in `room` pixels.
using ChatFit = std::function<int(std::string_view text, int room)>;

std::vector<std::string> wrap_chat_pieces(std::string_view text, int room, const ChatFit& fit);

// The longest prefix (on a UTF-8 boundary) whose chat width fits `room`.
int chat_fit_length(std::string_view text, int room);
