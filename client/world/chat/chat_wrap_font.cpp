// The chat wrap measured in the chat's own font.
#include "client/core/game.h"
#include "client/windows/chat/chat_font.h"
#include "client/windows/chat/chat_manager.h"
#include "client/world/chat/chat_wrap.h"

int chat_fit_length(std::string_view text, int room) {
  if (chat_text_width(text) <= room) return static_cast<int>(text.size());
  // Widths grow with the prefix: the longest fitting one by halving.
  std::size_t low = 0;
  std::size_t high = text.size();
  while (low < high) {
    std::size_t mid = (low + high + 1) / 2;
    while (mid > low && mid < text.size() && (static_cast<unsigned char>(text[mid]) & 0xC0u) == 0x80u) --mid;
    if (mid == low) break;
    if (chat_text_width(text.substr(0, mid)) <= room) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return static_cast<int>(low);
}

std::vector<std::string> CGame::wrap_chat_text(std::string_view text) const {
  const int room = kChatWidth - chat_text_width("00:00");
  return wrap_chat_pieces(text, room, chat_fit_length);
}
