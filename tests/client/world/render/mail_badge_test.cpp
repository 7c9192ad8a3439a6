// The mail badge on an 800 x 600 screen: when the envelope shows and blinks,
// the count it reads, and the click that opens the mailbox.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/clear_placement.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_mail.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_text.h"

namespace {

// Drives the screen's mail badge through a fake inbox and a hand-set clock, and checks what lands
// on recorders in place of a real renderer. Each test fills the mailbox dialog's inbox, draws at a
// chosen millisecond, then reads the recorded boxes and text, the blink start kept on the screen,
// or the rectangle that clicks are tested against. A draw must come before a click, because the
// click is only taken while a badge is running. The second fixture repeats this beside a drop
// notice, where the two must settle who keeps the corner.
constexpr int kMailbox = 56;

class MailBadge : public qm::test::KeysFixture {
 protected:
  MailBadge() { game.renderer = &boxes; }
  // The recorder is a member of this class and is destroyed before the base fixture, so the game
  // must drop its pointer to it first.
  ~MailBadge() override { game.renderer = nullptr; }
  DialogBox_Mail* mailbox() {
    return dynamic_cast<DialogBox_Mail*>(screen->dialogs()->get_dialog(kMailbox));
  }
  // Replaces the inbox. The one entry is copied while still unread, then marked read and copied
  // again, so the unread mails come first.
  void set_mails(int unread, int read) {
    mailbox()->inbox.clear();
    mail::MailSummary entry;
    for (int i = 0; i < unread; ++i) mailbox()->inbox.push_back(entry);
    entry.read = 1;
    for (int i = 0; i < read; ++i) mailbox()->inbox.push_back(entry);
  }
  // True when the envelope was drawn.
  bool draw_at(std::int64_t at) {
    now = at;
    // Both recorders are emptied before the draw, so the result and later lookups concern this one
    // moment and not an earlier draw.
    boxes.boxes.clear();
    text.clear();
    screen->draw_mail_unread_badge();
    return !boxes.boxes.empty();
  }
  bool click_at(int x, int y) {
    qm::shared::render::get_input()->feed_mouse_position(x, y);
    return screen->click_mail_badge();
  }

  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
};

TEST_F(MailBadge, EnvelopeAndCountInTheCorner) {
  ASSERT_NE(mailbox(), nullptr);
  const struct {
    int unread;
    // The count stops at nine: 12 unread mails still read "x9". The two read mails added in each
    // case must not be counted.
    const char* count;
  } cases[] = {{1, "x1"}, {9, "x9"}, {12, "x9"}};
  for (const auto& c : cases) {
    // Ends the blink left by the previous case, so each count is drawn from a fresh start at the
    // same time.
    screen->mail_blink_start_ms = 0;
    set_mails(c.unread, 2);
    ASSERT_TRUE(draw_at(100000)) << c.unread;
    const qm::test::RecordedText* count = text.last(c.count);
    ASSERT_NE(count, nullptr) << c.unread;
    EXPECT_EQ(count->x, 752);
    EXPECT_EQ(count->y, 570);
  }
  const auto fills = boxes.of("fill");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].x, 730);
  EXPECT_EQ(fills[0].y, 570);
  EXPECT_EQ(fills[0].w, 19);
  EXPECT_EQ(fills[0].h, 12);
  EXPECT_EQ(boxes.of("border").size(), 1u);
  EXPECT_EQ(boxes.of("line").size(), 2u);
  EXPECT_EQ(screen->mail_badge_rect.x, 729);
  EXPECT_EQ(screen->mail_badge_rect.y, 569);
  EXPECT_EQ(screen->mail_badge_rect.width, 24);
  EXPECT_EQ(screen->mail_badge_rect.height, 17);
}

TEST_F(MailBadge, BlinksSixHundredAndOneMsOfEachSecond) {
  set_mails(1, 0);
  ASSERT_TRUE(draw_at(100000));
  int lit = 0;
  // One draw per millisecond over a full second. Offsets 0 to 600 are lit, which makes 601, and
  // 601 to 999 are dark.
  for (std::int64_t t = 101000; t < 102000; ++t) lit += draw_at(t) ? 1 : 0;
  EXPECT_EQ(lit, 601);
  EXPECT_TRUE(draw_at(101600));
  EXPECT_FALSE(draw_at(101601));
}

TEST_F(MailBadge, StaysFiveSecondsOnceStartedWithoutACount) {
  set_mails(1, 0);
  ASSERT_TRUE(draw_at(100000));
  set_mails(0, 1);
  // Exactly 5000 ms after the start still counts as running. Both 105000 and 105001 fall in the
  // lit part of a second, so the missing envelope at 105001 means the blink has ended, not that it
  // is dark.
  EXPECT_TRUE(draw_at(105000)) << "within 5 s it keeps blinking";
  EXPECT_EQ(text.last("x1"), nullptr) << "without a count";
  EXPECT_FALSE(draw_at(105001));
  EXPECT_EQ(screen->mail_blink_start_ms, 0u);
  EXPECT_FALSE(draw_at(110000)) << "nothing unread, nothing shown";
}

TEST_F(MailBadge, NothingWithoutUnreadMails) {
  EXPECT_FALSE(draw_at(100000));
  set_mails(0, 3);
  EXPECT_FALSE(draw_at(100000));
  EXPECT_EQ(screen->mail_blink_start_ms, 0u);
}

TEST_F(MailBadge, AClickOnTheBadgeOpensTheMailboxEvenWhileDark) {
  set_mails(2, 0);
  ASSERT_TRUE(draw_at(100000));
  // The rectangle starts at (729, 569) and is 24 x 17, so x 753 and y 586 are the first points
  // outside, and (752, 585) below is the last one inside.
  EXPECT_FALSE(click_at(753, 569)) << "right edge is outside";
  EXPECT_FALSE(click_at(729, 586)) << "bottom edge is outside";
  EXPECT_FALSE(screen->dialogs()->is_enabled(kMailbox));
  // 800 ms into the second is past the lit 601 ms. Nothing is drawn, yet the running blink keeps
  // the badge clickable.
  ASSERT_FALSE(draw_at(100800)) << "dark phase";
  EXPECT_TRUE(click_at(752, 585));
  EXPECT_TRUE(screen->dialogs()->is_enabled(kMailbox));

  screen->mail_blink_start_ms = 0;
  EXPECT_FALSE(click_at(740, 575)) << "no badge, no click";
}

// The update offers a pending left click to the badge before the world.
TEST_F(MailBadge, TheBadgeTakesTheClickBeforeTheWorld) {
  set_mails(1, 0);
  ASSERT_TRUE(draw_at(100000));
  screen->mouse_x = 740;
  screen->mouse_y = 575;
  qm::shared::render::get_input()->feed_mouse_position(740, 575);
  // A value of 1 stands for the pending click. It must be back to 0 afterwards, or the world would
  // act on the same click that opened the mailbox.
  screen->left_button = 1;
  screen->withhold_world_clicks();
  EXPECT_EQ(screen->left_button, 0);
  EXPECT_TRUE(screen->dialogs()->is_enabled(kMailbox));
}

// The badge beside the game screen's other windows, the screen made current
// as the running game has it.
class MailBadgeInTheGame : public qm::test::ItemNoticeFixture {
 protected:
  MailBadgeInTheGame() { game.renderer = &boxes; }
  ~MailBadgeInTheGame() override { game.renderer = nullptr; }
  DialogBox_Mail* mailbox() { return dynamic_cast<DialogBox_Mail*>(on_game->dialogs()->get_dialog(kMailbox)); }
  void set_mails(int unread) {
    mailbox()->inbox.clear();
    for (int i = 0; i < unread; ++i) mailbox()->inbox.push_back(mail::MailSummary{});
  }
  bool draw_at(std::int64_t at) {
    now = at;
    boxes.boxes.clear();
    on_game->draw_mail_unread_badge();
    return !boxes.boxes.empty();
  }
  bool click_at(int x, int y) {
    qm::shared::render::get_input()->feed_mouse_position(x, y);
    return on_game->click_mail_badge();
  }

  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
};

// Over a bar that leaves only a thin reserve ("Hide the bar") the drop
// notice comes down onto the badge's corner: whichever came first keeps the
// corner and the other moves beside it, and a click on the moved badge still
// opens the mailbox.
TEST_F(MailBadgeInTheGame, TheBadgeAndADropNoticeShareNoSpotWhicheverCameFirst) {
  auto& layout = qm::shared::render::get_screen_layout();
  const int saved_reserve = layout.bottom_hud_reserve;
  layout.bottom_hud_reserve = 4;
  DialogManager& windows = *on_game->dialogs();
  IDialogBox* notice = windows.get_dialog(dialog_id::kItemDropNotify);
  ASSERT_NE(notice, nullptr);
  // Both helpers read the live position on each call, so a result taken before a move has to be
  // stored, as notice_spot is.
  const auto badge = [&] {
    const ScreenRect& a = on_game->mail_badge_area;
    return clear_placement::Rect{a.x, a.y, a.width, a.height};
  };
  const auto notice_box = [&] { return clear_placement::Rect{notice->x, notice->y, notice->w, notice->h}; };
  constexpr int kCornerX = 729;
  constexpr int kCornerY = 569;

  // The notice first: it stays where the reserve puts it, the badge moves.
  now = 100000;
  windows.enable_dialog(dialog_id::kItemDropNotify, 0, 0, 0, nullptr);
  notice->on_update();
  const clear_placement::Rect notice_spot = notice_box();
  // The notice spans y 564 to 596, which reaches over the badge corner at y 569 and forces one of
  // the two to move.
  EXPECT_EQ(notice_spot.y, 600 - 4 - 32);
  set_mails(1);
  ASSERT_TRUE(draw_at(101000));
  EXPECT_FALSE(clear_placement::overlaps(badge(), notice_box()));
  EXPECT_NE(badge().y, kCornerY) << "the badge moved";
  notice->on_update();
  EXPECT_EQ(notice_box().y, notice_spot.y) << "the notice keeps its place";
  EXPECT_TRUE(click_at(on_game->mail_badge_rect.x + 2, on_game->mail_badge_rect.y + 2));
  windows.disable_dialog(kMailbox);

  // The badge first: it keeps the corner, a notice opened later moves.
  windows.disable_dialog(dialog_id::kItemDropNotify);
  // With the notice closed the badge returns to its corner, and this draw makes it the first one
  // there before the notice opens again.
  ASSERT_TRUE(draw_at(102000));
  EXPECT_EQ(badge().x, kCornerX);
  EXPECT_EQ(badge().y, kCornerY);
  now = 103000;
  windows.enable_dialog(dialog_id::kItemDropNotify, 0, 0, 0, nullptr);
  notice->on_update();
  ASSERT_TRUE(draw_at(103000));
  EXPECT_EQ(badge().y, kCornerY) << "the badge keeps the corner";
  EXPECT_FALSE(clear_placement::overlaps(badge(), notice_box()));
  EXPECT_LT(notice_box().y, notice_spot.y) << "the notice moved up";
  layout.bottom_hud_reserve = saved_reserve;
}

}  // namespace
