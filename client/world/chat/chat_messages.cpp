/*
 * Translates chat, typing and voice-note messages between raw bytes and structures. Incoming bytes
 * pass through read_chat_message, which checks the length before it reads each form's fixed part
 * and turns link records into attachments. Outgoing messages are built in zero-filled buffers, so
 * unset fields, unused records and text terminators need no writes of their own. Nothing is kept
 * between calls.
 */
#include "client/world/chat/chat_messages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/net/messages.h"
#include "client/windows/items/item.h"

namespace {

using qm::shared::net::get_u16;
using qm::shared::net::get_u32;
using qm::shared::net::put_u16;
using qm::shared::net::put_u32;

constexpr std::size_t kNameOffset = 10;
constexpr std::size_t kChannelOffset = 21;
constexpr std::size_t kPlainTextOffset = 22;
// The same byte starts the text in the plain form and holds the record count in the link form, so
// the message id has to be known before it is read.
constexpr std::size_t kLinkCountOffset = 22;
constexpr std::size_t kLinkRecordsOffset = 23;
constexpr std::size_t kBracketReach = 70;

// Up to the first NUL, within `limit` bytes and the message.
std::string bounded_text(const std::uint8_t* p, std::size_t available, std::size_t limit) {
  const std::size_t room = std::min(available, limit);
  const auto* begin = reinterpret_cast<const char*>(p);
  return std::string(begin, strnlen(begin, room));
}

}  // namespace

ChatLineAttachment attachment_from_link_record(const std::uint8_t* r) {
  ChatLineAttachment a;
  a.item_id = get_u16(r);
  a.colour = r[2];
  a.dye = r[3];
  a.durability = get_u16(r + 4);
  // The record sends the upgrade level first and the first attribute byte
  // after the enchantments; the line keeps them in the item's own order.
  a.attribute_bytes = {r[11], r[7], r[8], r[9], r[10], r[6]};
  for (std::size_t i = 0; i < a.attribute_words.size(); ++i) {
    // The cast restores the sign: the bytes FF FF become -1.
    a.attribute_words[i] = static_cast<std::int16_t>(get_u16(r + 12 + 2 * i));
  }
  for (std::size_t i = 0; i < a.gem_id.size(); ++i) a.gem_id[i] = get_u16(r + 26 + 2 * i);
  for (std::size_t i = 0; i < a.gem_level.size(); ++i) a.gem_level[i] = r[32 + i];
  a.count = r[35];
  a.epic = r[36];
  a.extra_instance_byte = r[37];
  return a;
}

ReceivedChat read_chat_message(const std::uint8_t* bytes, std::size_t length) {
  ReceivedChat chat;
  // This check covers the id, tile, name and channel, which are read below without further tests.
  if (bytes == nullptr || length < kChatHeaderSize) return chat;
  const std::uint32_t id = get_u32(bytes);
  if (id != kMsgChatPlain && id != kMsgChatLinks) return chat;
  chat.link_form = id == kMsgChatLinks;
  const std::size_t text_at = chat.link_form ? kChatLinkTextOffset : kPlainTextOffset;
  // In the link form the text starts at 23 + 5 * 38 = 213, so passing this check also proves that
  // all five record slots are present. A message of exactly 213 bytes is valid and has an empty
  // text.
  if (length < text_at) return chat;
  chat.sender_id = get_u16(bytes + 4);
  chat.x = static_cast<std::int16_t>(get_u16(bytes + 6));
  chat.y = static_cast<std::int16_t>(get_u16(bytes + 8));
  chat.name = bounded_text(bytes + kNameOffset, kChatNameBytes, kChatNameBytes);
  chat.channel = bytes[kChannelOffset];
  if (chat.link_form) {
    // The count byte comes from the message and is capped at the five slots, so a 9 reads five
    // records.
    const int count = std::min<int>(bytes[kLinkCountOffset], kChatLinkRecords);
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* record = bytes + kLinkRecordsOffset + i * kChatLinkRecordSize;
      // Records with item id 0 are empty slots, so links can hold fewer entries than the count
      // says.
      if (get_u16(record) == 0) continue;
      chat.links.push_back(attachment_from_link_record(record));
    }
  }
  chat.text = bounded_text(bytes + text_at, length - text_at, kChatTextLimit);
  chat.valid = true;
  return chat;
}

void write_chat_header(std::uint8_t* out, std::uint32_t id, std::int16_t x, std::int16_t y,
                       std::string_view name) {
  // `out` must have room for 22 bytes. Clearing them first supplies bytes 4 and 5, the channel and
  // the name's terminator.
  std::memset(out, 0, kChatHeaderSize);
  put_u32(out, id);
  put_u16(out + 6, static_cast<std::uint16_t>(x));
  put_u16(out + 8, static_cast<std::uint16_t>(y));
  const std::size_t n = std::min(name.size(), kChatNameBytes - 1);
  std::memcpy(out + kNameOffset, name.data(), n);
}

std::vector<std::uint8_t> make_chat_plain(std::int16_t x, std::int16_t y, std::string_view name,
                                          std::string_view text) {
  const std::size_t n = std::min(text.size(), kChatSendLimit);
  std::vector<std::uint8_t> out(kChatHeaderSize + n + 1, 0);
  write_chat_header(out.data(), kMsgChatPlain, x, y, name);
  std::memcpy(out.data() + kChatHeaderSize, text.data(), n);
  return out;
}

std::vector<std::uint8_t> make_chat_links(std::int16_t x, std::int16_t y, std::string_view name,
                                          const std::vector<ChatLinkRecord>& records,
                                          std::string_view text) {
  const std::size_t n = std::min(text.size(), kChatSendLimit);
  // The text offset is fixed: with two records the other three slots stay zero and the text still
  // starts at byte 213.
  std::vector<std::uint8_t> out(kChatLinkTextOffset + n + 1, 0);
  write_chat_header(out.data(), kMsgChatLinks, x, y, name);
  const std::size_t count = std::min<std::size_t>(records.size(), kChatLinkRecords);
  out[kLinkCountOffset] = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(out.data() + kLinkRecordsOffset + i * kChatLinkRecordSize, records[i].data(),
                kChatLinkRecordSize);
  }
  std::memcpy(out.data() + kChatLinkTextOffset, text.data(), n);
  return out;
}

ChatLinkRecord make_link_record(std::int16_t item_id, const CItem& item) {
  ChatLinkRecord r{};
  put_u16(r.data(), static_cast<std::uint16_t>(item_id));
  put_u16(r.data() + 4, static_cast<std::uint16_t>(item.durability));
  r[6] = item.upgrade_level();
  // Mirrors the order that attachment_from_link_record undoes: bytes 1 to 4 go to 7 to 10, byte 0
  // goes to 11, and the upgrade level stands in front at 6.
  for (std::size_t i = 1; i < 5; ++i) r[6 + i] = item.attribute_bytes[i];
  r[11] = item.attribute_bytes[0];
  // The server reads these seven words as the item list sends them: colour,
  // dye, attribute words 5 to 7 and the first two gems.
  const std::array<std::uint16_t, 7> words = {
      item.colour,
      item.dye,
      static_cast<std::uint16_t>(item.attribute_words[4]),
      static_cast<std::uint16_t>(item.attribute_words[5]),
      static_cast<std::uint16_t>(item.attribute_words[6]),
      item.gem_id[0],
      item.gem_id[1]};
  for (std::size_t i = 0; i < words.size(); ++i) put_u16(r.data() + 12 + 2 * i, words[i]);
  // The field is one byte, so a stack of 1000 is sent as 255 instead of wrapping round.
  r[35] = static_cast<std::uint8_t>(std::min<std::uint64_t>(item.count, 255));
  r[36] = item.tab;
  return r;
}

// The tokens are views into `text`, so they are valid only as long as its storage. "[a][]" gives
// "a" and an empty token, and an inner '[' belongs to the token: "[a[b]" gives "a[b".
std::vector<std::string_view> bracket_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '[') {
      ++i;
      continue;
    }
    const std::size_t last = std::min(text.size() - 1, i + kBracketReach);
    std::size_t close = std::string_view::npos;
    for (std::size_t j = i + 1; j <= last; ++j) {
      if (text[j] == ']') {
        close = j;
        break;
      }
    }
    if (close == std::string_view::npos) {
      // Only this '[' is passed over, so a later one that is closer to a ']' can still match.
      ++i;
      continue;
    }
    tokens.push_back(text.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  return tokens;
}

std::array<std::uint8_t, kTypingMessageSize> make_typing_message(std::int16_t x, std::int16_t y,
                                                                  std::int32_t state,
                                                                  std::string_view partner) {
  std::array<std::uint8_t, kTypingMessageSize> out{};
  make_long_common_command(out.data(), kTypingCommand, x, y, 0, state, 0, 0, partner, 0);
  return out;
}

std::vector<std::uint8_t> make_voice_note_message(const std::uint8_t* audio, std::size_t n,
                                                  std::uint32_t frames) {
  // Null audio gives a message of just the 16-byte header with length 0.
  if (audio == nullptr) n = 0;
  n = std::min(n, kVoiceNoteMaxBytes);
  std::vector<std::uint8_t> out(kVoiceNoteHeaderSize + n, 0);
  put_u32(out.data(), kMsgVoiceNote);
  put_u32(out.data() + 8, frames);
  // The length is written after the cap, so it matches the bytes that follow: 40000 bytes of audio
  // are sent and announced as 32768.
  put_u32(out.data() + 12, static_cast<std::uint32_t>(n));
  if (n > 0) std::memcpy(out.data() + kVoiceNoteHeaderSize, audio, n);
  return out;
}

// The braces fill bubble, always and never in that order and reset the other flags, which is why
// shout, whisper and guild_log are set after the assignment. A channel without a case keeps the
// defaults: bubble 8 and no flags.
ChatChannelRule chat_channel_rule(int channel) {
  ChatChannelRule r;
  switch (channel) {
    case 0: r = {0, false, true}; break;
    case 1: r = {2, true}; break;
    case 2: r = {5, true}; r.shout = true; break;
    case 3: r = {6, true}; r.shout = true; break;
    case 4: r = {4, true}; break;
    case 5: r = {1}; break;
    case 10: r = {8}; break;
    case 16: r = {8}; break;
    case 20: r = {7}; r.whisper = true; break;
    case 21: r = {5, true}; r.shout = true; break;
    default:
      if (channel >= 11 && channel <= 15) {
        r = {2, true};
        r.guild_log = true;
      }
      break;
  }
  return r;
}
