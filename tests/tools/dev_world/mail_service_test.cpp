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
  std::uint8_t send_to(const std::string& name, std::vector<mail::MailAttachment> items = {}) {
    const auto code = mail::read_send_result(reader(answer(send(mail::send_request(name, "Hi", "A letter", items)), 4)));
    EXPECT_TRUE(code.has_value());
    return code.value_or(255);
  }
  const std::string& last_record() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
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
  mail::MailAttachment potions;
  potions.id = static_cast<std::uint16_t>(dw::kDemoPotion);
  potions.amount = 5;
  EXPECT_EQ(send_to("Alba", {potions}), 0);
  const std::uint32_t id = conn.mailbox.inbox.back().id;
  const mail::MailContent content = open(id);
  ASSERT_EQ(content.item_count, 1);
  EXPECT_EQ(content.items[0].id, dw::kDemoPotion);
  EXPECT_EQ(content.items[0].amount, 5);
  EXPECT_EQ(content.items[0].claimed, 0);

  const auto claimed = mail::read_claim_result(reader(answer(send(mail::claim_request(id, 0)), 10)));
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->code, 0);
  EXPECT_EQ(claimed->mail_id, id);
  const auto again = mail::read_claim_result(reader(answer(send(mail::claim_request(id, 0)), 10)));
  EXPECT_EQ(again->code, 3) << "already claimed";
  EXPECT_EQ(open(id).all_claimed, 1);
}

TEST_F(DevMail, DeletingIsRefusedWhileItemsAreUnclaimed) {
  const auto refused = mail::read_delete_result(reader(answer(send(mail::mail_id_request(mail::kDeleteRequest, 2)), 8)));
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->refused);
  EXPECT_EQ(list().size(), 3u);
  const auto all = mail::read_claim_result(reader(answer(send(mail::claim_request(2, mail::kClaimAll)), 10)));
  EXPECT_EQ(all->code, 0);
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
