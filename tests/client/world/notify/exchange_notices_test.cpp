// The exchange window's outcome and partner notices, items put into
// safekeeping and the mailbox's data.
#include "client/world/notify/exchange_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;

// Passes exchange, safekeeping and mail notices straight to notify_exchange, without the
// dispatcher, and checks the windows, the warehouse, the log lines and the sounds. Delayed closing
// is played out by setting the game's clock and then calling the exchange window's update by hand,
// since nothing else runs it here. The last test does without a game screen and looks only at the
// log.
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr int kExchange = 27;
constexpr int kConfirm = 41;
constexpr int kBank = 14;

class ExchangeNoticeTest : public qm::test::GameScreenNoticeTest {
 protected:
  void notice(const MessageBuilder& m) {
    // Takes the sub-code from the message itself, so the argument can't disagree with the bytes.
    // It is little-endian at 4 and 5: 2841 is 0x0B19, stored as 0x19, 0x0B.
    const auto sub_code = static_cast<std::uint16_t>(m.bytes()[4] | (m.bytes()[5] << 8));
    notify_exchange(game, sub_code, reader(m));
  }
  void notice(std::uint16_t sub_code) { notice(MessageBuilder(kNotify, sub_code)); }
  DialogBox_Exchange& exchange() { return window<DialogBox_Exchange>(kExchange); }

  // A 2841 message with every item field set to a value of its own.
  static MessageBuilder safekeeping(std::uint16_t slot, std::uint64_t count,
                                    std::uint8_t update_only,
                                    const std::string& name = "Long Sword") {
    MessageBuilder m(kNotify, exchange_notices::kSafekeeping);
    m.u16(6, slot).u8(8, 7).u8(9, update_only).text(10, name, 42);
    m.u64(52, count).u16(66, 321).u8(70, 4).u8(71, 5);
    for (int i = 0; i < 6; ++i) m.u8(74 + i, static_cast<std::uint8_t>(10 + i));
    m.u16(80, 100).u16(82, 101).u16(84, 102);
    // Bytes 86 to 90 get 20 to 24: three gem levels, then the epic byte, then the extra instance
    // byte.
    for (int i = 0; i < 5; ++i) m.u8(86 + i, static_cast<std::uint8_t>(20 + i));
    m.u16(91, 901).u8(93, 93).u16(94, 1234).u16(98, 998);
    m.u16(100, 1).u16(102, 2).u16(104, 3).u16(106, 4).u64(108, 0x1122334455667788ull);
    return m;
  }
};

TEST_F(ExchangeNoticeTest, CancelWithTheWindowClosedPostsBothLinesAndClosesTheWindows) {
  open(kConfirm);
  notice(exchange_notices::kCancelled);
  EXPECT_EQ(lines(), (Strings{"Item exchange has been cancelled!",
                              "Maybe the other side has cancelled the exchange."}));
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 24, 5}}));
  EXPECT_FALSE(windows().is_enabled(kConfirm));
  EXPECT_FALSE(windows().is_enabled(kExchange));
  // No closing timer is left on a window that isn't open.
  EXPECT_EQ(exchange().close_at_ms, 0u);
}

TEST_F(ExchangeNoticeTest, CancelFreesTheOfferedSlotsAndClosesTheOpenWindowAfter220Ms) {
  auto& slots = InventoryManager::instance();
  slots.lock_slot(3);
  slots.lock_slot(49);
  slots.lock_slot(12);
  open(kExchange);
  open(kConfirm);
  exchange().slots[0].inventory_slot = 3;
  exchange().slots[1].inventory_slot = 49;
  exchange().slots[2].inventory_slot = 50;
  game.now_ms = 0xFFFFFFF0u;  // the timer runs across the clock's wrap

  notice(exchange_notices::kCancelled);

  EXPECT_FALSE(slots.is_slot_locked(3));
  EXPECT_FALSE(slots.is_slot_locked(49));
  EXPECT_TRUE(slots.is_slot_locked(12));  // not offered
  EXPECT_FALSE(windows().is_enabled(kConfirm));
  ASSERT_TRUE(windows().is_enabled(kExchange));
  // The unsigned sum wraps at 32 bits: the start is 16 ms before the wrap, so 219 ms later the
  // clock reads 203, and 220 ms later it reads 204. Both are numerically below the start, yet the
  // window must stay open at the first and close at the second.
  game.now_ms = 0xFFFFFFF0u + 219;
  exchange().on_update();
  EXPECT_TRUE(windows().is_enabled(kExchange));
  game.now_ms = 0xFFFFFFF0u + 220;
  exchange().on_update();
  EXPECT_FALSE(windows().is_enabled(kExchange));
}

TEST_F(ExchangeNoticeTest, CompletedExchangeClosesAfter320MsOrAtOnce) {
  open(kExchange);
  open(kConfirm);
  game.now_ms = 1000;
  notice(exchange_notices::kCompleted);
  EXPECT_EQ(lines(), (Strings{"Item exchanged!"}));
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 23, 5}}));
  EXPECT_FALSE(windows().is_enabled(kConfirm));
  // One millisecond before the deadline of 1000 + 320, so the window must still be open; the
  // update at 1320 closes it.
  game.now_ms = 1319;
  exchange().on_update();
  EXPECT_TRUE(windows().is_enabled(kExchange));
  game.now_ms = 1320;
  exchange().on_update();
  EXPECT_FALSE(windows().is_enabled(kExchange));

  notice(exchange_notices::kCompleted);  // closed window: no timer
  EXPECT_EQ(exchange().close_at_ms, 0u);
}

TEST_F(ExchangeNoticeTest, PartnerNoticesReachOnlyAnOpenWindow) {
  MessageBuilder inventory(kNotify, exchange_notices::kPartnerInventory);
  inventory.i16(6, -2).u32(8, 70000).u32(12, 0xDEADBEEF);
  // Both notices are sent once with the window closed and again with it open. The messages are
  // identical, so the window's state alone decides whether they take effect.
  notice(exchange_notices::kPartnerReady);
  notice(inventory);
  EXPECT_FALSE(exchange().partner_ready);
  EXPECT_FALSE(exchange().partner_info_known);

  open(kExchange);
  notice(exchange_notices::kPartnerReady);
  notice(inventory);
  EXPECT_TRUE(exchange().partner_ready);
  EXPECT_TRUE(exchange().partner_info_known);
  EXPECT_EQ(exchange().partner_free_slots, -2);
}

TEST_F(ExchangeNoticeTest, SafekeepingStoresOnlyInsideTheWarehouse) {
  struct Case {
    std::uint16_t slot;
    // The warehouse takes slots 0 to 999. 0xFFFF would be -1 if read as signed, so it guards
    // against a check of the upper bound alone.
    bool stored;
  } const cases[] = {{0, true}, {999, true}, {1000, false}, {1001, false}, {0xFFFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Cleared for each case, since the line of a stored item would otherwise still be there when a
    // refused slot is expected to log nothing.
    EventMessageLog::instance().clear();
    notice(safekeeping(c.slot, 1, 0));
    if (c.stored) {
      ASSERT_NE(player().warehouse[c.slot], nullptr);
      EXPECT_EQ(lines(), (Strings{"Item Long Sword: put in safekeeping."}));
    } else {
      EXPECT_TRUE(lines().empty());
    }
  }
}

TEST_F(ExchangeNoticeTest, SafekeepingFillsEveryItemFieldAndNamesTheCountAboveOne) {
  notice(safekeeping(5, 12, 0));
  const CItem& item = *player().warehouse[5];
  EXPECT_EQ(item.id, 1234);
  EXPECT_EQ(item.tab, 7);
  EXPECT_EQ(item.count, 12u);
  EXPECT_EQ(item.durability, 321);
  EXPECT_EQ(item.colour, 4);
  EXPECT_EQ(item.dye, 5);
  EXPECT_EQ(item.attribute_bytes, (std::array<std::uint8_t, 6>{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(item.gem_id, (std::array<std::uint16_t, 3>{100, 101, 102}));
  EXPECT_EQ(item.gem_level, (std::array<std::uint8_t, 3>{20, 21, 22}));
  EXPECT_EQ(item.epic, 23);
  EXPECT_EQ(item.extra_instance_byte, 24);
  // The seven words come from separate places in the message: the first four from 100 to 106, then
  // the word at 91, the single byte at 93 and the word at 98.
  EXPECT_EQ(item.attribute_words, (std::array<std::int16_t, 7>{1, 2, 3, 4, 901, 93, 998}));
  EXPECT_EQ(item.appearance_key, 0x1122334455667788ull);
  // The name sent is used for the log line only and is not stored on the item.
  EXPECT_TRUE(item.name.empty());
  EXPECT_EQ(lines(), (Strings{"Item 12 Long Sword: put in safekeeping."}));
}

TEST_F(ExchangeNoticeTest, AFilledSlotIsRewrittenOnlyWithoutTheUpdateOnlyFlag) {
  notice(safekeeping(8, 1, 0));
  // A plain pointer kept for comparison; the warehouse goes on owning the item. A rewrite must
  // reuse this object, so that pointers to it held elsewhere stay valid.
  const CItem* first = player().warehouse[8].get();
  EventMessageLog::instance().clear();

  // With the flag byte set, the filled slot keeps its old count of 1; with it clear, the same
  // message changes the count to 40. Neither logs a line.
  notice(safekeeping(8, 40, 1));
  EXPECT_EQ(player().warehouse[8]->count, 1u);

  notice(safekeeping(8, 40, 0));
  EXPECT_EQ(player().warehouse[8].get(), first);  // the same item, rewritten
  EXPECT_EQ(player().warehouse[8]->count, 40u);
  EXPECT_EQ(player().warehouse[8]->tab, 7);
  EXPECT_TRUE(lines().empty());
}

TEST_F(ExchangeNoticeTest, TheOpenWarehouseFollowsTheNewItemToItsTab) {
  open(kBank);
  auto& bank = window<DialogBox_Bank>(kBank);
  bank.scroll = 3;
  notice(safekeeping(30, 1, 0));
  EXPECT_EQ(bank.tab, 7);
  EXPECT_EQ(bank.scroll, 0);
  // The view lists warehouse slot numbers, here the one item on tab 7.
  EXPECT_EQ(bank.view, (std::vector<std::int32_t>{30}));

  // An update of a filled slot leaves the window as it was.
  bank.show_tab(2);
  notice(safekeeping(30, 5, 0));
  EXPECT_EQ(bank.tab, 2);
  // The item in slot 30 is on tab 7, so an empty view confirms that tab 2 is still the one listed.
  EXPECT_TRUE(bank.view.empty());
}

TEST_F(ExchangeNoticeTest, AShortSafekeepingMessageReadsZerosAndAFullNameStopsAtItsWidth) {
  const std::string full(42, 'N');
  MessageBuilder m = safekeeping(2, 3, 0, full);
  // The count takes bytes 52 to 59, so it is the last field left whole and stays 3. Durability at
  // 66 and the id at 94 lie past the end and read as 0.
  m.length(60);  // cut inside the item fields
  notice(m);
  const CItem& item = *player().warehouse[2];
  EXPECT_EQ(item.id, 0);
  EXPECT_EQ(item.durability, 0);
  EXPECT_EQ(item.count, 3u);
  EXPECT_EQ(lines(), (Strings{"Item 3 " + full + ": put in safekeeping."}));
}

TEST_F(ExchangeNoticeTest, WarehouseFullAndNewMail) {
  notice(exchange_notices::kWarehouseFull);
  EXPECT_EQ(lines(), (Strings{"You cannot deposit items any more."}));

  MessageBuilder mail(kNotify, exchange_notices::kMail);
  mail.text(6, "Alba", 11);
  notice(mail);
  // The log isn't cleared between the two notices, so the earlier line comes first.
  EXPECT_EQ(lines(), (Strings{"You cannot deposit items any more.", "New mail from Alba!"}));
}

TEST(ExchangeNoticeWithoutScreen, PostsTheLinesAndTouchesNoWindow) {
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  EventMessageLog::instance().clear();
  notify_exchange(game, exchange_notices::kCancelled, NotifyReader(nullptr, 0));
  notify_exchange(game, exchange_notices::kSafekeeping, NotifyReader(nullptr, 0));
  // The last index holds the newest line. It is still the cancel's second one, so the safekeeping
  // notice, whose empty message would read as slot 0, logged nothing.
  EXPECT_EQ(EventMessageLog::instance().second()[EventMessageLog::kLinesPerList - 1].text,
            "Maybe the other side has cancelled the exchange.");
}

}  // namespace
