// The mail replies through the game's own message handling: each type
// reaches the mailbox, open or not, and a reply too short for its fields
// changes nothing.
#include "client/world/notify/notify_families.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/windows/commerce/dialog_box_mail.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

constexpr std::uint32_t kMailReply = 0x1C000002;

class MailReplyTest : public qm::test::GameScreenNoticeTest {
 protected:
  DialogBox_Mail& mail() { return window<DialogBox_Mail>(DialogBox_Mail::kId); }
  void reply(const MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }
};

TEST_F(MailReplyTest, TheListReachesTheClosedMailboxWithItsWholeEntries) {
  ASSERT_FALSE(windows().is_enabled(DialogBox_Mail::kId));
  MessageBuilder m(kMailReply, 2);
  // Byte 7 says ten entries, but the length decides: 10 + 3 * 84 + 40 = 302 bytes hold three whole
  // 84-byte entries and 40 bytes of a fourth, which must not be stored.
  m.u8(7, 10);
  for (int i = 0; i < 3; ++i) m.u32(10 + 84 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(i + 1));
  m.length(10 + 3 * 84 + 40);
  reply(m);
  ASSERT_EQ(mail().inbox.size(), 3u);
  EXPECT_EQ(mail().inbox[2].mail_id, 3u);
}

TEST_F(MailReplyTest, ShortRepliesAreIgnored) {
  struct Case {
    const char* name;
    std::uint16_t type;
    std::size_t length;
    std::function<bool(const DialogBox_Mail&)> unchanged;
  } const cases[] = {
      {"send result", 4, 6, [](const DialogBox_Mail& m) { return m.next_send_time == 5000; }},
      {"content", 6, 294, [](const DialogBox_Mail& m) { return m.mode == DialogBox_Mail::kInbox; }},
      {"delete result", 8, 13, [](const DialogBox_Mail& m) { return m.inbox.size() == 1; }},
      {"claim result", 10, 13, [](const DialogBox_Mail& m) { return m.open_mail.items[0].claimed == 0; }},
  };
  // Each pass puts back the fields set below, so a change made by one case cannot carry over into
  // the next. The mode is not among them; the content case relies on it still being kInbox.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mail().next_send_time = 5000;
    mail().inbox.assign(1, mail::MailSummary{});
    mail().open_mail = {};
    mail().open_mail.item_count = 1;
    MessageBuilder m(kMailReply, c.type);
    // The lengths stop just short of what the fields need: 294 is one below the 295 accepted for a
    // content reply in the next test, and 13 cuts the four-byte id at offset 10, which ends at 14.
    m.length(c.length);
    EventMessageLog::instance().clear();
    reply(m);
    EXPECT_TRUE(c.unchanged(mail()));
    EXPECT_TRUE(lines().empty());
  }
}

TEST_F(MailReplyTest, EachWholeReplyReachesItsHandlerAndOtherTypesAreIgnored) {
  reply(MessageBuilder(kMailReply, 4).u8(6, 3));
  EXPECT_EQ(lines().back(), "Player not found.");
  MessageBuilder content(kMailReply, 6);
  content.u32(10, 9).length(295);
  reply(content);
  EXPECT_EQ(mail().mode, DialogBox_Mail::kRead);
  EXPECT_EQ(mail().open_mail.mail_id, 9u);
  reply(MessageBuilder(kMailReply, 8).u8(6, 1).u32(10, 9));
  EXPECT_EQ(lines().back(), "Cannot delete mail with unclaimed item.");
  reply(MessageBuilder(kMailReply, 10).u8(6, 3).u32(10, 9));
  EXPECT_EQ(lines().back(), "Item already claimed.");
  // The count is taken once the known types have been handled. The types that follow carry 400
  // bytes, so it is their type and not a short length that gets them ignored.
  const std::size_t told = lines().size();
  for (std::uint16_t type : {0, 1, 3, 12, 0xFFFF}) reply(MessageBuilder(kMailReply, type).u8(6, 9).length(400));
  EXPECT_EQ(lines().size(), told);
  EXPECT_EQ(mail().mode, DialogBox_Mail::kRead);
}

}  // namespace
