/*
 * Translates between the mailbox's byte layouts and its structs, and between the recipient
 * history's text and a list of names. Replies are checked for length, then read at fixed offsets;
 * requests start as zero-filled arrays with a common header, and the fields are stored over them.
 * Text in both directions passes through cut_text, so a field yields or receives whole characters
 * only. Nothing is kept between calls. Reading and writing an attachment share one set of offsets,
 * which must change together with the record sizes in the header.
 */
#include "client/windows/commerce/mail_records.h"

#include <algorithm>
#include <cstring>

#include "client/world/chat/utf8_prefix.h"
#include "common/byte_order.h"

namespace mail {

namespace {

using qm::common::MessageReader;

// A request opens with a four-byte id and a two-byte type, which puts its payload at 6.
constexpr std::size_t kTypeAt = 4;
constexpr std::size_t kPayloadAt = 6;
// Each field is one byte wider than its text to hold the terminating zero: 11, 61 and 201 bytes.
constexpr std::size_t kNameField = kNameChars + 1;
constexpr std::size_t kSubjectField = kSubjectChars + 1;
constexpr std::size_t kBodyField = kBodyChars + 1;

// The list: the announced count, then the entries.
constexpr std::size_t kListCountAt = 7;
// Entry i starts at 10 + 84 * i, so the third one is at 178.
constexpr std::size_t kListEntriesAt = 10;

// One inbox entry.
constexpr std::size_t kSummarySenderAt = 4;
constexpr std::size_t kSummarySubjectAt = 15;
constexpr std::size_t kSummaryTimeAt = 76;
// This byte and the three after it close the 84-byte entry: read, has items, items claimed,
// reserved.
constexpr std::size_t kSummaryReadAt = 80;

// One attached item.
constexpr std::size_t kAmountAt = 2;
constexpr std::size_t kWordsAt = 6;
constexpr std::size_t kDurabilityAt = 20;
constexpr std::size_t kColourAt = 22;
constexpr std::size_t kBytesAt = 23;
constexpr std::size_t kGemIdsAt = 29;
constexpr std::size_t kGemLevelsAt = 35;
constexpr std::size_t kEpicAt = 38;
constexpr std::size_t kReservedAt = 39;
// The last byte of the record; 40 + 1 gives the 41 of kAttachmentBytes.
constexpr std::size_t kClaimedAt = 40;

// The mail being read.
constexpr std::size_t kContentStatusAt = 6;
constexpr std::size_t kContentIdAt = 10;
constexpr std::size_t kContentSenderAt = 14;
constexpr std::size_t kContentSubjectAt = 25;
constexpr std::size_t kContentBodyAt = 86;
constexpr std::size_t kContentTimeAt = 287;
constexpr std::size_t kContentCountAt = 291;
constexpr std::size_t kContentClaimedAt = 292;
constexpr std::size_t kContentItemsAt = 295;

// The three short results: a code at 6, the claimed slot at 7, the mail at 10.
constexpr std::size_t kResultCodeAt = 6;
constexpr std::size_t kResultSlotAt = 7;
constexpr std::size_t kResultIdAt = 10;
constexpr std::size_t kResultSize = 14;

// The send request.
constexpr std::size_t kSendRecipientAt = 6;
constexpr std::size_t kSendSubjectAt = 17;
constexpr std::size_t kSendBodyAt = 78;
// The count takes one byte; the three between it and the items are never set and go out as zeros.
constexpr std::size_t kSendCountAt = 279;
constexpr std::size_t kSendItemsAt = 283;

constexpr std::size_t kClaimSlotAt = 10;

// Reduces any nonzero byte to 1.
std::uint8_t flag(std::uint8_t value) { return value != 0 ? 1 : 0; }

// Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
void put16(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}

template <std::size_t N>
std::array<std::uint8_t, N> headed(std::uint16_t type) {
  // The zero fill matters: put_text writes no terminator, and gaps or unused attachment slots are
  // not written later.
  std::array<std::uint8_t, N> out{};
  qm::common::store_le32(out.data(), kRequestId);
  put16(out.data() + kTypeAt, type);
  return out;
}

// A fixed text field: at most width - 1 bytes, whole characters, zero-padded.
void put_text(std::uint8_t* out, std::size_t width, std::string_view text) {
  // `width` must be at least 1, or the subtraction wraps and the copy is no longer held to the
  // field.
  const std::string_view kept = cut_text(text, width - 1);
  std::memcpy(out, kept.data(), kept.size());
}

// The second cut keeps a field that arrives without a terminating zero down to width - 1 bytes.
std::string field_text(const MessageReader& message, std::size_t offset, std::size_t width) {
  return std::string(cut_text(message.text(offset, width), width - 1));
}

// Offsets count from `at`. The caller makes sure that a whole entry lies there, as read_list does
// by limiting its count.
MailSummary read_summary(const MessageReader& message, std::size_t at) {
  MailSummary entry;
  entry.mail_id = message.u32(at);
  entry.sender = field_text(message, at + kSummarySenderAt, kNameField);
  entry.subject = field_text(message, at + kSummarySubjectAt, kSubjectField);
  entry.sent_time = message.u32(at + kSummaryTimeAt);
  entry.read = flag(message.u8(at + kSummaryReadAt));
  entry.has_items = flag(message.u8(at + kSummaryReadAt + 1));
  entry.items_claimed = flag(message.u8(at + kSummaryReadAt + 2));
  entry.reserved = message.u8(at + kSummaryReadAt + 3);
  return entry;
}

}  // namespace

std::string_view cut_text(std::string_view text, std::size_t max_bytes) { return utf8_prefix(text, max_bytes); }

// The pieces are views into `text`, whose storage must outlive them. With 54-byte pieces, 120
// ASCII bytes give 54, 54 and 12; text beyond max_pieces is dropped without notice.
std::vector<std::string_view> cut_pieces(std::string_view text, std::size_t piece_bytes, std::size_t max_pieces) {
  std::vector<std::string_view> pieces;
  // A zero size would never shorten the text and would only add empty pieces up to the limit.
  if (piece_bytes == 0) return pieces;
  while (!text.empty() && pieces.size() < max_pieces) {
    std::string_view piece = cut_text(text, piece_bytes);
    // A single sequence longer than a piece (malformed text) still moves on.
    if (piece.empty()) piece = text.substr(0, std::min(piece_bytes, text.size()));
    pieces.push_back(piece);
    text.remove_prefix(piece.size());
  }
  return pieces;
}

// The mirror of write: a field moved in one must move in the other. The claimed byte is kept as
// received, so callers test it against zero instead of comparing it with 1.
MailAttachment MailAttachment::read(const MessageReader& message, std::size_t at) {
  MailAttachment item;
  item.id = message.u16(at);
  item.amount = message.i32(at + kAmountAt);
  for (std::size_t i = 0; i < item.attribute_words.size(); ++i) {
    item.attribute_words[i] = message.i16(at + kWordsAt + 2 * i);
  }
  item.durability = message.i16(at + kDurabilityAt);
  item.colour = message.u8(at + kColourAt);
  for (std::size_t i = 0; i < item.attribute_bytes.size(); ++i) item.attribute_bytes[i] = message.u8(at + kBytesAt + i);
  for (std::size_t i = 0; i < item.gem_id.size(); ++i) item.gem_id[i] = message.u16(at + kGemIdsAt + 2 * i);
  for (std::size_t i = 0; i < item.gem_level.size(); ++i) item.gem_level[i] = message.u8(at + kGemLevelsAt + i);
  item.epic = message.u8(at + kEpicAt);
  item.reserved = message.u8(at + kReservedAt);
  item.claimed = message.u8(at + kClaimedAt);
  return item;
}

void MailAttachment::write(std::uint8_t* out) const {
  std::memset(out, 0, kAttachmentBytes);
  put16(out, id);
  // The cast keeps the bit pattern, so a negative amount reads back unchanged.
  qm::common::store_le32(out + kAmountAt, static_cast<std::uint32_t>(amount));
  for (std::size_t i = 0; i < attribute_words.size(); ++i) {
    put16(out + kWordsAt + 2 * i, static_cast<std::uint16_t>(attribute_words[i]));
  }
  put16(out + kDurabilityAt, static_cast<std::uint16_t>(durability));
  out[kColourAt] = colour;
  std::copy(attribute_bytes.begin(), attribute_bytes.end(), out + kBytesAt);
  for (std::size_t i = 0; i < gem_id.size(); ++i) put16(out + kGemIdsAt + 2 * i, gem_id[i]);
  std::copy(gem_level.begin(), gem_level.end(), out + kGemLevelsAt);
  out[kEpicAt] = epic;
  out[kReservedAt] = reserved;
  out[kClaimedAt] = claimed;
}

std::size_t whole_list_entries(std::size_t announced, std::size_t length) {
  // Without this test the unsigned subtraction below would wrap and allow entries the reply does
  // not hold.
  if (length < kListEntriesAt) return 0;
  // A 200-byte reply has room for (200 - 10) / 84 = 2 entries, so an announced 5 becomes 2.
  return std::min(announced, (length - kListEntriesAt) / kSummaryBytes);
}

std::vector<MailSummary> read_list(const MessageReader& message) {
  const std::size_t count = whole_list_entries(message.u8(kListCountAt), message.length());
  std::vector<MailSummary> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) entries.push_back(read_summary(message, kListEntriesAt + i * kSummaryBytes));
  return entries;
}

std::optional<std::uint8_t> read_send_result(const MessageReader& message) {
  // Only the code byte is required here, while the delete and claim results need their full 14
  // bytes.
  if (!message.has(kResultCodeAt, 1)) return std::nullopt;
  return message.u8(kResultCodeAt);
}

std::optional<MailContent> read_content(const MessageReader& message) {
  // Requiring all 295 fixed bytes also keeps the subtraction for the attachment count from
  // wrapping.
  if (!message.has(0, kContentItemsAt) || message.u8(kContentStatusAt) != 0) return std::nullopt;
  MailContent mail;
  mail.mail_id = message.u32(kContentIdAt);
  mail.sender = field_text(message, kContentSenderAt, kNameField);
  mail.subject = field_text(message, kContentSubjectAt, kSubjectField);
  mail.body = field_text(message, kContentBodyAt, kBodyField);
  mail.sent_time = message.u32(kContentTimeAt);
  mail.item_count = message.u8(kContentCountAt);
  mail.all_claimed = flag(message.u8(kContentClaimedAt));
  const std::size_t whole = (message.length() - kContentItemsAt) / kAttachmentBytes;
  const std::size_t shown = shown_items(mail);
  // With 400 bytes, (400 - 295) / 41 = 2 whole records fit, so an announced 5 is lowered to 2. An
  // announced 25 with 20 records present stays 25, and shown_items limits the loop to 20.
  if (whole < shown) mail.item_count = static_cast<std::uint8_t>(whole);
  for (std::size_t i = 0; i < shown_items(mail); ++i) {
    mail.items[i] = MailAttachment::read(message, kContentItemsAt + i * kAttachmentBytes);
  }
  return mail;
}

std::optional<DeleteResult> read_delete_result(const MessageReader& message) {
  if (!message.has(0, kResultSize)) return std::nullopt;
  // Any nonzero code counts as a refusal; the particular value is not passed on.
  return DeleteResult{message.u8(kResultCodeAt) != 0, message.u32(kResultIdAt)};
}

std::optional<ClaimResult> read_claim_result(const MessageReader& message) {
  if (!message.has(0, kResultSize)) return std::nullopt;
  return ClaimResult{message.u8(kResultCodeAt), message.u8(kResultSlotAt), message.u32(kResultIdAt)};
}

std::string read_new_mail_sender(const MessageReader& message) {
  return field_text(message, kPayloadAt, kNameField);
}

std::array<std::uint8_t, kListRequestSize> list_request() { return headed<kListRequestSize>(kListRequest); }

// Opening and deleting share this layout, and only `type` tells them apart.
std::array<std::uint8_t, kMailIdRequestSize> mail_id_request(RequestType type, std::uint32_t mail_id) {
  auto out = headed<kMailIdRequestSize>(type);
  qm::common::store_le32(out.data() + kPayloadAt, mail_id);
  return out;
}

// `slot` is a zero-based attachment index, or kClaimAll for the whole mail. The last three bytes
// stay zero.
std::array<std::uint8_t, kClaimRequestSize> claim_request(std::uint32_t mail_id, std::uint8_t slot) {
  auto out = headed<kClaimRequestSize>(kClaimRequest);
  qm::common::store_le32(out.data() + kPayloadAt, mail_id);
  out[kClaimSlotAt] = slot;
  return out;
}

// The size is the same however many items go along: 283 + 20 * 41 = 1103. Overlong texts are
// shortened without an error, so a caller that wants to warn must check them first.
std::array<std::uint8_t, kSendRequestSize> send_request(std::string_view recipient, std::string_view subject,
                                                        std::string_view body,
                                                        const std::vector<MailAttachment>& attachments) {
  auto out = headed<kSendRequestSize>(kSendRequest);
  put_text(out.data() + kSendRecipientAt, kNameField, recipient);
  put_text(out.data() + kSendSubjectAt, kSubjectField, subject);
  put_text(out.data() + kSendBodyAt, kBodyField, body);
  const std::size_t count = std::min(attachments.size(), kMostAttachments);
  out[kSendCountAt] = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) attachments[i].write(out.data() + kSendItemsAt + i * kAttachmentBytes);
  return out;
}

std::vector<std::string> read_recipient_history(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty() && names.size() < kMostRecipients) {
    // find gives npos when no newline is left; the minimum turns that into the end of the text, so
    // a last line without a newline is still read.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A name longer than the send field could never be sent as itself; a
    // line of stray continuation bytes leaves nothing to keep.
    const std::string_view name = cut_text(line, kNameChars);
    if (!name.empty()) names.emplace_back(name);
    // Steps over the newline, but not past the end: for "Ann\r\nBob" the first step removes 5
    // bytes and the second 3, not 4.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return names;
}

// Names are written as they are, so one containing a line break would come back as two;
// remember_recipient keeps those out.
std::string write_recipient_history(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

}  // namespace mail
