// The mail service's replies, written at the offsets the client reads.
#include "tools/dev_world/mail_service.h"

#include <algorithm>
#include <cctype>

#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
using qm::common::MessageReader;
using qm::test::MessageBuilder;

constexpr std::uint32_t kDemoMailTime = 1700000000;

// Send results the client knows.
constexpr std::uint8_t kSentOk = 0;
constexpr std::uint8_t kInboxFull = 2;
constexpr std::uint8_t kNoSuchPlayer = 3;
constexpr std::uint8_t kClaimOk = 0;
constexpr std::uint8_t kAlreadyClaimed = 3;
constexpr std::uint8_t kClaimFailed = 1;

mail::MailAttachment demo_item(std::int16_t id, std::int32_t count, std::int16_t durability) {
  mail::MailAttachment item;
  item.id = static_cast<std::uint16_t>(id);
  item.amount = count;
  item.durability = durability;
  return item;
}

StoredMail* find_mail(MailStore& store, std::uint32_t id) {
  const auto it = std::find_if(store.inbox.begin(), store.inbox.end(), [id](const StoredMail& m) { return m.id == id; });
  return it != store.inbox.end() ? &*it : nullptr;
}

bool all_claimed(const StoredMail& m) {
  return std::all_of(m.items.begin(), m.items.end(), [](const mail::MailAttachment& a) { return a.claimed != 0; });
}

Bytes list_reply(const MailStore& store) {
  const std::size_t count = std::min(store.inbox.size(), kMailboxRoom);
  MessageBuilder m(mail::kReplyId, mail::kListReply);
  m.u8(7, static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const StoredMail& mail = store.inbox[i];
    const std::size_t at = 10 + mail::kSummaryBytes * i;
    m.u32(at, mail.id).text(at + 4, mail.sender, 11).text(at + 15, mail.subject, 61).u32(at + 76, mail.sent_time);
    m.u8(at + 80, mail.read ? 1 : 0).u8(at + 81, mail.items.empty() ? 0 : 1).u8(at + 82, all_claimed(mail) ? 1 : 0);
  }
  m.length(10 + mail::kSummaryBytes * count);
  return m.bytes();
}

Bytes content_reply(const StoredMail& mail) {
  MessageBuilder m(mail::kReplyId, mail::kContentReply);
  m.u32(10, mail.id).text(14, mail.sender, 11).text(25, mail.subject, 61).text(86, mail.body, 201);
  m.u32(287, mail.sent_time).u8(291, static_cast<std::uint8_t>(mail.items.size())).u8(292, all_claimed(mail) ? 1 : 0);
  Bytes bytes = m.length(295 + mail::kAttachmentBytes * mail.items.size()).bytes();
  for (std::size_t i = 0; i < mail.items.size(); ++i) mail.items[i].write(bytes.data() + 295 + mail::kAttachmentBytes * i);
  return bytes;
}

Bytes result_reply(std::uint16_t type, std::uint8_t code, std::uint32_t mail_id, std::uint8_t slot = 0) {
  return MessageBuilder(mail::kReplyId, type).u8(6, code).u8(7, slot).u32(10, mail_id).length(14).bytes();
}

Bytes send_result(std::uint8_t code) {
  return MessageBuilder(mail::kReplyId, mail::kSendReply).u8(6, code).length(7).bytes();
}

MailAnswer answer_send(MailStore& store, const AccountBook& accounts, const std::string& own_name,
                       const MessageReader& request, std::uint32_t now_seconds) {
  StoredMail mail;
  mail.sender = own_name;
  const std::string recipient = request.text(6, 11);
  mail.subject = request.text(17, 61);
  mail.body = request.text(78, 201);
  mail.sent_time = now_seconds;
  const std::size_t count = std::min<std::size_t>(request.u8(279), mail::kMostAttachments);
  for (std::size_t i = 0; i < count; ++i) {
    mail::MailAttachment item = mail::MailAttachment::read(request, 283 + mail::kAttachmentBytes * i);
    item.claimed = 0;
    mail.items.push_back(item);
  }
  const DemoCharacter* character = accounts.character_of(lowered(recipient));
  if (character == nullptr || lowered(character->name) != lowered(recipient)) {
    return {{send_result(kNoSuchPlayer)}, "send to " + recipient + ": no such player"};
  }
  const std::string what = std::to_string(count) + " items";
  if (lowered(character->name) == lowered(own_name)) {
    if (store.inbox.size() >= kMailboxRoom) return {{send_result(kInboxFull)}, "send to self: inbox full"};
    mail.id = store.next_id++;
    store.inbox.push_back(mail);
    return {{send_result(kSentOk)}, "send to self " + what + ", " + std::to_string(store.inbox.size()) + " in the inbox"};
  }
  mail.id = store.next_id++;
  store.sent.push_back(mail);
  return {{send_result(kSentOk)}, "send to " + character->name + " " + what};
}

MailAnswer answer_claim(MailStore& store, std::uint32_t id, std::uint8_t slot) {
  StoredMail* mail = find_mail(store, id);
  if (mail == nullptr || (slot != mail::kClaimAll && slot >= mail->items.size())) {
    return {{result_reply(mail::kClaimReply, kClaimFailed, id, slot)}, "claim " + std::to_string(id) + " failed"};
  }
  if (slot == mail::kClaimAll) {
    for (mail::MailAttachment& a : mail->items) a.claimed = 1;
    return {{result_reply(mail::kClaimReply, kClaimOk, id, slot)}, "claim all of " + std::to_string(id)};
  }
  mail::MailAttachment& item = mail->items[slot];
  if (item.claimed != 0) {
    return {{result_reply(mail::kClaimReply, kAlreadyClaimed, id, slot)}, "claim " + std::to_string(id) + " again"};
  }
  item.claimed = 1;
  return {{result_reply(mail::kClaimReply, kClaimOk, id, slot)},
          "claim " + std::to_string(id) + " item " + std::to_string(slot)};
}

}  // namespace

MailStore demo_mailbox() {
  MailStore store;
  const auto add = [&](std::string subject, std::string body, bool read, std::vector<mail::MailAttachment> items) {
    StoredMail m;
    m.id = store.next_id++;
    m.sender = std::string(kDemoMailSender);
    m.subject = std::move(subject);
    m.body = std::move(body);
    m.sent_time = kDemoMailTime + 3600 * m.id;
    m.read = read;
    m.items = std::move(items);
    store.inbox.push_back(std::move(m));
  };
  add("Welcome!", "Hello! The mail officer keeps your letters. Send one to yourself to try it.", false, {});
  // A whole cape, as worn: its durability is the definition's maximum.
  add("A cape for you", "Found this by the road. Click it below to claim it.", false,
      {demo_item(kDemoCape, 1, 400)});
  add("Old news", "Nothing new here.", true, {});
  return store;
}

bool is_mail_message(const Bytes& message) {
  return message.size() >= net::kMessageHeaderSize && net::get_u32(message.data()) == mail::kRequestId;
}

MailAnswer answer_mail_message(MailStore& store, const AccountBook& accounts, const std::string& own_name,
                               const Bytes& message, std::uint32_t now_seconds) {
  const MessageReader request(message.data(), message.size());
  const std::uint16_t type = request.u16(4);
  const auto too_short = [&] {
    return MailAnswer{{}, "request " + std::to_string(type) + " of " + std::to_string(message.size()) + " bytes"};
  };
  switch (type) {
    case mail::kListRequest:
      return {{list_reply(store)}, "list " + std::to_string(store.inbox.size())};
    case mail::kSendRequest:
      if (message.size() < mail::kSendRequestSize) return too_short();
      return answer_send(store, accounts, own_name, request, now_seconds);
    case mail::kOpenRequest: {
      if (message.size() < mail::kMailIdRequestSize) return too_short();
      StoredMail* mail = find_mail(store, request.u32(6));
      if (mail == nullptr) return {{}, "open " + std::to_string(request.u32(6)) + ": no such mail"};
      mail->read = true;
      return {{content_reply(*mail)}, "open " + std::to_string(mail->id)};
    }
    case mail::kDeleteRequest: {
      if (message.size() < mail::kMailIdRequestSize) return too_short();
      const std::uint32_t id = request.u32(6);
      StoredMail* mail = find_mail(store, id);
      if (mail == nullptr || !all_claimed(*mail)) {
        return {{result_reply(mail::kDeleteReply, 1, id)}, "delete " + std::to_string(id) + " refused"};
      }
      store.inbox.erase(store.inbox.begin() + (mail - store.inbox.data()));
      return {{result_reply(mail::kDeleteReply, 0, id)}, "delete " + std::to_string(id)};
    }
    case mail::kClaimRequest:
      if (message.size() < mail::kClaimRequestSize) return too_short();
      return answer_claim(store, request.u32(6), request.u8(10));
    default:
      return {{}, "request of type " + std::to_string(type)};
  }
}

std::vector<Bytes> mail_arrival(const MailStore& store) {
  std::vector<Bytes> out;
  out.push_back(MessageBuilder(net::kMsgNotify, kNewMailNotice).text(6, std::string(kDemoMailSender), 11).length(17).bytes());
  out.push_back(list_reply(store));
  return out;
}

}  // namespace qm::dev_world
