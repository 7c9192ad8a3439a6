/*
 * Keeps chat lines in a fixed ring held by the screen, overwriting the oldest row once all 64 are
 * used. Adding advances the newest index and then writes there; replacing walks back from it and
 * edits a row in place, so the order stays as it was.
 */
#include "client/world/recent_chat.h"

#include <algorithm>
#include <cstring>

#include "client/world/screen_on_game.h"

namespace {

using Row = std::array<char, kRecentChatWidth>;

void store(Row& row, std::string_view line) {
  const std::string_view cut = utf8_prefix(line, kRecentChatTextBytes);
  // Zeroing first removes the tail of a longer line stored here before.
  row.fill('\0');
  std::memcpy(row.data(), cut.data(), cut.size());
}

std::string_view row_text(const Row& row) {
  return {row.data(), strnlen(row.data(), kRecentChatTextBytes)};
}

// Texts are compared as C strings of at most 127 bytes: a NUL ends them early.
std::string_view compared(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kRecentChatTextBytes));
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool valid_index(int index) { return index >= 0 && index < kRecentChatLines; }

}  // namespace

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // text[end] is the first byte left out. With a 3-byte character at bytes 126 to 128 and a limit
  // of 127, end steps back to 126 and the whole character is dropped.
  std::size_t end = max_bytes;
  // A continuation byte just past the cut means its sequence straddles it.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  return text.substr(0, end);
}

void recent_chat_add(Screen_OnGame& screen, std::string_view line) {
  // An index out of range counts as an empty ring, so the first line lands in row 0; after row 63
  // the index wraps to 0.
  const int newest = valid_index(screen.recent_chat_newest) ? screen.recent_chat_newest : -1;
  screen.recent_chat_newest = (newest + 1) % kRecentChatLines;
  store(screen.recent_chat[static_cast<std::size_t>(screen.recent_chat_newest)], line);
}

bool recent_chat_replace_newest(Screen_OnGame& screen, std::string_view from, std::string_view to) {
  if (!valid_index(screen.recent_chat_newest)) return false;
  const std::string_view wanted = compared(from);
  for (int back = 0; back < kRecentChatLines; ++back) {
    // Adding the ring size keeps the remainder from going negative: newest 2, back 5 gives row 61.
    const int index = (screen.recent_chat_newest - back + kRecentChatLines) % kRecentChatLines;
    Row& row = screen.recent_chat[static_cast<std::size_t>(index)];
    // Skipping empty rows means an empty `from` never matches.
    if (row[0] == '\0') continue;
    if (row_text(row) == wanted) {
      store(row, to);
      return true;
    }
  }
  return false;
}
