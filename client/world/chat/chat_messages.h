// The chat messages' byte layouts, both ways: the two chat forms (plain and
// with item links), their 38-byte item-link records, the typing notice and
// the voice note. Pure functions over bytes; the game object does the rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/chat_line_attachment.h"

class CItem;

inline constexpr std::uint32_t kMsgChatPlain = 0x03203204;
inline constexpr std::uint32_t kMsgChatLinks = 0x03203205;
inline constexpr std::uint32_t kMsgVoiceNote = 0xABE;

inline constexpr std::size_t kChatHeaderSize = 22;
inline constexpr std::size_t kChatNameBytes = 11;
inline constexpr std::size_t kChatLinkRecordSize = 38;
inline constexpr int kChatLinkRecords = 5;
inline constexpr std::size_t kChatLinkTextOffset = 23 + kChatLinkRecords * kChatLinkRecordSize;
inline constexpr std::size_t kChatTextLimit = 255;
inline constexpr std::size_t kChatSendLimit = 1024;
// The longest chat line shown, "name: text" with aliases applied, in bytes.
inline constexpr std::size_t kChatLineLimit = 511;
inline constexpr std::size_t kTypingMessageSize = 69;
inline constexpr std::uint16_t kTypingCommand = 2736;
inline constexpr std::size_t kVoiceNoteHeaderSize = 16;
inline constexpr std::size_t kVoiceNoteMaxBytes = 32768;
// The first text byte of an emote line.
inline constexpr char kEmoteMark = 0x02;

using ChatLinkRecord = std::array<std::uint8_t, kChatLinkRecordSize>;

// The instance fields of a 38-byte link record, as the chat line keeps them.
ChatLineAttachment attachment_from_link_record(const std::uint8_t* record);

// A chat message as read; every field bounded by the received length.
struct ReceivedChat {
  bool valid = false;
  bool link_form = false;
  std::uint16_t sender_id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::string name;
  std::uint8_t channel = 0;
  std::vector<ChatLineAttachment> links;
  // At most 255 bytes, up to the first NUL or the end of the message.
  std::string text;
};

// False (`valid` unset) when the message is shorter than its form's fixed
// part; names and texts without a terminator end with the message.
ReceivedChat read_chat_message(const std::uint8_t* bytes, std::size_t length);

// The 22-byte header of an outgoing line: id, 0, the tile, the name cut to
// ten bytes plus its terminator, channel 0.
void write_chat_header(std::uint8_t* out, std::uint32_t id, std::int16_t x, std::int16_t y,
                       std::string_view name);
// The plain form: the header, the text cut to 1024 bytes and a NUL.
std::vector<std::uint8_t> make_chat_plain(std::int16_t x, std::int16_t y, std::string_view name,
                                          std::string_view text);
// The link form: the header, the count, five records (unused ones zero), the
// text cut to 1024 bytes and a NUL.
std::vector<std::uint8_t> make_chat_links(std::int16_t x, std::int16_t y, std::string_view name,
                                          const std::vector<ChatLinkRecord>& records,
                                          std::string_view text);
// The record an inventory item sends; byte 37 stays 0.
ChatLinkRecord make_link_record(std::int16_t item_id, const CItem& item);

// The spans between '[' and the next ']' at most 70 bytes on, in order; a
// '[' without one is skipped.
std::vector<std::string_view> bracket_tokens(std::string_view text);

std::array<std::uint8_t, kTypingMessageSize> make_typing_message(std::int16_t x, std::int16_t y,
                                                                  std::int32_t state,
                                                                  std::string_view partner);

// 16 + n bytes (n capped at 32768).
std::vector<std::uint8_t> make_voice_note_message(const std::uint8_t* audio, std::size_t n,
                                                  std::uint32_t frames);

// What the client does with a line of each channel.
struct ChatChannelRule {
  int bubble = 8;
  // Posted as an event line whatever windows are open.
  bool always = false;
  // Never an event line.
  bool never = false;
  bool shout = false;
  bool whisper = false;
  bool guild_log = false;
};
ChatChannelRule chat_channel_rule(int channel);
