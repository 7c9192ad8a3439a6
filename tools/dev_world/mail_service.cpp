// The mail service's replies, written at the offsets the client reads.
#include "tools/dev_world/mail_service.h"

#include <algorithm>
#include <cctype>

#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/bag_transfer.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
using qm::common::MessageReader;
using qm::test::MessageBuilder;

constexpr std::uint32_t kDemoMailTime = 1700000000;

// Send results the client knows.
constexpr std::uint8_t kSentOk = 0;
// Used only for mail to oneself; mail to another character is not held back by a full inbox.
constexpr std::uint8_t kInboxFull = 2;
constexpr std::uint8_t kNoSuchPlayer = 3;
// Shown as "Unknown error.": the client has no text for an item gone missing.
constexpr std::uint8_t kItemNotCarried = 4;
constexpr std::uint8_t kClaimOk = 0;
constexpr std::uint8_t kBagFull = 2;
constexpr std::uint8_t kAlreadyClaimed = 3;
// Covers an unknown mail id as well as a slot past the mail's last item.
constexpr std::uint8_t kClaimFailed = 1;

// The attachment's stats in the attribute words 5 and 7 and the bytes 2..6.
constexpr std::size_t kSlayingFamilyWord = 4;
constexpr std::size_t kSlayingBonusWord = 6;

mail::MailAttachment demo_item(std::int16_t id, std::int32_t count, std::int16_t durability) {
  mail::MailAttachment item;
  item.id = static_cast<std::uint16_t>(id);
  item.amount = count;
  item.durability = durability;
  return item;
}

// The pointer goes into the inbox vector, so it holds only until a mail is added or erased. Null
// when no mail has the id.
StoredMail* find_mail(MailStore& store, std::uint32_t id) {
  const auto it = std::find_if(store.inbox.begin(), store.inbox.end(), [id](const StoredMail& m) { return m.id == id; });
  return it != store.inbox.end() ? &*it : nullptr;
}

// True for a mail without items as well, which is why a plain letter can be deleted at once.
bool all_claimed(const StoredMail& m) {
  return std::all_of(m.items.begin(), m.items.end(), [](const mail::MailAttachment& a) { return a.claimed != 0; });
}

// A header of 10 bytes is followed by one fixed-size summary per mail, in inbox order. At most
// kMailboxRoom (50) mails are listed, so the count fits its single byte.
Bytes list_reply(const MailStore& store) {
  const std::size_t count = std::min(store.inbox.size(), kMailboxRoom);
  MessageBuilder m(mail::kReplyId, mail::kListReply);
  m.u8(7, static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const StoredMail& mail = store.inbox[i];
    const std::size_t at = 10 + mail::kSummaryBytes * i;
    // Offsets are relative to the summary's start: the sender takes 4 to 14, the subject 15 to 75,
    // the time 76 to 79, and three flag bytes follow for read, has items and all claimed.
    m.u32(at, mail.id).text(at + 4, mail.sender, 11).text(at + 15, mail.subject, 61).u32(at + 76, mail.sent_time);
    m.u8(at + 80, mail.read ? 1 : 0).u8(at + 81, mail.items.empty() ? 0 : 1).u8(at + 82, all_claimed(mail) ? 1 : 0);
  }
  m.length(10 + mail::kSummaryBytes * count);
  return m.bytes();
}

// The texts lie end to end: sender at 14 (11 bytes), subject at 25 (61), body at 86 (201), then
// the time at 287. Attachments start at 295.
Bytes content_reply(const StoredMail& mail) {
  MessageBuilder m(mail::kReplyId, mail::kContentReply);
  m.u32(10, mail.id).text(14, mail.sender, 11).text(25, mail.subject, 61).text(86, mail.body, 201);
  m.u32(287, mail.sent_time).u8(291, static_cast<std::uint8_t>(mail.items.size())).u8(292, all_claimed(mail) ? 1 : 0);
  // The message gets its full length before the loop, because each attachment is written straight
  // into the buffer at its own offset.
  Bytes bytes = m.length(295 + mail::kAttachmentBytes * mail.items.size()).bytes();
  for (std::size_t i = 0; i < mail.items.size(); ++i) mail.items[i].write(bytes.data() + 295 + mail::kAttachmentBytes * i);
  return bytes;
}

// Shared by the claim and delete replies. A delete leaves the slot at 0, while a claim repeats the
// slot asked for, including kClaimAll.
Bytes result_reply(std::uint16_t type, std::uint8_t code, std::uint32_t mail_id, std::uint8_t slot = 0) {
  return MessageBuilder(mail::kReplyId, type).u8(6, code).u8(7, slot).u32(10, mail_id).length(14).bytes();
}

Bytes send_result(std::uint8_t code) {
  return MessageBuilder(mail::kReplyId, mail::kSendReply).u8(6, code).length(7).bytes();
}

// The inverse of attachment_of; the two must use the same byte and word positions, or an item
// would change its stats on the way through the mail.
BagEntry entry_of(const mail::MailAttachment& a) {
  BagEntry e;
  e.id = static_cast<std::int16_t>(a.id);
  // A negative amount becomes 0 instead of wrapping to a huge unsigned count, and answer_send
  // refuses a count of 0.
  e.count = a.amount > 0 ? static_cast<std::uint64_t>(a.amount) : 0;
  e.durability = static_cast<std::uint16_t>(a.durability);
  e.primary_type = a.attribute_bytes[1];
  e.primary_value = a.attribute_bytes[2];
  e.secondary_type = a.attribute_bytes[3];
  e.secondary_value = a.attribute_bytes[4];
  e.upgrade_level = a.attribute_bytes[5];
  e.slaying_family = a.attribute_words[kSlayingFamilyWord];
  e.slaying_bonus = a.attribute_words[kSlayingBonusWord];
  return e;
}

// A bag slot chosen for the mail and how much of it goes, noted while the request is still being
// checked.
struct Taken {
  int slot = -1;
  std::uint64_t amount = 0;
};

// Works in two stages: recipient, inbox room and every item are checked first, and only then are
// items handed over. A refusal on the way therefore leaves the bag and the mail store as they
// were.
MailAnswer answer_send(MailStore& store, DemoBag& bag, const AccountBook& accounts, const std::string& own_name,
                       const MessageReader& request, std::uint32_t now_seconds) {
  StoredMail mail;
  mail.sender = own_name;
  const std::string recipient = request.text(6, 11);
  mail.subject = request.text(17, 61);
  mail.body = request.text(78, 201);
  mail.sent_time = now_seconds;
  // The lower-case recipient serves as the lookup key, and the character found must also bear that
  // name, ignoring case. Writing "bRAM" thus reaches a character called Bram if the lookup finds
  // him.
  const DemoCharacter* character = accounts.character_of(lowered(recipient));
  if (character == nullptr || lowered(character->name) != lowered(recipient)) {
    return {{send_result(kNoSuchPlayer)}, "send to " + recipient + ": no such player"};
  }
  const bool to_self = lowered(character->name) == lowered(own_name);
  // Checked before the items, so a full inbox costs the player nothing.
  if (to_self && store.inbox.size() >= kMailboxRoom) return {{send_result(kInboxFull)}, "send to self: inbox full"};

  // The request names items by their fields, not by slot: each is matched to
  // a bag item before anything leaves the bag.
  const std::size_t count = std::min<std::size_t>(request.u8(279), mail::kMostAttachments);
  // `slots` holds the same slot numbers as `taken`, in the form find_carried takes, so that the
  // search knows what earlier attachments of this mail have picked.
  std::vector<Taken> taken;
  std::vector<int> slots;
  std::string what = std::to_string(count) + " items";
  for (std::size_t i = 0; i < count; ++i) {
    const mail::MailAttachment asked = mail::MailAttachment::read(request, 283 + mail::kAttachmentBytes * i);
    const BagEntry like = entry_of(asked);
    // A count of 0 skips the search and counts as not carried.
    const int slot = like.count > 0 ? find_carried(bag, like, like.count, slots) : -1;
    if (slot < 0) {
      return {{send_result(kItemNotCarried)},
              "send refused: item " + std::to_string(asked.id) + " x" + std::to_string(asked.amount) + " not carried"};
    }
    slots.push_back(slot);
    taken.push_back({slot, like.count});
    // Two items give a record such as "2 items (slot 3 x1, slot 5 x2)"; without items it stays "0
    // items" with no brackets.
    what += (i == 0 ? " (" : ", ") + std::string("slot ") + std::to_string(slot) + " x" + std::to_string(like.count);
  }
  if (!taken.empty()) what += ")";

  // The result comes first in the answer, ahead of the messages hand_over returns for the bag.
  std::vector<Bytes> messages{send_result(kSentOk)};
  for (const Taken& t : taken) {
    // What the bag held goes, not what the request says it was.
    mail.items.push_back(attachment_of(bag[static_cast<std::size_t>(t.slot)], t.amount));
    for (Bytes& m : hand_over(bag, t.slot, t.amount, character->name)) messages.push_back(std::move(m));
  }
  // Inbox and sent mail draw on the same counter, so an id is used up even when the mail goes to
  // someone else.
  mail.id = store.next_id++;
  if (to_self) {
    store.inbox.push_back(mail);
    return {std::move(messages), "send to self " + what + ", " + std::to_string(store.inbox.size()) + " in the inbox"};
  }
  // Makes room before adding: the front entry is the oldest, so at 50 kept mails the first one
  // goes.
  if (store.sent.size() >= kSentMailKept) store.sent.erase(store.sent.begin());
  store.sent.push_back(mail);
  return {std::move(messages), "send to " + character->name + " " + what};
}

// Claims one item, or every unclaimed one when `slot` is kClaimAll. An item is marked as claimed
// only after it has landed in the bag, so a full bag never loses it.
MailAnswer answer_claim(MailStore& store, DemoBag& bag, std::uint32_t id, std::uint8_t slot) {
  StoredMail* mail = find_mail(store, id);
  // kClaimAll is tested first because it is not an index. Any other slot must lie below the item
  // count, so a mail without items fails for slot 0.
  if (mail == nullptr || (slot != mail::kClaimAll && slot >= mail->items.size())) {
    return {{result_reply(mail::kClaimReply, kClaimFailed, id, slot)}, "claim " + std::to_string(id) + " failed"};
  }
  if (slot == mail::kClaimAll) {
    // All or nothing: tried on a copy, so a bag that fills half way keeps
    // every item in the mail.
    DemoBag trial = bag;
    std::vector<Bytes> arrivals;
    int landed = 0;
    for (const mail::MailAttachment& a : mail->items) {
      // Items claimed singly before are passed over. If nothing is left, the claim still succeeds
      // and records 0 items.
      if (a.claimed != 0) continue;
      Arrival arrival = take_in(trial, entry_of(a));
      if (arrival.slot < 0) {
        return {{result_reply(mail::kClaimReply, kBagFull, id, slot)},
                "claim all of " + std::to_string(id) + ": bag full"};
      }
      // Held back until every item has found room, since messages about the trial bag must not go
      // out when the claim is refused.
      for (Bytes& m : arrival.messages) arrivals.push_back(std::move(m));
      ++landed;
    }
    // From here on nothing can be refused: the trial becomes the real bag and the items are marked
    // to match.
    bag = trial;
    for (mail::MailAttachment& a : mail->items) a.claimed = 1;
    arrivals.insert(arrivals.begin(), result_reply(mail::kClaimReply, kClaimOk, id, slot));
    return {std::move(arrivals), "claim all of " + std::to_string(id) + ", " + std::to_string(landed) + " items"};
  }
  mail::MailAttachment& item = mail->items[slot];
  if (item.claimed != 0) {
    return {{result_reply(mail::kClaimReply, kAlreadyClaimed, id, slot)}, "claim " + std::to_string(id) + " again"};
  }
  // A single item needs no trial copy, as there is no earlier item to undo.
  Arrival arrival = take_in(bag, entry_of(item));
  if (arrival.slot < 0) {
    return {{result_reply(mail::kClaimReply, kBagFull, id, slot)}, "claim " + std::to_string(id) + ": bag full"};
  }
  item.claimed = 1;
  arrival.messages.insert(arrival.messages.begin(), result_reply(mail::kClaimReply, kClaimOk, id, slot));
  return {std::move(arrival.messages), "claim " + std::to_string(id) + " item " + std::to_string(slot) + " to slot " +
                                           std::to_string(arrival.slot)};
}

}  // namespace

// Takes ids 1 to 3 from the store's own counter, so the next mail delivered or sent gets 4.
MailStore demo_mailbox() {
  MailStore store;
  const auto add = [&](std::string subject, std::string body, bool read, std::vector<mail::MailAttachment> items) {
    StoredMail m;
    m.id = store.next_id++;
    m.sender = std::string(kDemoMailSender);
    m.subject = std::move(subject);
    m.body = std::move(body);
    // Each mail is an hour younger than the one before: ids 1, 2 and 3 lie 3600, 7200 and 10800
    // seconds after the base time.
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

// The size is tested first, so the id is not read from a message shorter than the header.
bool is_mail_message(const Bytes& message) {
  return message.size() >= net::kMessageHeaderSize && net::get_u32(message.data()) == mail::kRequestId;
}

// Each request that carries fields is measured against its own minimum size before they are read;
// the list request has none. The type alone selects the branch, so the message is expected to have
// passed is_mail_message.
MailAnswer answer_mail_message(MailStore& store, DemoBag& bag, const AccountBook& accounts,
                               const std::string& own_name, const Bytes& message, std::uint32_t now_seconds) {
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
      return answer_send(store, bag, accounts, own_name, request, now_seconds);
    case mail::kOpenRequest: {
      if (message.size() < mail::kMailIdRequestSize) return too_short();
      StoredMail* mail = find_mail(store, request.u32(6));
      if (mail == nullptr) return {{}, "open " + std::to_string(request.u32(6)) + ": no such mail"};
      // Marked before the reply is built; the next list then shows the mail as read.
      mail->read = true;
      return {{content_reply(*mail)}, "open " + std::to_string(mail->id)};
    }
    case mail::kDeleteRequest: {
      if (message.size() < mail::kMailIdRequestSize) return too_short();
      const std::uint32_t id = request.u32(6);
      StoredMail* mail = find_mail(store, id);
      // A mail with unclaimed items is kept, so a delete cannot destroy them. An unknown id gets
      // the same refusal, code 1.
      if (mail == nullptr || !all_claimed(*mail)) {
        return {{result_reply(mail::kDeleteReply, 1, id)}, "delete " + std::to_string(id) + " refused"};
      }
      // find_mail returned an element of this vector, so the pointer difference is its index.
      store.inbox.erase(store.inbox.begin() + (mail - store.inbox.data()));
      return {{result_reply(mail::kDeleteReply, 0, id)}, "delete " + std::to_string(id)};
    }
    case mail::kClaimRequest:
      if (message.size() < mail::kClaimRequestSize) return too_short();
      return answer_claim(store, bag, request.u32(6), request.u8(10));
    default:
      return {{}, "request of type " + std::to_string(type)};
  }
}

namespace {

// The sender's field fills bytes 6 to 16, which gives the length of 17.
Bytes new_mail_notice(const std::string& sender) {
  return MessageBuilder(net::kMsgNotify, kNewMailNotice).text(6, sender, 11).length(17).bytes();
}

}  // namespace

std::vector<Bytes> mail_arrival(const MailStore& store) {
  return {new_mail_notice(std::string(kDemoMailSender)), list_reply(store)};
}

// The id and read mark that come with `mail` are overwritten; its sent time and items are kept.
std::vector<Bytes> deliver_mail(MailStore& store, StoredMail mail) {
  if (store.inbox.size() >= kMailboxRoom) return {};
  mail.id = store.next_id++;
  mail.read = false;
  // Copied out before the move below, because the notice still needs the name.
  const std::string sender = mail.sender;
  store.inbox.push_back(std::move(mail));
  // The list with the notice: the unread count shows before the mailbox opens.
  return {new_mail_notice(sender), list_reply(store)};
}

// The count is capped at 0x7FFFFFFF, so it cannot turn into a negative amount, which entry_of
// would read as 0.
mail::MailAttachment attachment_of(const BagEntry& item, std::uint64_t count) {
  mail::MailAttachment a;
  a.id = static_cast<std::uint16_t>(item.id);
  // The mail carries the count's low 32 bits.
  a.amount = static_cast<std::int32_t>(std::min<std::uint64_t>(count, 0x7FFFFFFF));
  a.durability = static_cast<std::int16_t>(item.durability);
  a.attribute_bytes[1] = item.primary_type;
  a.attribute_bytes[2] = item.primary_value;
  a.attribute_bytes[3] = item.secondary_type;
  a.attribute_bytes[4] = item.secondary_value;
  a.attribute_bytes[5] = item.upgrade_level;
  a.attribute_words[kSlayingFamilyWord] = item.slaying_family;
  a.attribute_words[kSlayingBonusWord] = item.slaying_bonus;
  return a;
}

}  // namespace qm::dev_world
