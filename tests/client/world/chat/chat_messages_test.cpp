// The chat messages' byte layouts, read and written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/items/item.h"
#include "client/world/chat/chat_messages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using qm::shared::net::get_u16;
using qm::shared::net::get_u32;
using qm::shared::net::put_u16;
using qm::shared::net::put_u32;

// A received chat message; `name` is written whole (up to 11 bytes, no
// terminator when it fills them).
Bytes chat_message(std::uint32_t id, std::uint16_t sender, const std::string& name, int channel,
                   const std::string& text, int count = 0, const std::vector<int>& item_ids = {}) {
  // Link messages hold five fixed 38-byte records from byte 23, so their text starts at 23 + 5 *
  // 38 = 213; the plain form has its text straight after the 22-byte header.
  const std::size_t at = id == kMsgChatLinks ? kChatLinkTextOffset : 22;
  // The buffer starts zeroed with one byte more than the text, which gives the text its terminator
  // and leaves unset fields at 0.
  Bytes m(at + text.size() + 1, 0);
  put_u32(m.data(), id);
  put_u16(m.data() + 4, sender);
  put_u16(m.data() + 6, 100);
  put_u16(m.data() + 8, 200);
  // The name fills at most bytes 10 to 20; a twelfth byte would land on the channel at 21.
  std::memcpy(m.data() + 10, name.data(), std::min<std::size_t>(name.size(), 11));
  m[21] = static_cast<std::uint8_t>(channel);
  if (id == kMsgChatLinks) {
    // The count is written as given and need not match the records, so a test can claim 9 where
    // only five fit.
    m[22] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < item_ids.size() && i < 5; ++i) {
      put_u16(m.data() + 23 + i * 38, static_cast<std::uint16_t>(item_ids[i]));
      // Byte 35 of a record is its stack count. Numbering them 1 to 5 shows which record a parsed
      // link came from, even after others were skipped.
      m[23 + i * 38 + 35] = static_cast<std::uint8_t>(i + 1);
    }
  }
  std::memcpy(m.data() + at, text.data(), text.size());
  return m;
}

TEST(ChatMessageRead, FieldsNamesAndTextsAreBounded) {
  const Bytes plain = chat_message(kMsgChatPlain, 12345, "Elderwood", 3, "hello there");
  const ReceivedChat a = read_chat_message(plain.data(), plain.size());
  ASSERT_TRUE(a.valid);
  EXPECT_FALSE(a.link_form);
  EXPECT_EQ(a.sender_id, 12345);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 200);
  EXPECT_EQ(a.name, "Elderwood");
  EXPECT_EQ(a.channel, 3);
  EXPECT_EQ(a.text, "hello there");

  // Eleven bytes of name with no terminator are read whole, not into the channel.
  const Bytes full_name = chat_message(kMsgChatPlain, 1, "ABCDEFGHIJK", 5, "x");
  EXPECT_EQ(read_chat_message(full_name.data(), full_name.size()).name, "ABCDEFGHIJK");
  EXPECT_EQ(read_chat_message(full_name.data(), full_name.size()).channel, 5);

  // A text past 255 bytes is cut there; an unterminated one ends with the message.
  const Bytes long_text = chat_message(kMsgChatPlain, 1, "a", 0, std::string(400, 'z'));
  EXPECT_EQ(read_chat_message(long_text.data(), long_text.size()).text, std::string(255, 'z'));
  Bytes open_text = chat_message(kMsgChatPlain, 1, "a", 0, "abc");
  // Dropping the last byte removes the terminator, so the reader has only the message size to stop
  // it after "abc".
  open_text.pop_back();
  EXPECT_EQ(read_chat_message(open_text.data(), open_text.size()).text, "abc");
}

TEST(ChatMessageRead, LinkFormReadsAtMostFiveRecordsAndSkipsEmptyOnes) {
  // The count says 9, but five slots exist and the second has item id 0, which leaves 5 - 1 = 4
  // links.
  const Bytes m = chat_message(kMsgChatLinks, 7, "Bo", 0, "see [Sword]", 9, {11, 0, 13, 14, 15});
  const ReceivedChat chat = read_chat_message(m.data(), m.size());
  ASSERT_TRUE(chat.valid);
  EXPECT_TRUE(chat.link_form);
  ASSERT_EQ(chat.links.size(), 4u);
  EXPECT_EQ(chat.links[0].item_id, 11);
  EXPECT_EQ(chat.links[1].item_id, 13);
  // A count of 3 proves that this link was read from the third record and that the empty second
  // one was passed over.
  EXPECT_EQ(chat.links[1].count, 3u);
  EXPECT_EQ(chat.text, "see [Sword]");
}

TEST(ChatMessageRead, TooShortFormsAreRefused) {
  const Bytes link = chat_message(kMsgChatLinks, 7, "Bo", 0, "");
  // 212 is one byte short of the fixed part of a link message, and 100 ends in the middle of the
  // records.
  for (std::size_t n : {std::size_t{0}, std::size_t{21}, std::size_t{100}, std::size_t{212}}) {
    EXPECT_FALSE(read_chat_message(link.data(), n).valid) << n;
  }
  // 213 bytes hold the header and the records but no text byte, not even a terminator; the message
  // still counts as valid with an empty text.
  EXPECT_TRUE(read_chat_message(link.data(), 213).valid);
  const Bytes plain = chat_message(kMsgChatPlain, 7, "Bo", 0, "");
  EXPECT_FALSE(read_chat_message(plain.data(), 21).valid);
  EXPECT_TRUE(read_chat_message(plain.data(), 22).valid);
  EXPECT_FALSE(read_chat_message(nullptr, 300).valid);
}

TEST(ChatMessageWrite, PlainFormIsHeaderTextAndTerminatorCutAt1024) {
  // The size is 22 header bytes, 2 of text and a terminator. The 13-letter name is cut to 10,
  // which keeps byte 20 as its terminator, unlike a received name that may fill all 11 bytes.
  const Bytes m = make_chat_plain(120, -3, "LongerThanTen", "hi");
  ASSERT_EQ(m.size(), 25u);
  EXPECT_EQ(get_u32(m.data()), kMsgChatPlain);
  EXPECT_EQ(get_u16(m.data() + 4), 0);
  EXPECT_EQ(static_cast<std::int16_t>(get_u16(m.data() + 6)), 120);
  // Without the signed cast the tile -3 would read back as 65533.
  EXPECT_EQ(static_cast<std::int16_t>(get_u16(m.data() + 8)), -3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 10)), "LongerThan");
  EXPECT_EQ(m[20], 0);
  EXPECT_EQ(m[21], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 22)), "hi");

  // A text of 1024 bytes goes out whole and one of 1025 loses its last byte, so both messages come
  // to 1047 bytes.
  EXPECT_EQ(make_chat_plain(0, 0, "a", std::string(1024, 'q')).size(), 22u + 1024 + 1);
  const Bytes cut = make_chat_plain(0, 0, "a", std::string(1025, 'q'));
  ASSERT_EQ(cut.size(), 22u + 1024 + 1);
  EXPECT_EQ(cut.back(), 0);
}

TEST(ChatMessageWrite, LinkFormCarriesCountRecordsAndText) {
  CItem item;
  item.durability = 0x1234;
  item.upgrade_level() = 7;
  // Each attribute byte gets its own value because the record reorders them: indices 1 to 4 go to
  // bytes 7 to 10, and index 0 follows at byte 11.
  item.attribute_bytes[1] = 2;
  item.attribute_bytes[2] = 3;
  item.attribute_bytes[3] = 4;
  item.attribute_bytes[4] = 5;
  item.attribute_bytes[0] = 9;
  item.count = 1000;
  item.colour = 100;
  item.dye = 101;
  item.attribute_words[4] = 102;
  item.attribute_words[5] = 103;
  item.attribute_words[6] = 104;
  item.gem_id = {105, 106, 107};
  item.tab = 8;
  const ChatLinkRecord r = make_link_record(321, item);
  EXPECT_EQ(get_u16(r.data()), 321);
  EXPECT_EQ(get_u16(r.data() + 4), 0x1234);
  EXPECT_EQ(r[6], 7);
  EXPECT_EQ(r[7], 2);
  EXPECT_EQ(r[8], 3);
  EXPECT_EQ(r[9], 4);
  EXPECT_EQ(r[10], 5);
  EXPECT_EQ(r[11], 9);
  // The words from byte 12 on run colour, dye, attribute words 4 to 6, then the gems, so the
  // values set above come out as 100, 101, 102 and so on.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(get_u16(r.data() + 12 + 2 * i), 100 + i) << "word " << i;
  EXPECT_EQ(r[36], 8);
  EXPECT_EQ(r[35], 255) << "counts above 255 go as 255";
  EXPECT_EQ(r[37], 0);

  const Bytes m = make_chat_links(1, 2, "me", {r, r}, "[x] [x]");
  ASSERT_EQ(m.size(), 214u + 7);
  EXPECT_EQ(get_u32(m.data()), kMsgChatLinks);
  EXPECT_EQ(m[22], 2);
  EXPECT_EQ(0, std::memcmp(m.data() + 23 + 38, r.data(), 38));
  // Two records end at byte 99. The three unused slots are still sent, as zeros, because the text
  // has to start at 213 whatever the count.
  for (std::size_t i = 23 + 2 * 38; i < 213; ++i) EXPECT_EQ(m[i], 0) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 213)), "[x] [x]");
}

TEST(ChatMessageWrite, BracketTokensLookAtMost70BytesOn) {
  // With 69 letters the closing bracket lies 70 bytes after the opening one and is found; with 70
  // letters it lies 71 bytes on and the text yields no token.
  const std::string reach69 = "[" + std::string(69, 'a') + "]";
  const std::string reach70 = "[" + std::string(70, 'a') + "]";
  // A token runs from the first opening bracket to the next closing one, so "[[Sword]" gives
  // "[Sword" with the inner bracket kept. Empty brackets give an empty token, not none.
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"no links", {}},
      {"[Sword] and [Shield]", {"Sword", "Shield"}},
      {"[[Sword]", {"[Sword"}},
      {"open [only", {}},
      {reach69, {std::string(69, 'a')}},
      {reach70, {}},
      {"[]", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // The tokens are views, so they are copied into strings before being compared with the
    // expected list.
    for (std::string_view t : bracket_tokens(c.text)) got.emplace_back(t);
    EXPECT_EQ(got, c.tokens) << c.text;
  }
}

TEST(ChatMessageWrite, TypingAndVoiceNoteLayouts) {
  const auto t = make_typing_message(300, 400, 1, "Partner");
  EXPECT_EQ(get_u32(t.data()), 0x0FA314DCu);
  EXPECT_EQ(get_u16(t.data() + 4), 2736);
  EXPECT_EQ(get_u16(t.data() + 6), 300);
  EXPECT_EQ(get_u16(t.data() + 8), 400);
  EXPECT_EQ(t[10], 0);
  EXPECT_EQ(get_u32(t.data() + 11), 1u);
  for (int i = 15; i < 23; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.data() + 23)), "Partner");
  for (int i = 65; i < 69; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)], 0) << i;
  // The 60 letters would run from byte 23 past byte 64; the name is cut so that byte 64 stays
  // zero.
  const auto long_partner = make_typing_message(0, 0, 0, std::string(60, 'p'));
  EXPECT_EQ(long_partner[64], 0) << "the name keeps its terminator";

  const Bytes audio(40, 0xAB);
  const Bytes v = make_voice_note_message(audio.data(), audio.size(), 9);
  ASSERT_EQ(v.size(), 56u);
  EXPECT_EQ(get_u32(v.data()), 0xABEu);
  EXPECT_EQ(get_u32(v.data() + 4), 0u);
  EXPECT_EQ(get_u32(v.data() + 8), 9u);
  EXPECT_EQ(get_u32(v.data() + 12), 40u);
  EXPECT_EQ(v[16], 0xAB);
  // Audio is capped at 32768 bytes, so 40000 bytes in give a message of 16 + 32768 = 32784.
  const Bytes big(40000, 1);
  EXPECT_EQ(make_voice_note_message(big.data(), big.size(), 1).size(), 16u + 32768);
}

TEST(ChatChannels, TabsBubblesAndEventLines) {
  // Channels 7 and 255 stand for numbers with no rule of their own: they get tab 6 and bubble 8,
  // as 10 and 16 do. Channels 11 and 15 match channel 1 except for the guild flag, and 21 matches
  // 2.
  struct Row {
    int channel, tab, bubble;
    bool always, never, shout, whisper, guild;
  } rows[] = {
      {0, 1, 0, false, true, false, false, false},  {1, 2, 2, true, false, false, false, false},
      {2, 0, 5, true, false, true, false, false},   {3, 1, 6, true, false, true, false, false},
      {4, 3, 4, true, false, false, false, false},  {5, 5, 1, false, false, false, false, false},
      {10, 6, 8, false, false, false, false, false}, {11, 2, 2, true, false, false, false, true},
      {15, 2, 2, true, false, false, false, true},  {16, 6, 8, false, false, false, false, false},
      {20, 4, 7, false, false, false, true, false}, {21, 0, 5, true, false, true, false, false},
      {7, 6, 8, false, false, false, false, false}, {255, 6, 8, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    const ChatChannelRule rule = chat_channel_rule(r.channel);
    EXPECT_EQ(chat_tab_for_type(r.channel), r.tab) << r.channel;
    EXPECT_EQ(rule.bubble, r.bubble) << r.channel;
    EXPECT_EQ(rule.always, r.always) << r.channel;
    EXPECT_EQ(rule.never, r.never) << r.channel;
    EXPECT_EQ(rule.shout, r.shout) << r.channel;
    EXPECT_EQ(rule.whisper, r.whisper) << r.channel;
    EXPECT_EQ(rule.guild_log, r.guild) << r.channel;
  }
}

}  // namespace
