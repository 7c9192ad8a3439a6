// The mailbox's records and messages byte by byte: what each reply reader
// takes and refuses, the requests' layout and cuts, the body pieces and the
// recipient history text.
#include "client/windows/commerce/mail_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/message_builder.h"

namespace {

using qm::common::MessageReader;
using qm::test::MessageBuilder;

// The reader covers just the length the builder has at that moment, so a test that changes
// m.length() has to make a new reader afterwards to see the change.
MessageReader reader(const MessageBuilder& m) { return MessageReader(m.data(), m.size()); }

// Stops at the first zero or at the field's width, so a field that lost its terminator comes back
// at full width. An 11-byte name field holding ten letters and a zero gives ten letters; without
// the zero it would give eleven and fail the comparison.
std::string field(const std::uint8_t* at, std::size_t width) {
  std::string out;
  for (std::size_t i = 0; i < width && at[i] != 0; ++i) out.push_back(static_cast<char>(at[i]));
  return out;
}

// A content reply for mail 77 announcing `announced` items and carrying
// `records` whole attachment records (item id 100 + i).
MessageBuilder content(int announced, int records) {
  // Each text is followed directly by the next field: 14 + 11 = 25, 25 + 61 = 86, 86 + 201 = 287.
  // Moving one field means moving all that come after it.
  MessageBuilder m(mail::kReplyId, mail::kContentReply);
  m.u32(10, 77).text(14, "Alba", 11).text(25, "Hello", 61).text(86, "Body", 201).u32(287, 1700000000);
  // Byte 291 is the announced item count and byte 292 the all-claimed flag. The flag is sent as 5
  // so that the tests see it brought down to 1.
  m.u8(291, static_cast<std::uint8_t>(announced)).u8(292, 5);
  // Records are 41 bytes apart from offset 295, and only the two id bytes of each are written.
  for (int i = 0; i < records; ++i) m.u16(295 + 41 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(100 + i));
  // The length is set by hand because the last write touches just the first two bytes of its
  // record. Three records need 295 + 41 * 3 = 418 bytes to count as whole.
  m.length(295 + 41 * static_cast<std::size_t>(records));
  return m;
}

// Entries are 84 bytes after a 10-byte head. With 345 bytes, 335 / 84 leaves three whole entries,
// however many are announced. Lengths 9 and 0 lie below the head: an unsigned length - 10 would
// wrap to a huge number there and let all five announced entries through.
TEST(MailListReader, TakesTheSmallerOfTheAnnouncedAndTheWholeEntries) {
  struct Case {
    std::size_t announced;
    std::size_t length;
    std::size_t expected;
  } const cases[] = {
      {10, 10 + 3 * 84, 3}, {10, 10 + 3 * 84 + 83, 3}, {2, 10 + 3 * 84, 2}, {0, 10 + 3 * 84, 0},
      {255, 10 + 84, 1},    {5, 10, 0},                {5, 9, 0},          {5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(mail::whole_list_entries(c.announced, c.length), c.expected);
  }
}

TEST(MailListReader, ReadsEachFieldBoundsTheTextsAndNormalisesTheFlags) {
  // Within an entry the id is at 0, the sender at 4, the subject at 15, the time at 76 and four
  // flag bytes at 80 to 83. The second entry therefore starts at 10 + 84 = 94.
  MessageBuilder m(mail::kReplyId, mail::kListReply);
  m.u8(7, 2);
  m.u32(10, 501).text(14, "Alba", 11).text(25, "Greetings", 61).u32(86, 1700000000);
  // The first three flags become 0 or 1, so 7 and 200 both read as 1. The fourth byte is passed on
  // unchanged.
  m.u8(90, 7).u8(91, 0).u8(92, 200).u8(93, 0x5A);
  // The second entry's texts fill their fields without a terminating zero.
  m.u32(94, 502).text(98, std::string(11, 'S'), 11).text(109, std::string(61, 'T'), 61);
  // The second entry's texts end at 170, while the entry runs to 178. Without this length its time
  // and flag bytes would not be covered and it would not count as whole.
  m.length(10 + 2 * 84);
  const auto list = mail::read_list(reader(m));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mail_id, 501u);
  EXPECT_EQ(list[0].sender, "Alba");
  EXPECT_EQ(list[0].subject, "Greetings");
  EXPECT_EQ(list[0].sent_time, 1700000000u);
  EXPECT_EQ(list[0].read, 1);
  EXPECT_EQ(list[0].has_items, 0);
  EXPECT_EQ(list[0].items_claimed, 1);
  EXPECT_EQ(list[0].reserved, 0x5A) << "kept as received";
  // The last byte of a text field is never taken as text: 11 bytes give at most 10 characters, and
  // 61 give at most 60.
  EXPECT_EQ(list[1].sender, std::string(10, 'S'));
  EXPECT_EQ(list[1].subject, std::string(60, 'T'));
}

// Each shortest length ends right after the last fixed field. A mail id at byte 10 takes four
// bytes, hence 14; a content reply without attachments ends where the first record would start, at
// 295.
TEST(MailReplyReaders, RefuseRepliesShorterThanTheirFields) {
  struct Case {
    const char* name;
    std::uint16_t type;
    std::size_t shortest;
  } const cases[] = {
      {"send result", mail::kSendReply, 7},
      {"content", mail::kContentReply, 295},
      {"delete result", mail::kDeleteReply, 14},
      {"claim result", mail::kClaimReply, 14},
  };
  // Reduces the four readers' different results to a plain yes or no, so one loop can test them
  // all. The default branch stands for the claim result.
  const auto reads = [](std::uint16_t type, const MessageReader& r) {
    switch (type) {
      case mail::kSendReply: return mail::read_send_result(r).has_value();
      case mail::kContentReply: return mail::read_content(r).has_value();
      case mail::kDeleteReply: return mail::read_delete_result(r).has_value();
      default: return mail::read_claim_result(r).has_value();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBuilder m(mail::kReplyId, c.type);
    // The same message is tried one byte short and then at its full length, so the length alone
    // decides between refusal and acceptance.
    m.length(c.shortest - 1);
    EXPECT_FALSE(reads(c.type, reader(m)));
    m.length(c.shortest);
    EXPECT_TRUE(reads(c.type, reader(m)));
  }
}

TEST(MailReplyReaders, ReadTheResultFields) {
  MessageBuilder claim(mail::kReplyId, mail::kClaimReply);
  claim.u8(6, 2).u8(7, 19).u32(10, 0xABCDEF01).length(14);
  const auto c = mail::read_claim_result(reader(claim));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->code, 2);
  EXPECT_EQ(c->slot, 19);
  EXPECT_EQ(c->mail_id, 0xABCDEF01u);

  MessageBuilder del(mail::kReplyId, mail::kDeleteReply);
  // The delete reply's code is reported only as a refusal: 3 comes out as refused being true.
  del.u8(6, 3).u32(10, 500).length(14);
  const auto d = mail::read_delete_result(reader(del));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->refused);
  EXPECT_EQ(d->mail_id, 500u);
}

// The item count is the smaller of the announced number and the whole records present, but it is
// not capped at twenty. For 25 sent items it stays 25 while only twenty are stored, so code that
// walks the items by this count needs its own bound.
TEST(MailContentReader, TakesTheFieldsAndAtMostTwentyWholeRecords) {
  struct Case {
    int announced;
    int records;
    int count;
    int filled;
  } const cases[] = {
      {25, 25, 25, 20},  // the count as received, twenty records
      {3, 3, 3, 3},
      {5, 3, 3, 3},  // only whole records: the count follows them
      {0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced * 100 + c.records);
    MessageBuilder m = content(c.announced, c.records);
    // 295 + 123 + 40 = 458 bytes, one short of a fourth whole record, so five announced items
    // become three.
    if (c.records == 3 && c.announced == 5) m.length(295 + 41 * 3 + 40);  // a cut fourth record
    const auto mail_read = mail::read_content(reader(m));
    ASSERT_TRUE(mail_read);
    EXPECT_EQ(mail_read->mail_id, 77u);
    EXPECT_EQ(mail_read->sender, "Alba");
    EXPECT_EQ(mail_read->subject, "Hello");
    EXPECT_EQ(mail_read->body, "Body");
    EXPECT_EQ(mail_read->sent_time, 1700000000u);
    EXPECT_EQ(mail_read->all_claimed, 1);
    EXPECT_EQ(mail_read->item_count, c.count);
    for (int i = 0; i < 20; ++i) {
      // Slots after the last stored record keep id 0, which is also how an empty slot looks.
      EXPECT_EQ(mail_read->items[static_cast<std::size_t>(i)].id, i < c.filled ? 100 + i : 0) << i;
    }
  }
}

TEST(MailContentReader, DropsAReplyWithAStatus) {
  MessageBuilder m = content(1, 1);
  // The message is otherwise well formed, so the nonzero byte 6 is the sole ground for dropping
  // it.
  m.u8(6, 1);
  EXPECT_FALSE(mail::read_content(reader(m)));
}

TEST(MailAttachmentRecord, WritesAndReadsEveryField) {
  mail::MailAttachment a;
  a.id = 0x1234;
  a.amount = -7;
  a.attribute_words = {1, -2, 3, -4, 5, -6, 7};
  a.durability = -300;
  a.colour = 9;
  a.attribute_bytes = {1, 2, 3, 4, 5, 6};
  a.gem_id = {700, 701, 702};
  a.gem_level = {1, 2, 3};
  a.epic = 1;
  a.claimed = 1;
  std::vector<std::uint8_t> bytes(41);
  a.write(bytes.data());
  // Numbers go out low byte first, so 0x1234 starts with 0x34. Fixed bytes are checked besides the
  // round trip, which would also pass if writing and reading shared the same wrong offset.
  EXPECT_EQ(bytes[0], 0x34);
  EXPECT_EQ(bytes[22], 9);
  EXPECT_EQ(bytes[38], 1);
  EXPECT_EQ(bytes[40], 1);
  const mail::MailAttachment back = mail::MailAttachment::read(MessageReader(bytes.data(), bytes.size()), 0);
  EXPECT_EQ(back.id, a.id);
  EXPECT_EQ(back.amount, a.amount);
  EXPECT_EQ(back.attribute_words, a.attribute_words);
  EXPECT_EQ(back.durability, a.durability);
  EXPECT_EQ(back.attribute_bytes, a.attribute_bytes);
  EXPECT_EQ(back.gem_id, a.gem_id);
  EXPECT_EQ(back.gem_level, a.gem_level);
  EXPECT_EQ(back.epic, 1);
  EXPECT_EQ(back.claimed, 1);
}

// The limits count bytes, not characters. Nine letters and a two-byte character make 11 bytes;
// cutting at 10 would halve the character, so nine bytes are kept and short_by is 1.
TEST(MailRequests, TheSendRequestCutsItsTextsAtTenSixtyAndTwoHundred) {
  struct Case {
    const char* name;
    std::string recipient, subject, body;
    std::size_t short_by;  // bytes left out before each limit
  };
  const std::string e_acute = "\xC3\xA9";
  const Case cases[] = {
      {"ascii", std::string(15, 'r'), std::string(70, 's'), std::string(250, 'b'), 0},
      // A two-byte character across each limit is left out whole.
      {"utf-8", std::string(9, 'r') + e_acute, std::string(59, 's') + e_acute, std::string(199, 'b') + e_acute, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = mail::send_request(c.recipient, c.subject, c.body, {});
    // The request has one fixed size, even without attachments: 283 + 41 * 20 = 1103.
    ASSERT_EQ(m.size(), 1103u);
    EXPECT_EQ(field(m.data() + 6, 11), c.recipient.substr(0, 10 - c.short_by));
    EXPECT_EQ(field(m.data() + 17, 61), c.subject.substr(0, 60 - c.short_by));
    EXPECT_EQ(field(m.data() + 78, 201), c.body.substr(0, 200 - c.short_by));
    // These are the last bytes of the three text fields (6 + 11 - 1 = 16, and so on), which stay
    // zero even when the text is cut to its limit.
    EXPECT_EQ(m[16], 0);
    EXPECT_EQ(m[77], 0);
    EXPECT_EQ(m[278], 0);
  }
}

// With 22 items given, the count byte at 279 says 20 and the last two are left out. Ids run from
// 1, so the record at 283 + 41 * 19 holds id 20.
TEST(MailRequests, TheSendRequestCarriesAtMostTwentyAttachments) {
  std::vector<mail::MailAttachment> items(22);
  for (std::size_t i = 0; i < items.size(); ++i) items[i].id = static_cast<std::uint16_t>(i + 1);
  const auto m = mail::send_request("Alba", "", "", items);
  EXPECT_EQ(m[0], 0x01);
  EXPECT_EQ(m[3], 0x1C);
  EXPECT_EQ(m[4], 3);
  EXPECT_EQ(m[279], 20);
  EXPECT_EQ(m[283 + 41 * 19], 20) << "the twentieth record";
  EXPECT_EQ(283 + 41 * 20, 1103);
}

TEST(MailRequests, OpenDeleteClaimAndListLayouts) {
  const auto list = mail::list_request();
  EXPECT_EQ(std::vector<std::uint8_t>(list.begin(), list.end()), (std::vector<std::uint8_t>{1, 0, 0, 0x1C, 1, 0}));
  const auto open = mail::mail_id_request(mail::kOpenRequest, 0x01020304);
  EXPECT_EQ(std::vector<std::uint8_t>(open.begin(), open.end()),
            (std::vector<std::uint8_t>{1, 0, 0, 0x1C, 5, 0, 4, 3, 2, 1}));
  // The slot follows the mail id at byte 10 and three zero bytes close the request. Slot 255 is
  // the value that the Claim All button sends.
  const auto claim = mail::claim_request(9, 255);
  EXPECT_EQ(std::vector<std::uint8_t>(claim.begin(), claim.end()),
            (std::vector<std::uint8_t>{1, 0, 0, 0x1C, 9, 0, 9, 0, 0, 0, 255, 0, 0, 0}));
}

// The third argument limits a piece's bytes and the fourth the number of pieces; text beyond both
// is dropped, as 40 of the 100 bytes are in the capped case. At the edge, 29 letters plus a
// two-byte character would make 31, so the character opens the next piece.
TEST(MailTextCuts, PiecesNeverSplitACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t piece;
    std::size_t most;
    std::vector<std::string> expected;
  };
  const std::string e = "\xC3\xA9";
  const Case cases[] = {
      {"200 bytes in 30s", std::string(200, 'a'), 30, 16,
       {std::string(30, 'a'), std::string(30, 'a'), std::string(30, 'a'), std::string(30, 'a'), std::string(30, 'a'),
        std::string(30, 'a'), std::string(20, 'a')}},
      {"capped", std::string(100, 'a'), 30, 2, {std::string(30, 'a'), std::string(30, 'a')}},
      {"character at the edge", std::string(29, 'a') + e + "b", 30, 16, {std::string(29, 'a'), e + "b"}},
      {"empty", "", 30, 16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    for (const auto piece : mail::cut_pieces(c.text, c.piece, c.most)) got.emplace_back(piece);
    EXPECT_EQ(got, c.expected);
  }
}

// Twelve names are written, with a leading blank line and another after every third name. Blank
// lines use up none of the ten places, so the list still ends at Name10.
TEST(MailRecipientHistoryText, ReadsTenNamesPastBlankLines) {
  std::string text = "\n";
  for (int i = 1; i <= 12; ++i) text += "Name" + std::to_string(i) + (i % 3 == 0 ? "\r\n\n" : "\n");
  const auto names = mail::read_recipient_history(text);
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "Name1");
  EXPECT_EQ(names[2], "Name3") << "a carriage return is no part of the name";
  EXPECT_EQ(names.back(), "Name10");
  // A last name without a line end is still read, although the writer ends every name with one.
  EXPECT_EQ(mail::read_recipient_history("Ann\nBob"), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(mail::write_recipient_history({"Ann", "Bob"}), "Ann\nBob\n");
  EXPECT_TRUE(mail::read_recipient_history("").empty());
  EXPECT_EQ(mail::read_recipient_history(std::string(12, '\x91') + "\nAnn\n"), (std::vector<std::string>{"Ann"}))
      << "a long line with no whole character to keep is no name";
}

}  // namespace
