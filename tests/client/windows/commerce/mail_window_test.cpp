// The mailbox in the running game: opening, attachments dragged from the bag
// with their locks and marks, the amount prompt, Send with its pause and the
// bytes it sends, and what each server answer changes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/assets/install_layout.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/mail_recipient_history.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "tests/client/windows/commerce/mail_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

// Tests of the running mailbox share one pattern: items are put in the bag, the form is driven by
// taps or direct calls, server answers go in through reply(), and the result is read from the
// mailbox's fields, the event lines and InventoryManager. Attachment state lives in two places,
// the mailbox's own list and the inventory's locks and marks, so most tests check both.
class MailWindow : public qm::test::MailWindowFixture {
 protected:
  // Compose mode with `n` swords carried in slots 0..n-1 and attached.
  void compose_with(int n) {
    // Ten swords to a row, two units apart, so slot 13 goes to (6, 2).
    for (int i = 0; i < n; ++i) carry(i, kSword, 2 * (i % 10), 2 * (i / 10));
    // The order matters: compose() taps a button of the inbox, so the mailbox has to be open
    // first.
    open_mailbox();
    compose();
    // The fields are set directly from here on, not typed.
    text_input_manager::end_input();
    // An amount of -1 means the whole item. Slots are attached in rising order, so attachment i
    // holds slot i, which the removal test relies on. A failed ASSERT leaves only this helper, not
    // the test that called it.
    for (int i = 0; i < n; ++i) ASSERT_TRUE(mail().add_attachment(i, -1));
  }
  // A tap on Send; `expected` messages are waited for.
  Bytes send_once(std::size_t expected = 1) {
    // Other messages may be sent as well, so only mail requests of type 3 are kept. With none of
    // them the result is empty, which callers passing 0 check for.
    const auto sent = sent_by(expected, [&] { tap_mail(90, 377); });
    const auto sends = requests(sent, 3);
    return sends.empty() ? Bytes{} : sends.front();
  }
  // Reads the history through the same path mapping the tests use to write it. A file that can't
  // be opened gives an empty string.
  static std::string history_file() {
    std::ifstream in(qm::shared::data::map_path_if_packaged(mail::kRecipientFile));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(MailWindow, OpensCentredInTheInboxAndAsksForTheList) {
  // Opening has to happen inside sent_by, because the list request goes out as the window opens.
  const auto sent = sent_by(1, [&] { open_mailbox(); });
  EXPECT_EQ(mail().x, 215);
  EXPECT_EQ(mail().y, 100);
  EXPECT_EQ(mail().mode, DialogBox_Mail::kInbox);
  const auto lists = requests(sent, 1);
  ASSERT_EQ(lists.size(), 1u);
  // Four bytes of message id and two of type: the list request carries no further data.
  EXPECT_EQ(lists[0].size(), 6u);
}

TEST_F(MailWindow, ADraggedItemIsAttachedLockedAndMarkedAndTheSameSlotTwiceIsRefusedSilently) {
  carry(3, kSword, 20, 20);
  open_mailbox();
  compose();
  ASSERT_EQ(mail().mode, DialogBox_Mail::kCompose);
  attach_by_drag(3);
  ASSERT_EQ(mail().attached_count, 1);
  EXPECT_EQ(mail().attached_slots[0], 3);
  // -1 stands for the whole item, so no amount is stored for a single sword.
  EXPECT_EQ(mail().attached_amounts[0], -1);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(3));
  EXPECT_TRUE(InventoryManager::instance().is_mail_attachment(3));

  // Emptied here so that the check below sees only lines posted by the second drop.
  EventMessageLog::instance().clear();
  mouse_cursor::select(2, 3, 0, 0);
  // True means the mailbox took the drop, even though it attached nothing.
  EXPECT_TRUE(mail().on_item_drop());
  EXPECT_EQ(mail().attached_count, 1);
  EXPECT_TRUE(mail().status_text.empty());
  EXPECT_TRUE(event_lines().empty()) << "not even the in-use line";
}

TEST_F(MailWindow, TheTwentyFirstAttachmentShowsNoMoreSlotsFor240Updates) {
  compose_with(20);
  // Slots 0 to 19 are attached already, so this sword in slot 20 would be the twenty-first.
  carry(20, kSword, 30, 30);
  mouse_cursor::select(2, 20, 0, 0);
  EXPECT_TRUE(mail().on_item_drop());
  EXPECT_EQ(mail().attached_count, 20);
  // A refused item must stay unlocked, or the player could not use it although it is not in the
  // mail.
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(20));
  EXPECT_EQ(mail().status_text, "No more attachment slots.");
  // The text is timed in updates, not milliseconds: it survives 239 calls and the 240th clears it.
  for (int i = 0; i < 239; ++i) mail().on_update();
  EXPECT_EQ(mail().status_text, "No more attachment slots.");
  mail().on_update();
  EXPECT_TRUE(mail().status_text.empty());
}

TEST_F(MailWindow, DropsOutsideTheFormOrOfItemsInUseAttachNothing) {
  struct Case {
    const char* name;
    int slot;
    std::function<void()> setup;
    // What on_item_drop returns: false leaves the drop to others, true means the mailbox dealt
    // with it. In both cases nothing is attached.
    bool handled;
  } const cases[] = {
      {"in the inbox", 3, [this] { mail().mode = DialogBox_Mail::kInbox; }, false},
      {"outside the bag", 50, [] {}, false},
      {"empty slot", 9, [] {}, true},
      {"equipped", 3, [this] { game.equipped[3] = 1; }, true},
      {"locked by another window", 3, [] { InventoryManager::instance().lock_slot(3); }, true},
  };
  carry(3, kSword, 20, 20);
  open_mailbox();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The form is opened before setup runs, because the first case switches the mode back to the
    // inbox and compose() would undo that.
    compose();
    c.setup();
    mouse_cursor::select(2, c.slot, 0, 0);
    EXPECT_EQ(mail().on_item_drop(), c.handled);
    EXPECT_EQ(mail().attached_count, 0);
    // Three of the cases use slot 3, so its equipped flag and lock are cleared before the next
    // one.
    game.equipped[3] = 0;
    InventoryManager::instance().unlock_slot(3);
  }
}

TEST_F(MailWindow, AnAmountEqualToTheStackAttachesTheWholeItemAndSendsItsFullCount) {
  carry(4, kArrows, 20, 20, 40);
  open_mailbox();
  compose();
  // Arrows are stackable, so the drop opens the amount prompt instead of attaching at once.
  attach_by_drag(4);
  ASSERT_TRUE(window_open(DialogBox_ItemDropAmount::kId));
  EXPECT_EQ(mail().attached_count, 0) << "nothing attached before the amount";
  text_input_manager::instance().set_text("40");
  on_game->confirm_item_amount();
  EXPECT_FALSE(window_open(DialogBox_ItemDropAmount::kId));
  ASSERT_EQ(mail().attached_count, 1);
  // 40 of 40 is stored as -1, like a sword, and not as 40. The real count is filled in when the
  // mail is sent, as the last check shows.
  EXPECT_EQ(mail().attached_amounts[0], -1);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(4));

  mail().recipient = "Alba";
  const Bytes send = send_once();
  ASSERT_EQ(send.size(), 1103u);
  // The text fields end with the body at 78 + 201 = 279, where the number of attachments stands.
  // The first record has its item id at 283 and its count at 285.
  EXPECT_EQ(send[279], 1);
  EXPECT_EQ(u16_at(send, 283), kArrows);
  EXPECT_EQ(u32_at(send, 285), 40u);
}

TEST_F(MailWindow, APartAmountIsKeptAndSent) {
  carry(4, kArrows, 20, 20, 40);
  open_mailbox();
  compose();
  attach_by_drag(4);
  text_input_manager::instance().set_text("15");
  on_game->confirm_item_amount();
  ASSERT_EQ(mail().attached_count, 1);
  // 15 is less than the stack of 40, so the amount itself is kept and goes out unchanged.
  EXPECT_EQ(mail().attached_amounts[0], 15);
  mail().recipient = "Alba";
  EXPECT_EQ(u32_at(send_once(), 285), 15u);
}

TEST_F(MailWindow, APromptConfirmedAfterTheFormWasLeftUnlocksTheStack) {
  carry(4, kArrows, 20, 20, 40);
  open_mailbox();
  compose();
  attach_by_drag(4);
  // Setting the mode directly skips Cancel and close(), so the confirmation itself has to leave
  // the stack unlocked and unattached.
  mail().mode = DialogBox_Mail::kInbox;
  text_input_manager::instance().set_text("5");
  on_game->confirm_item_amount();
  EXPECT_EQ(mail().attached_count, 0);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(4));
}

TEST_F(MailWindow, SendCutsTheTextsAndWaitsOneAndAHalfSeconds) {
  compose_with(1);
  // Each text is longer than its field: 14 characters are cut to 10, 80 to 60 and 250 to 200. The
  // checks below read the last kept character and the zero after it, for the recipient at 6 + 9
  // and 6 + 10.
  mail().recipient = std::string(14, 'R');
  mail().subject = std::string(80, 'S');
  mail().body = std::string(250, 'B');
  const Bytes first = send_once();
  ASSERT_EQ(first.size(), 1103u);
  EXPECT_EQ(first[6 + 9], 'R');
  EXPECT_EQ(first[6 + 10], 0);
  EXPECT_EQ(first[17 + 59], 'S');
  EXPECT_EQ(first[17 + 60], 0);
  EXPECT_EQ(first[78 + 199], 'B');
  EXPECT_EQ(first[78 + 200], 0);

  // The pause runs on the game clock: 1499 ms after the first Send is too early, 1500 ms is
  // enough. The refused tap must not restart the pause, or the last Send would fail too.
  game.now_ms += 1499;
  EXPECT_TRUE(send_once(0).empty()) << "a second Send within 1.5 s sends nothing";
  game.now_ms += 1;
  EXPECT_EQ(send_once().size(), 1103u);
}

TEST_F(MailWindow, SendWithoutARecipientSendsNothing) {
  compose_with(1);
  EXPECT_TRUE(send_once(0).empty());
  // A refused Send must not start the pause, so the player can fill in the name and send at once.
  EXPECT_EQ(mail().next_send_time, 0u);
}

TEST_F(MailWindow, ASuccessUnlocksEverythingAndReleasesTheHotkeysOfWholeItems) {
  carry(0, kSword, 0, 0);
  carry(1, kArrows, 20, 0, 30);
  open_mailbox();
  compose();
  text_input_manager::end_input();
  ASSERT_TRUE(mail().add_attachment(0, -1));
  ASSERT_TRUE(mail().add_attachment(1, 10));
  // -1 is an empty hotkey. The two set below hold inventory slot numbers: key 4 points at the
  // sword in slot 0, key 5 at the arrows in slot 1.
  for (std::size_t i = 0; i < game.item_hotkeys.size(); ++i) game.item_hotkeys[i] = -1;
  game.item_hotkeys[4] = 0;
  game.item_hotkeys[5] = 1;
  mail().recipient = "Alba";
  // A real Send comes first so that the pause is running, and the success has something to reset
  // to 0.
  send_once();

  // Type 4 answers a Send, and code 0 is success.
  const auto sent = sent_by(1, [&] { reply(result(4, 0)); });
  EXPECT_EQ(requests(sent, 1).size(), 1u) << "the list is asked for again";
  EXPECT_EQ(mail().mode, DialogBox_Mail::kInbox);
  EXPECT_EQ(mail().attached_count, 0);
  EXPECT_EQ(mail().next_send_time, 0u);
  for (int slot : {0, 1}) {
    EXPECT_FALSE(InventoryManager::instance().is_slot_locked(slot)) << slot;
    EXPECT_FALSE(InventoryManager::instance().is_mail_attachment(slot)) << slot;
  }
  EXPECT_EQ(game.item_hotkeys[4], -1) << "the whole sword left its hotkey";
  EXPECT_EQ(game.item_hotkeys[5], 1) << "part of the arrows stays";
  EXPECT_EQ(mail().recent_recipients, (std::vector<std::string>{"Alba"}));
  // The name is written to disk on success as well as kept in memory, one name to a line.
  EXPECT_EQ(history_file(), "Alba\n");
}

TEST_F(MailWindow, AFailureKeepsTheFormAndShowsItsText) {
  const struct {
    std::uint8_t code;
    const char* text;
  } cases[] = {{1, "Not enough gold."}, {2, "Recipient's inbox is full."}, {3, "Player not found."}, {9, "Unknown error."}};
  compose_with(1);
  // The same form goes through all four failures, so one that dropped the attachment or its lock
  // would break the cases after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    mail().recipient = "Nobody";
    reply(result(4, c.code));
    EXPECT_EQ(mail().status_text, c.text);
    EXPECT_EQ(mail().status_timer, 240u);
    EXPECT_EQ(mail().mode, DialogBox_Mail::kCompose);
    EXPECT_EQ(mail().attached_count, 1);
    EXPECT_TRUE(InventoryManager::instance().is_slot_locked(0));
    EXPECT_EQ(event_lines().back(), c.text);
  }
  // A name is remembered only after a successful send, so a mistyped one does not enter the
  // history.
  EXPECT_TRUE(mail().recent_recipients.empty());
}

TEST_F(MailWindow, RemovingAnAttachmentClosesTheGapAndCancelReleasesTheRest) {
  compose_with(3);
  // The list starts 72 below the window's corner with rows 26 high, so 72 + 26 + 5 = 103 falls in
  // the second row, which holds slot 1.
  frame_at(mx(280), my(72 + 26 + 5));
  tap(mx(280), my(72 + 26 + 5));
  ASSERT_EQ(mail().attached_count, 2);
  EXPECT_EQ(mail().attached_slots[0], 0);
  // Slot 2 moves up from index 2 to index 1, and the freed last place goes back to -1.
  EXPECT_EQ(mail().attached_slots[1], 2);
  EXPECT_EQ(mail().attached_slots[2], -1);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(1));
  EXPECT_FALSE(InventoryManager::instance().is_mail_attachment(1));
  EXPECT_TRUE(InventoryManager::instance().is_mail_attachment(2));

  tap_mail(270, 377);  // Cancel
  EXPECT_EQ(mail().mode, DialogBox_Mail::kInbox);
  EXPECT_EQ(mail().attached_count, 0);
  for (int slot : {0, 2}) EXPECT_FALSE(InventoryManager::instance().is_slot_locked(slot));
}

TEST_F(MailWindow, ClosingTheWindowReleasesTheAttachments) {
  compose_with(2);
  mail().close();
  EXPECT_EQ(mail().attached_count, 0);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(0));
  EXPECT_FALSE(InventoryManager::instance().is_mail_attachment(1));
}

TEST_F(MailWindow, TheRecipientHistoryMovesANameToTheFrontAndKeepsTen) {
  std::vector<std::string> names;
  // Each new name goes to the front, so N10 ends up first and N1 last.
  for (int i = 1; i <= 10; ++i) mail::remember_recipient(names, "N" + std::to_string(i));
  EXPECT_EQ(names.front(), "N10");
  EXPECT_EQ(names.back(), "N1");
  mail::remember_recipient(names, "N5");
  EXPECT_EQ(names.front(), "N5");
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "N5"), 1);
  // The list is full at ten, so adding N11 pushes out the last name, N1. N5 stays because it was
  // moved to the front just before.
  mail::remember_recipient(names, "N11");
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "N11");
  EXPECT_EQ(std::count(names.begin(), names.end(), "N1"), 0) << "the oldest went";
  mail::remember_recipient(names, "");
  // The file holds one name to a line, so a name with a line break would read back as two. It is
  // refused like the empty name, and N11 stays first.
  mail::remember_recipient(names, "Two\nLines");
  EXPECT_EQ(names.front(), "N11");
  EXPECT_EQ(mail::load_recipient_history(), names) << "what was written reads back";
}

TEST_F(MailWindow, OpeningReadsTheHistoryFileAndAPickedNameBecomesTheRecipient) {
  {
    std::ofstream out(qm::shared::data::map_path_if_packaged(mail::kRecipientFile));
    // The blank lines must be skipped on reading and not become empty names.
    out << "\nAlba\n\nBram\n";
  }
  open_mailbox();
  EXPECT_EQ(mail().recent_recipients, (std::vector<std::string>{"Alba", "Bram"}));
  compose();
  tap_mail(200, 44);  // the history button
  ASSERT_TRUE(mail().history_open);
  // The names start at 54 in rows of 20, so 54 + 20 + 8 = 82 lies in the second one, Bram.
  tap_mail(100, 54 + 20 + 8);  // the second name
  EXPECT_FALSE(mail().history_open);
  EXPECT_EQ(mail().recipient, "Bram");
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(mail().recipient));
}

TEST_F(MailWindow, TheListReplacesTheInboxAndAContentOpensTheMailAsRead) {
  open_mailbox();
  reply(list_of(3));
  ASSERT_EQ(mail().inbox.size(), 3u);
  // A scroll position left from the longer list could point past the end of the shorter one, so a
  // new list sets it back to 0.
  mail().inbox_scroll = 2;
  reply(list_of(2));
  EXPECT_EQ(mail().inbox.size(), 2u);
  EXPECT_EQ(mail().inbox_scroll, 0);

  reply(content(2, 1));
  EXPECT_EQ(mail().mode, DialogBox_Mail::kRead);
  EXPECT_EQ(mail().open_mail.mail_id, 2u);
  // The mail is found by its id: id 2 is at index 1, and only that entry becomes read.
  EXPECT_EQ(mail().inbox[1].read, 1);
  EXPECT_EQ(mail().inbox[0].read, 0);
}

TEST_F(MailWindow, ALateContentLeavesTheFormWithItsItemsReleased) {
  compose_with(1);
  // The content arrives while the player is composing. It takes over the window, so the form's
  // attachment has to be released or slot 0 would stay locked.
  reply(content(2, 0));
  EXPECT_EQ(mail().mode, DialogBox_Mail::kRead);
  EXPECT_EQ(mail().attached_count, 0);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(0));
}

TEST_F(MailWindow, AClaimResultChangesTheShownMailOnlyWhenItIsThatMail) {
  open_mailbox();
  std::vector<Mail> mails{{7, "Alba", "Gift"}, {8, "Bram", "Other"}};
  mails[0].has_items = mails[1].has_items = 1;
  reply(list(mails));
  reply(content(7, 2));
  // The answer names mail 8 while mail 7 is shown, so slot 0 of the shown mail must not change.
  reply(result(10, 0, 8, 0));
  EXPECT_EQ(mail().open_mail.items[0].claimed, 0) << "another mail's claim";
  reply(result(10, 0, 7, 1));
  EXPECT_EQ(mail().open_mail.items[1].claimed, 1);
  // One of two items is claimed. The flags on the open mail and its inbox entry wait for the
  // second one.
  EXPECT_EQ(mail().open_mail.all_claimed, 0);
  EXPECT_EQ(mail().inbox[0].items_claimed, 0);
  reply(result(10, 0, 7, 0));
  EXPECT_EQ(mail().open_mail.all_claimed, 1);
  EXPECT_EQ(mail().inbox[0].items_claimed, 1);

  // Slot 255 means every item of the mail.
  reply(result(10, 0, 8, 255));
  EXPECT_EQ(mail().inbox[1].items_claimed, 1) << "claim-all of another mail still tells the inbox";
}

TEST_F(MailWindow, ClaimAllOfTwentyFiveAnnouncedMarksTheTwentyShown) {
  open_mailbox();
  // 25 items are announced but min(25, 20) = 20 records are carried. The count stays 25, so
  // claim-all has to stop at the twenty items held.
  reply(content(7, 25));
  ASSERT_EQ(mail().open_mail.item_count, 25);
  reply(result(10, 0, 7, 255));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(mail().open_mail.items[static_cast<std::size_t>(i)].claimed, 1) << i;
  EXPECT_EQ(mail().open_mail.all_claimed, 1);
}

TEST_F(MailWindow, ClaimFailuresPostTheirTextAndChangeNothing) {
  const struct {
    std::uint8_t code;
    // Codes 2 and 3 have texts of their own, while 1 gets the general one.
    const char* text;
  } cases[] = {{2, "Inventory full - item is still in the mail."}, {3, "Item already claimed."}, {1, "Claim failed."}};
  open_mailbox();
  reply(content(7, 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    reply(result(10, c.code, 7, 0));
    EXPECT_EQ(event_lines().back(), c.text);
    EXPECT_EQ(mail().open_mail.items[0].claimed, 0);
  }
}

TEST_F(MailWindow, ARefusedDeleteKeepsTheMailAndADeleteRemovesIt) {
  open_mailbox();
  reply(list_of(3));
  reply(content(2, 1));
  // Type 8 answers a delete. Code 1 refuses it, so both the list and the opened mail stay.
  reply(result(8, 1, 2));
  EXPECT_EQ(event_lines().back(), "Cannot delete mail with unclaimed item.");
  EXPECT_EQ(mail().inbox.size(), 3u);
  EXPECT_EQ(mail().mode, DialogBox_Mail::kRead);
  reply(result(8, 0, 2));
  EXPECT_EQ(event_lines().back(), "Mail deleted.");
  ASSERT_EQ(mail().inbox.size(), 2u);
  // Mail 3 has moved up into the place of mail 2, and deleting the mail being read returns to the
  // inbox.
  EXPECT_EQ(mail().inbox[1].mail_id, 3u);
  EXPECT_EQ(mail().mode, DialogBox_Mail::kInbox);
}

TEST_F(MailWindow, ANewMailIsToldAndRefreshesTheOpenInbox) {
  MessageBuilder notice_message(qm::test::kNotifyId, 3024);
  notice_message.text(6, "Alba", 11);
  // The mailbox is still closed here, so the notice is checked only for its event line. The second
  // one comes with the inbox open and must ask for the list again.
  notice(notice_message);
  EXPECT_EQ(event_lines().back(), "New mail from Alba!");
  open_mailbox();
  const auto sent = sent_by(1, [&] { notice(notice_message); });
  EXPECT_EQ(requests(sent, 1).size(), 1u);
}

TEST_F(MailWindow, TheWheelScrollsTheInboxWithinItsRows) {
  open_mailbox();
  reply(list_of(15));
  const struct {
    int wheel;
    int expected;
  } steps[] = {{-120, 1}, {-120, 1}, {120, 0}, {120, 0}};
  for (const auto& s : steps) {
    input()->begin_frame();
    input()->feed_mouse_position(mx(100), my(100));
    input()->feed_wheel(s.wheel);
    mail().on_update();
    EXPECT_EQ(mail().inbox_scroll, s.expected);
    // The mailbox sets the wheel back to 0 even when it is already at the end of its list.
    EXPECT_EQ(input()->get_wheel(), 0) << "consumed";
  }
}

}  // namespace
