// The mailbox replies: the list takes only the entries the message holds,
// and each answer reaches its own operation.
#include "client/world/notify/mail_notices.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/windows/trade/hand_over_windows.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

constexpr std::uint32_t kMailReply = 0x1C000002;
constexpr int kMail = 56;

class MailReplyTest : public qm::test::GameScreenNoticeTest {
 protected:
  DialogBox_Mail& mail() { return window<DialogBox_Mail>(kMail); }
  void reply(const MessageBuilder& m) { notify_mail_reply(game, reader(m)); }
};

TEST(MailListCount, TakesTheSmallerOfTheAnnouncedAndTheWholeEntries) {
  struct Case {
    std::size_t announced;
    std::size_t length;
    std::size_t expected;
  } const cases[] = {
      {10, 10 + 3 * 84, 3},  {10, 10 + 3 * 84 + 83, 3}, {2, 10 + 3 * 84, 2},
      {0, 10 + 3 * 84, 0},   {255, 10 + 84, 1},         {5, 10, 0},
      {5, 9, 0},             {5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(mail_notices::whole_list_entries(c.announced, c.length), c.expected);
  }
}

TEST_F(MailReplyTest, ListTakesTheWholeEntriesWithTheirRecords) {
  MessageBuilder m(kMailReply, 2);
  m.u8(7, 10);
  for (int i = 0; i < 3; ++i) {
    m.u8(10 + 84 * i, static_cast<std::uint8_t>(i + 1)).u8(93 + 84 * i, 0x5A);
  }
  m.length(10 + 3 * 84 + 40);
  reply(m);
  ASSERT_EQ(mail().mails.size(), 3u);
  EXPECT_EQ(mail().mails[2].record[0], 3);
  EXPECT_EQ(mail().mails[2].record[83], 0x5A);
}

TEST_F(MailReplyTest, AReplyShorterThanItsHeaderEmptiesTheList) {
  mail().mails.resize(4);
  MessageBuilder m(kMailReply, 2);
  m.u8(7, 10).length(8);
  reply(m);
  EXPECT_TRUE(mail().mails.empty());
}

TEST_F(MailReplyTest, AnswersReachTheirOperationsAndOtherTypesAreIgnored) {
  reply(MessageBuilder(kMailReply, 4).u8(6, 7));
  EXPECT_EQ(mail().answers.first, 7);

  MessageBuilder whole(kMailReply, 6);
  whole.u8(9, 1);
  reply(whole);
  EXPECT_EQ(mail().answers.second, whole.bytes());

  reply(MessageBuilder(kMailReply, 8).u8(6, 3).u32(10, 500));
  EXPECT_EQ(mail().answers.third_code, 3);
  EXPECT_EQ(mail().answers.third_value, 500u);

  reply(MessageBuilder(kMailReply, 10).u8(6, 1).u8(7, 2).u32(10, 0xABCDEF01));
  EXPECT_EQ(mail().answers.fourth_code, 1);
  EXPECT_EQ(mail().answers.fourth_detail, 2);
  EXPECT_EQ(mail().answers.fourth_value, 0xABCDEF01u);
  EXPECT_EQ(mail().answers.received, 4);

  for (std::uint16_t type : {0, 3, 12, 0xFFFF}) reply(MessageBuilder(kMailReply, type).u8(6, 9));
  EXPECT_EQ(mail().answers.received, 4);
  EXPECT_EQ(mail().answers.first, 7);
}

}  // namespace
