// Readers of the client's game messages and the chat echo.
#include "tools/dev_world/game_requests.h"

#include <algorithm>
#include <cstring>

#include "client/net/messages.h"
#include "client/net/static_data_messages.h"
#include "client/world/chat/chat_messages.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// The name fields follow each other at 6, 17 and 28, each 11 bytes wide. The ticket takes 40 to
// 59, and the hashes start at 61, one every 65 bytes.
constexpr std::size_t kCharacterAt = 6;
constexpr std::size_t kAccountAt = 17;
constexpr std::size_t kPasswordAt = 28;
constexpr std::size_t kNameWidth = 11;
constexpr std::size_t kTicketAt = 40;
constexpr std::size_t kTicketWidth = 20;
constexpr std::size_t kHashesAt = 61;
constexpr std::size_t kHashWidth = 65;
constexpr std::size_t kTableFlagsAt = 6;
// Both motion forms share their layout up to the counter at 17 to 20; the long form adds the
// target's object id at 21.
constexpr std::size_t kMotionShortSize = 25;
constexpr std::size_t kMotionLongSize = 27;
constexpr std::size_t kMotionCounterAt = 17;
constexpr std::size_t kMotionTargetIdAt = 21;
constexpr std::size_t kChatSenderIdAt = 4;
constexpr std::size_t kChatPlainTextAt = kChatHeaderSize;
constexpr std::size_t kChatLinksAt = kChatHeaderSize;
// The channel is the last byte of the chat header, directly before the links or the plain text.
constexpr std::size_t kChatChannelAt = kChatHeaderSize - 1;

// The channel a typed line goes out on, from its first character; 0 is the
// local chat. Guild lines come back as the rankless guild kind.
std::uint8_t chat_channel_of(std::string_view text) {
  // An empty line has no first character to look at, so it counts as local chat.
  if (text.empty()) return 0;
  switch (text[0]) {
    case '!': return 2;
    case '~': return 3;
    case '$': return 4;
    case '%': return 5;
    case '@':
    case '^': return 15;
    default: return 0;
  }
}

// The client writes at most width - 1 characters and a zero into each field.
bool terminated(const Bytes& message, std::size_t at, std::size_t width) {
  // The field must lie wholly inside the message, so callers check the size first. Finding no zero
  // means a later read would have no end within the field.
  return std::find(message.begin() + static_cast<std::ptrdiff_t>(at),
                   message.begin() + static_cast<std::ptrdiff_t>(at + width), 0) !=
         message.begin() + static_cast<std::ptrdiff_t>(at + width);
}

std::string size_error(const char* what, std::size_t size) {
  return std::string(what) + " of " + std::to_string(size) + " bytes";
}

// The identity fields the game entry and the init-data request share.
std::string read_identity(const Bytes& message, std::string& character, std::string& account) {
  // All four fields are checked before anything is written, so a refused message leaves both
  // outputs as they were. The password is only checked for its zero and never read out. An empty
  // string means success.
  if (!terminated(message, kCharacterAt, kNameWidth)) return "unterminated character name";
  if (!terminated(message, kAccountAt, kNameWidth)) return "unterminated account name";
  if (!terminated(message, kPasswordAt, kNameWidth)) return "unterminated password field";
  if (!terminated(message, kTicketAt, kTicketWidth)) return "unterminated ticket field";
  character = net::read_text_field(message.data() + kCharacterAt, kNameWidth);
  account = net::read_text_field(message.data() + kAccountAt, kNameWidth);
  return {};
}

}  // namespace

EntryRequest read_game_entry(const Bytes& message) {
  EntryRequest request;
  if (message.size() != net::kGameEntrySize) {
    request.error = size_error("game entry", message.size());
    return request;
  }
  request.error = read_identity(message, request.character, request.account);
  // The ticket's zero has already been checked by read_identity, so the field is read only when
  // that reported no error.
  if (request.error.empty()) request.ticket = net::read_text_field(message.data() + kTicketAt, kTicketWidth);
  return request;
}

InitDataRequest read_init_data_request(const Bytes& message) {
  InitDataRequest request;
  if (message.size() != net::kInitDataRequestSize) {
    request.error = size_error("init-data request", message.size());
    return request;
  }
  request.error = read_identity(message, request.character, request.account);
  if (!request.error.empty()) return request;
  for (int n = 0; n < kStaticTableCount; ++n) {
    // Table 2, for example, has its hash at 61 + 2 * 65 = 191. If a later hash is refused, the
    // earlier ones are already filled in, so the error has to be looked at before the hashes.
    const std::size_t at = kHashesAt + kHashWidth * static_cast<std::size_t>(n);
    if (!terminated(message, at, kHashWidth)) {
      request.error = "unterminated hash of table " + std::to_string(n);
      return request;
    }
    request.hashes[n] = net::read_text_field(message.data() + at, kHashWidth);
  }
  return request;
}

TableRequest read_table_request(const Bytes& message) {
  TableRequest request;
  if (message.size() != net::kTableRequestSize) {
    request.error = size_error("table request", message.size());
    return request;
  }
  // One byte per table, and any value but zero asks for it.
  for (int n = 0; n < kStaticTableCount; ++n) request.wanted[n] = message[kTableFlagsAt + n] != 0;
  return request;
}

MotionRequest read_motion_request(const Bytes& message) {
  MotionRequest request;
  // The size alone tells the two forms apart, and any other length is refused before a field is
  // read.
  if (message.size() != kMotionShortSize && message.size() != kMotionLongSize) {
    request.error = size_error("motion request", message.size());
    return request;
  }
  const std::uint8_t* bytes = message.data();
  request.type = net::get_u16(bytes + 4);
  // Coordinates are signed 16-bit values, so 0xFFFF is read as -1 and not as 65535.
  request.from.x = static_cast<std::int16_t>(net::get_u16(bytes + 6));
  request.from.y = static_cast<std::int16_t>(net::get_u16(bytes + 8));
  request.direction = bytes[10];
  request.counter = net::get_u32(bytes + kMotionCounterAt);
  // The short form leaves the target and its object id at their defaults; long_form tells the
  // caller whether they were sent.
  if (message.size() == kMotionLongSize) {
    request.long_form = true;
    request.target.x = static_cast<std::int16_t>(net::get_u16(bytes + 11));
    request.target.y = static_cast<std::int16_t>(net::get_u16(bytes + 13));
    request.target_object_id = net::get_u16(bytes + kMotionTargetIdAt);
  }
  return request;
}

ChatRequest read_chat_request(const Bytes& message) {
  ChatRequest request;
  // A message under four bytes has no id to read; it is taken as the plain form with id 0.
  const std::uint32_t id = message.size() >= 4 ? net::get_u32(message.data()) : 0;
  request.link_form = id == kMsgChatLinks;
  const std::size_t text_at = request.link_form ? kChatLinkTextOffset : kChatPlainTextAt;
  // At least one byte must follow the header for the closing zero, so a line with nothing but that
  // zero is accepted as empty text.
  if (message.size() <= text_at) {
    request.error = size_error("chat line", message.size());
    return request;
  }
  // The text field runs to the end of the message, so its width is whatever remains after the
  // header and the links.
  if (!terminated(message, text_at, message.size() - text_at)) {
    request.error = "unterminated chat text";
    return request;
  }
  request.text = net::read_text_field(message.data() + text_at, message.size() - text_at);
  if (request.link_form) {
    // The link bytes are kept raw, from the end of the header up to the text, so chat_line_bytes
    // can send them on unchanged.
    request.links.assign(message.begin() + static_cast<std::ptrdiff_t>(kChatLinksAt),
                         message.begin() + static_cast<std::ptrdiff_t>(kChatLinkTextOffset));
  }
  return request;
}

Bytes chat_echo_bytes(const ChatRequest& line, const PlayerView& sender) {
  const std::uint8_t channel = chat_channel_of(line.text);
  // The channel character picks the channel and is not part of the line.
  ChatRequest shown = line;
  // "!hello" goes out on channel 2 as "hello", while a line without a channel character stays
  // whole. The erasing is done on a copy, so the caller's line keeps its first character.
  if (channel != 0) shown.text.erase(0, 1);
  return chat_line_bytes(shown, channel, sender);
}

Bytes chat_line_bytes(const ChatRequest& line, std::uint8_t channel, const PlayerView& sender) {
  // A longer text is cut to the limit without an error; the closing zero comes on top of it.
  const std::size_t shown = std::min(line.text.size(), kChatTextLimit);
  Bytes out(kChatHeaderSize, 0);
  write_chat_header(out.data(), line.link_form ? kMsgChatLinks : kMsgChatPlain,
                    static_cast<std::int16_t>(sender.tile.x), static_cast<std::int16_t>(sender.tile.y),
                    sender.name);
  // The sender's id and the channel are put in after write_chat_header, since they belong inside
  // the bytes it has just filled.
  net::put_u16(out.data() + kChatSenderIdAt, sender.object_id);
  out[kChatChannelAt] = channel;
  if (line.link_form) {
    // The link block has a fixed size: longer links are cut, and shorter ones are followed by
    // zeros from the resize. Either way the text starts at kChatLinkTextOffset, where
    // read_chat_request looks for it in this form.
    const std::size_t kept = std::min(line.links.size(), kChatLinkTextOffset - kChatLinksAt);
    out.resize(kChatLinkTextOffset, 0);
    std::copy_n(line.links.begin(), kept, out.begin() + static_cast<std::ptrdiff_t>(kChatLinksAt));
  }
  out.insert(out.end(), line.text.begin(), line.text.begin() + static_cast<std::ptrdiff_t>(shown));
  // The text needs its closing zero even when it is empty, as the reader above refuses a line
  // without one.
  out.push_back(0);
  return out;
}

}  // namespace qm::dev_world
