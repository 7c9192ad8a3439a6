// The development server's mailbox: a few demo mails per connection, a
// new-mail notice and the list after map enter, and answers to the client's
// list, send, open, delete and claim requests. A sent item leaves the bag and
// a claimed one lands in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/windows/commerce/mail_records.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kDemoMailSender = "Bram";
inline constexpr std::uint16_t kNewMailNotice = 3024;
// The inbox's room, as the client's list can hold it.
inline constexpr std::size_t kMailboxRoom = 50;
// The mail sent to other demo characters that is kept; older mail goes.
inline constexpr std::size_t kSentMailKept = 50;

struct StoredMail {
  std::uint32_t id = 0;
  std::string sender;
  std::string subject;
  std::string body;
  std::uint32_t sent_time = 0;
  bool read = false;
  std::vector<mail::MailAttachment> items;
};

struct MailStore {
  std::vector<StoredMail> inbox;
  std::uint32_t next_id = 1;
  // Mail the player sent to other demo characters, newest last.
  std::vector<StoredMail> sent;
};

// Three mails: a greeting, one with a demo cape attached, one already read.
MailStore demo_mailbox();

// The mail request message 0x1C000001.
bool is_mail_message(const Bytes& message);

struct MailAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
// Answers one mail request of `own_name`. A send to an unknown name gets
// result 3; to the player's own name it lands in this inbox; to another demo
// character it is kept as sent. The attached items are taken out of `bag`
// (a send naming an item the bag lacks fails whole); a claimed item is put
// into it, or stays in the mail when the bag is full. A request too short for
// its fields or of an unknown type is noted and answered with nothing.
MailAnswer answer_mail_message(MailStore& store, DemoBag& bag, const AccountBook& accounts,
                               const std::string& own_name, const Bytes& message, std::uint32_t now_seconds);

// What the server says after map enter: the new-mail notice and the list.
std::vector<Bytes> mail_arrival(const MailStore& store);

// The mail put into the inbox under a new id, with the new-mail notice (its
// sender's name) and the list that tell the client; nothing when the inbox
// is full.
std::vector<Bytes> deliver_mail(MailStore& store, StoredMail mail);

// The attachment record of a bag item, `count` of it.
mail::MailAttachment attachment_of(const BagEntry& item, std::uint64_t count);

}  // namespace qm::dev_world
