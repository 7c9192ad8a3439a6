// Feeds arbitrary bytes to the chat receive path as a chat message (either
// form, by the first byte), then its text through the item-link resolver and
// the line wrapper the way the receive handler does. The message is copied to
// a buffer exactly as long, so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/chat/chat_links.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/chat/chat_wrap.h"

namespace {

constexpr const char* kNames[] = {"Sword", "Long Bow", "A", "[x]", "Ring of the Deep"};

int lookup(std::string_view name) {
  for (int i = 0; i < 5; ++i) {
    if (name == kNames[i]) return i + 1;
  }
  return 0;
}

std::string describe(int id, const ChatLineAttachment& slot) {
  return std::string(1, kChatColourItem) + kNames[id - 1] + std::to_string(slot.count);
}

// Seven pixels a byte, a wider blank, so cuts land everywhere.
int fit(std::string_view text, int room) {
  int used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    used += text[i] == ' ' ? 3 : 7;
    if (used > room) return static_cast<int>(i);
  }
  return static_cast<int>(text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint32_t id = (data[0] & 1) != 0 ? kMsgChatLinks : kMsgChatPlain;
  std::vector<std::uint8_t> message(size - 1 + 4);
  for (int i = 0; i < 4; ++i) message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
  if (size > 1) std::memcpy(message.data() + 4, data + 1, size - 1);
  const ReceivedChat chat = read_chat_message(message.data(), message.size());
  if (!chat.valid) return 0;
  const std::string linked = resolve_item_links(chat.text, chat.links, lookup, describe);
  const std::string line = chat.name + ": " + linked;
  const std::vector<std::string> pieces = wrap_chat_pieces(line, 40 + (data[0] >> 1), fit);
  if (pieces.size() > kChatWrapMaxPieces + 1) __builtin_trap();
  static_cast<void>(bracket_tokens(chat.text));
  return 0;
}
