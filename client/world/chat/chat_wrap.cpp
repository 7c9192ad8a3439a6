/*
 * Cuts a chat line into pieces that fit a given width. wrap_chat_pieces asks the supplied fit
 * function how many bytes fit, lets break_point move that cut back to a better place, and repeats
 * on the rest. Measuring is left to the callback, so nothing here depends on a font.
 */
#include "client/world/chat/chat_wrap.h"

namespace {

constexpr std::size_t kEmojiCodeReach = 16;

bool is_code_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool only_code_chars(std::string_view s) {
  for (char c : s) {
    if (!is_code_char(c)) return false;
  }
  return true;
}

// Where a cut before the unfinished ":code" at the end of `head` goes, or 0.
std::size_t open_emoji_code_at(std::string_view head) {
  const std::size_t colon = head.rfind(':');
  // A colon at 0 is no use as a cut, since the piece before it would be empty; 0 therefore doubles
  // as "no cut".
  if (colon == std::string_view::npos || colon == 0) return 0;
  if (!only_code_chars(head.substr(colon + 1))) return 0;
  // The reach counts the colon itself: in a 20-byte head a colon at 4 qualifies, one at 3 is too
  // far back.
  if (head.size() - colon > kEmojiCodeReach) return 0;
  if (colon + 1 == head.size()) {
    // A colon that closes ":code:" ends a finished code.
    const std::size_t open = head.rfind(':', colon - 1);
    if (open != std::string_view::npos && colon - open > 1 &&
        only_code_chars(head.substr(open + 1, colon - open - 1))) {
      return 0;
    }
  }
  return colon;
}

std::size_t break_point(std::string_view remaining, std::size_t fit) {
  const std::string_view head = remaining.substr(0, fit);
  const std::size_t bracket = head.rfind('[');
  if (bracket != std::string_view::npos && bracket != 0 &&
      head.find(']', bracket) == std::string_view::npos) {
    // The bracket opens the next piece, which keeps the item name together.
    return bracket;
  }
  if (const std::size_t colon = open_emoji_code_at(head); colon != 0) return colon;
  if (remaining.size() > fit) {
    const std::size_t blank = head.rfind(' ');
    // With fit 20, a blank at 12 cuts at 13 and stays on the first piece; a blank at 10 is not
    // past the half, so the cut stays at 20.
    if (blank != std::string_view::npos && blank > fit / 2) return blank + 1;
  }
  return fit;
}

}  // namespace

std::vector<std::string> wrap_chat_pieces(std::string_view text, int room, const ChatFit& fit) {
  std::vector<std::string> pieces;
  std::string remaining(text);
  while (true) {
    if (pieces.size() >= kChatWrapMaxPieces) {
      pieces.push_back(std::move(remaining));
      break;
    }
    const int fits = fit(remaining, room);
    // A fit of zero or less would give no usable cut, so the rest goes out whole, as it does when
    // everything fits.
    if (fits <= 0 || static_cast<std::size_t>(fits) >= remaining.size()) {
      pieces.push_back(std::move(remaining));
      break;
    }
    const std::size_t at = break_point(remaining, static_cast<std::size_t>(fits));
    pieces.push_back(remaining.substr(0, at));
    // Continuation pieces start with a blank, which is measured with them on the next round.
    remaining = " " + remaining.substr(at);
  }
  return pieces;
}
