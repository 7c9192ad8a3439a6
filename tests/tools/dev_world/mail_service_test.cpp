// The development world's mailbox through the game service, read with the
// client's own readers: the mail after map enter, the list, opening, sending
// to oneself, to another demo character and to an unknown name, claiming and
// deleting.
#include "tools/dev_world/mail_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

qm::common::MessageReader reader(const Bytes& m) { return qm::common::MessageReader(m.data(), m.size()); }

class DevMail : public ::testing::Test {
 protected:
  template <std::size_t N>
  dw::Reply send(const std::array<std::uint8_t, N>& m) {
    return world.service.handle(conn, Bytes(m.begin(), m.end()), 1000);
  }
  // The one reply of a request, which must be of `type`.
  Bytes answer(const dw::Reply& reply, std::uint16_t type) {
    EXPECT_EQ(reply.messages.size(), 1u);
    if (reply.messages.empty()) return {};
    EXPECT_EQ(net::get_u32(reply.messages[0].data()), mail::kReplyId);
    EXPECT_EQ(net::get_u16(reply.messages[0].data() + 4), type);
    return reply.messages[0];
  }
  std::vector<mail::MailSummary> list() { return mail::read_list(reader(answer(send(mail::list_request()), 2))); }
  mail::MailContent open(std::uint32_t id) {
    const auto content = mail::read_content(reader(answer(send(mail::mail_id_request(mail::kOpenRequest, id)), 6)));
    EXPECT_TRUE(content.has_value());
    return content.value_or(mail::MailContent{});
  }
  // A send's result comes first; the bag's notices may follow it.
  std::uint8_t send_to(const std::string& name, std::vector<mail::MailAttachment> items = {}) {
    last_reply = send(mail::send_request(name, "Hi", "A letter", items));
    EXPECT_FALSE(last_reply.messages.empty());
    if (last_reply.messages.empty()) return 255;
    EXPECT_EQ(net::get_u16(last_reply.messages[0].data() + 4), mail::kSendReply);
    const auto code = mail::read_send_result(reader(last_reply.messages[0]));
    EXPECT_TRUE(code.has_value());
    return code.value_or(255);
  }
  // A claim's result, then the item's arrival when it was claimed.
  std::uint8_t claim(std::uint32_t id, std::uint8_t slot) {
    last_reply = send(mail::claim_request(id, slot));
    EXPECT_FALSE(last_reply.messages.empty());
    if (last_reply.messages.empty()) return 255;
    const auto result = mail::read_claim_result(reader(last_reply.messages[0]));
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(result ? result->mail_id : 0, id);
    return result ? result->code : 255;
  }
  static mail::MailAttachment item(std::int16_t id, std::int32_t amount, std::int16_t durability = 0) {
    mail::MailAttachment a;
    a.id = static_cast<std::uint16_t>(id);
    a.amount = amount;
    a.durability = durability;
    return a;
  }
  void fill_bag() {
    for (dw::BagEntry& e : conn.bag) {
      if (e.id == 0) e = {dw::kDemoSword, 1, 1200, 8};
    }
  }
  const std::string& last_record() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
  dw::Reply last_reply;
};

TEST_F(DevMail, MapEnterEndsWithTheNewMailNoticeAndTheListBeforeTheDestinations) {
  const std::vector<Bytes> arrival = dw::mail_arrival(conn.mailbox);
  ASSERT_EQ(arrival.size(), 2u);
  EXPECT_EQ(net::get_u32(arrival[0].data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(arrival[0].data() + 4), 3024);
  EXPECT_EQ(mail::read_new_mail_sender(reader(arrival[0])), "Bram");
  const auto entries = mail::read_list(reader(arrival[1]));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].read, 0);
  EXPECT_EQ(entries[1].has_items, 1);
  EXPECT_EQ(entries[1].items_claimed, 0);
  EXPECT_EQ(entries[2].read, 1);
}

TEST_F(DevMail, OpeningAMailMarksItReadAndCarriesItsItem) {
  const mail::MailContent cape = open(2);
  EXPECT_EQ(cape.sender, "Bram");
  EXPECT_EQ(cape.subject, "A cape for you");
  ASSERT_EQ(cape.item_count, 1);
  EXPECT_EQ(cape.items[0].id, dw::kDemoCape);
  EXPECT_EQ(cape.items[0].durability, 400);
  EXPECT_EQ(cape.all_claimed, 0);
  EXPECT_EQ(list()[1].read, 1);
  EXPECT_EQ(last_record(), "mail list 3");
}

TEST_F(DevMail, SendsAreAnsweredByTheRecipientsName) {
  struct Case {
    const char* name;
    std::uint8_t code;
    std::size_t inbox;
    std::size_t sent;
  } const cases[] = {
      {"Nobody", 3, 3, 0},
      {"Bram", 0, 3, 1},
      {"alba", 0, 4, 1},  // names are matched ignoring case: a mail to oneself lands here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(send_to(c.name), c.code);
    EXPECT_EQ(conn.mailbox.inbox.size(), c.inbox);
    EXPECT_EQ(conn.mailbox.sent.size(), c.sent);
  }
  const auto entries = list();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[3].sender, "Alba");
  EXPECT_EQ(entries[3].subject, "Hi");
  EXPECT_EQ(open(entries[3].mail_id).body, "A letter");
}

TEST_F(DevMail, AnAttachedItemTravelsWithTheMailAndCanBeClaimed) {
  EXPECT_EQ(send_to("Alba", {item(dw::kDemoPotion, 5)}), 0);
  EXPECT_EQ(conn.bag[3].count, 25u) << "the five left the bag";
  const std::uint32_t id = conn.mailbox.inbox.back().id;
  const mail::MailContent content = open(id);
  ASSERT_EQ(content.item_count, 1);
  EXPECT_EQ(content.items[0].id, dw::kDemoPotion);
  EXPECT_EQ(content.items[0].amount, 5);
  EXPECT_EQ(content.items[0].claimed, 0);

  EXPECT_EQ(claim(id, 0), 0);
  EXPECT_EQ(conn.bag[3].count, 30u) << "and joined their stack again";
  EXPECT_EQ(last_record(), "mail claim " + std::to_string(id) + " item 0 to slot 3");
  EXPECT_EQ(claim(id, 0), 3) << "already claimed";
  EXPECT_EQ(last_reply.messages.size(), 1u);
  EXPECT_EQ(conn.bag[3].count, 30u);
  EXPECT_EQ(open(id).all_claimed, 1);
}

TEST_F(DevMail, ASentItemLeavesTheBagAsTheBagHeldIt) {
  // The request says nothing of the shield's stats: the bag's go with it.
  EXPECT_EQ(send_to("Bram", {item(dw::kDemoShield, 1)}), 0);
  ASSERT_EQ(last_reply.messages.size(), 3u);
  const Bytes& given = last_reply.messages[1];
  EXPECT_EQ(type_of(given), 2845);
  EXPECT_EQ(i16_at(given, 6), 1);
  EXPECT_EQ(field(given, 12, 42), "Bram");
  EXPECT_EQ(type_of(last_reply.messages[2]), 2848);
  EXPECT_EQ(i16_at(last_reply.messages[2], 6), 1);
  EXPECT_EQ(conn.bag[1].id, 0);
  ASSERT_EQ(conn.mailbox.sent.size(), 1u);
  const mail::MailAttachment& sent = conn.mailbox.sent[0].items.at(0);
  EXPECT_EQ(sent.durability, 600);
  EXPECT_EQ(sent.attribute_bytes[1], 8);
  EXPECT_EQ(sent.attribute_bytes[2], 24);
  EXPECT_EQ(sent.attribute_bytes[4], 9);
  EXPECT_EQ(last_record(), "mail send to Bram 1 items (slot 1 x1)");
}

TEST_F(DevMail, ASendNamingAnItemTheBagLacksFailsWhole) {
  const struct {
    const char* name;
    mail::MailAttachment missing;
  } cases[] = {
      {"not carried", item(dw::kDemoRing, 1)},
      {"worn", item(dw::kDemoSword, 1, 900)},
      {"more than the stack", item(dw::kDemoPotion, 31)},
      {"none of it", item(dw::kDemoPotion, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(send_to("Bram", {item(dw::kDemoShield, 1), c.missing}), 4);
    EXPECT_EQ(last_reply.messages.size(), 1u);
    EXPECT_EQ(conn.bag[1].id, dw::kDemoShield) << "the shield stays too";
    EXPECT_EQ(conn.bag[3].count, 30u);
    EXPECT_TRUE(conn.mailbox.sent.empty());
    EXPECT_EQ(last_record().rfind("mail send refused: item ", 0), 0u) << last_record();
  }
}

TEST_F(DevMail, BramsCapeLandsInTheFirstFreeSlotWithItsRecord) {
  EXPECT_EQ(claim(2, 0), 0);
  ASSERT_EQ(last_reply.messages.size(), 2u);
  const Bytes& arrival = last_reply.messages[1];
  EXPECT_EQ(type_of(arrival), 3064);
  EXPECT_EQ(i16_at(arrival, 89), dw::kDemoCape);
  EXPECT_EQ(i16_at(arrival, 63), 400);
  EXPECT_EQ(conn.bag[14].id, dw::kDemoCape);
  EXPECT_EQ(conn.bag[14].position, 12);
  EXPECT_EQ(last_record(), "mail claim 2 item 0 to slot 14");
}

TEST_F(DevMail, AFullBagKeepsTheItemInTheMail) {
  fill_bag();
  for (const std::uint8_t slot : {std::uint8_t{0}, mail::kClaimAll}) {
    SCOPED_TRACE(static_cast<int>(slot));
    EXPECT_EQ(claim(2, slot), 2) << "\"Inventory full - item is still in the mail.\"";
    EXPECT_EQ(last_reply.messages.size(), 1u);
    EXPECT_EQ(conn.mailbox.inbox[1].items[0].claimed, 0);
  }
  conn.bag[20] = {};
  EXPECT_EQ(claim(2, mail::kClaimAll), 0);
  EXPECT_EQ(conn.bag[20].id, dw::kDemoCape);
  EXPECT_EQ(last_record(), "mail claim all of 2, 1 items");
}

TEST_F(DevMail, KeptMailIsCapped) {
  for (int i = 0; i < 60; ++i) EXPECT_EQ(send_to("Bram"), 0);
  EXPECT_EQ(conn.mailbox.sent.size(), dw::kSentMailKept);
  while (conn.mailbox.inbox.size() < dw::kMailboxRoom) EXPECT_EQ(send_to("Alba"), 0);
  EXPECT_EQ(send_to("Alba", {item(dw::kDemoPotion, 1)}), 2) << "the inbox is full";
  EXPECT_EQ(conn.bag[3].count, 30u) << "and nothing left the bag";
  dw::StoredMail more;
  more.sender = "Auctioneer";
  EXPECT_TRUE(dw::deliver_mail(conn.mailbox, more).empty());
  EXPECT_EQ(conn.mailbox.inbox.size(), dw::kMailboxRoom);
}

TEST_F(DevMail, DeletingIsRefusedWhileItemsAreUnclaimed) {
  const auto refused = mail::read_delete_result(reader(answer(send(mail::mail_id_request(mail::kDeleteRequest, 2)), 8)));
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->refused);
  EXPECT_EQ(list().size(), 3u);
  EXPECT_EQ(claim(2, mail::kClaimAll), 0);
  const auto deleted = mail::read_delete_result(reader(answer(send(mail::mail_id_request(mail::kDeleteRequest, 2)), 8)));
  ASSERT_TRUE(deleted);
  EXPECT_FALSE(deleted->refused);
  EXPECT_EQ(deleted->mail_id, 2u);
  const auto entries = list();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].mail_id, 3u);
}

TEST_F(DevMail, MalformedRequestsAreNotedAndAnsweredWithNothing) {
  const std::vector<Bytes> bad = {
      {0x01, 0x00, 0x00, 0x1C, 3, 0, 'B'},  // a send cut short
      {0x01, 0x00, 0x00, 0x1C, 5, 0, 2},    // an open without its mail id
      {0x01, 0x00, 0x00, 0x1C, 9, 0, 2, 0, 0, 0},
      {0x01, 0x00, 0x00, 0x1C, 77, 0},
  };
  for (const Bytes& m : bad) {
    const dw::Reply reply = world.service.handle(conn, m, 1000);
    EXPECT_TRUE(reply.messages.empty());
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(last_record().rfind("mail request", 0), 0u) << last_record();
  }
  EXPECT_EQ(conn.mailbox.inbox.size(), 3u);
}

}  // namespace
