// The mailbox's wire records and messages: the inbox entry, the attached item
// and the mail being read, read field by field from the server's replies and
// written into the requests; the recipient history's text. Pure functions, so
// any byte string can be fed to them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_reader.h"

namespace mail {

inline constexpr std::uint32_t kRequestId = 0x1C000001;
inline constexpr std::uint32_t kReplyId = 0x1C000002;

inline constexpr std::size_t kSummaryBytes = 84;
inline constexpr std::size_t kAttachmentBytes = 41;
inline constexpr std::size_t kMostAttachments = 20;
// Characters each text holds, without its terminating zero.
inline constexpr std::size_t kNameChars = 10;
inline constexpr std::size_t kSubjectChars = 60;
inline constexpr std::size_t kBodyChars = 200;
inline constexpr std::size_t kMostRecipients = 10;

enum RequestType : std::uint16_t {
  kListRequest = 1,
  kSendRequest = 3,
  kOpenRequest = 5,
  kDeleteRequest = 7,
  kClaimRequest = 9,
};
enum ReplyType : std::uint16_t {
  kListReply = 2,
  kSendReply = 4,
  kContentReply = 6,
  kDeleteReply = 8,
  kClaimReply = 10,
};

inline constexpr std::size_t kListRequestSize = 6;
inline constexpr std::size_t kSendRequestSize = 1103;
inline constexpr std::size_t kMailIdRequestSize = 10;
inline constexpr std::size_t kClaimRequestSize = 14;
inline constexpr std::uint8_t kClaimAll = 255;

struct MailSummary {
  std::uint32_t mail_id = 0;
  std::string sender;
  std::string subject;
  std::uint32_t sent_time = 0;
  std::uint8_t read = 0;
  std::uint8_t has_items = 0;
  std::uint8_t items_claimed = 0;
  std::uint8_t reserved = 0;
};

struct MailAttachment {
  std::uint16_t id = 0;
  std::int32_t amount = 0;
  std::array<std::int16_t, 7> attribute_words{};
  std::int16_t durability = 0;
  std::uint8_t colour = 0;
  std::array<std::uint8_t, 6> attribute_bytes{};
  std::array<std::uint16_t, 3> gem_id{};
  std::array<std::uint8_t, 3> gem_level{};
  std::uint8_t epic = 0;
  std::uint8_t reserved = 0;
  std::uint8_t claimed = 0;

  static MailAttachment read(const qm::common::MessageReader& message, std::size_t offset);
  // The 41 bytes at `out`.
  void write(std::uint8_t* out) const;
};

struct MailContent {
  std::uint32_t mail_id = 0;
  std::string sender;
  std::string subject;
  std::string body;
  std::uint32_t sent_time = 0;
  std::uint8_t item_count = 0;
  std::uint8_t all_claimed = 0;
  std::array<MailAttachment, kMostAttachments> items{};
};

// The number of attachments a mail shows: at most 20 of those it announces.
inline std::size_t shown_items(const MailContent& mail) {
  return mail.item_count < kMostAttachments ? mail.item_count : kMostAttachments;
}

// The longest prefix of at most `max_bytes` that ends on a whole UTF-8
// sequence, so a cut never leaves half a character to the font.
std::string_view cut_text(std::string_view text, std::size_t max_bytes);
// `text` cut into pieces of at most `piece_bytes` bytes each, none splitting
// a character, at most `max_pieces` of them.
std::vector<std::string_view> cut_pieces(std::string_view text, std::size_t piece_bytes,
                                         std::size_t max_pieces);

// Replies. Each refuses (nullopt) a reply shorter than the fields it reads.
// How many whole entries of the list a reply of `length` bytes holds, at
// most `announced`.
std::size_t whole_list_entries(std::size_t announced, std::size_t length);
std::vector<MailSummary> read_list(const qm::common::MessageReader& message);
std::optional<std::uint8_t> read_send_result(const qm::common::MessageReader& message);
// Null as well for a nonzero status byte. Only whole attachment records are
// taken: a reply that holds fewer than it announces gets the count of those
// it holds; every record past the count is empty.
std::optional<MailContent> read_content(const qm::common::MessageReader& message);
struct DeleteResult {
  bool refused = false;
  std::uint32_t mail_id = 0;
};
std::optional<DeleteResult> read_delete_result(const qm::common::MessageReader& message);
struct ClaimResult {
  std::uint8_t code = 0;
  std::uint8_t slot = 0;
  std::uint32_t mail_id = 0;
};
std::optional<ClaimResult> read_claim_result(const qm::common::MessageReader& message);
// The new-mail notice's sender, at most a name long.
std::string read_new_mail_sender(const qm::common::MessageReader& message);

// Requests.
std::array<std::uint8_t, kListRequestSize> list_request();
std::array<std::uint8_t, kMailIdRequestSize> mail_id_request(RequestType type, std::uint32_t mail_id);
std::array<std::uint8_t, kClaimRequestSize> claim_request(std::uint32_t mail_id, std::uint8_t slot);
// At most 20 attachments are written; the count byte says how many.
std::array<std::uint8_t, kSendRequestSize> send_request(std::string_view recipient, std::string_view subject,
                                                        std::string_view body,
                                                        const std::vector<MailAttachment>& attachments);

// The recipient history file: one name a line, newest first. Blank lines are
// skipped and at most 10 names read.
std::vector<std::string> read_recipient_history(std::string_view text);
std::string write_recipient_history(const std::vector<std::string>& names);

}  // namespace mail
