// The guild window's BANK page in the running game: the capacity by the
// Warehouse level with the grid and scroll bar it gives, selecting and
// withdrawing by rank, the withdrawals line, and the details of a stored item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/guild/guild_bank_page.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_upgrade_table.h"
#include "tests/client/windows/guild/guild_menu_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::rgba;

// The first slot's corner from the window's corner, in the 360-pixel window.
constexpr int kGridX = 23;
// Slots repeat every 34 pixels both ways, nine to a row, from this corner.
constexpr int kGridY = 112;

// Ranks count downwards in power here: 1 is in the leadership, 2 a Veteran and 3 a Member.
class GuildBankPage : public GuildMenuFixture {
 protected:
  // The level is written before the page opens and is drawn, so the first frame already shows the
  // right capacity. A failed ASSERT leaves only this helper, not the test that called it.
  void show_bank(int rank, int level) {
    join_guild(rank);
    guild().upgrade_levels[guild_upgrade::kWarehouse] = static_cast<std::uint16_t>(level);
    open_guild(10);
    ASSERT_EQ(menu().page, GuildMenuPage::Bank);
    frame();
  }
  // Fills the vault directly, with no server message. The returned reference is the live slot, so
  // later changes show in the next frame.
  GuildVaultSlot& store(int index, const std::string& name, int amount = 1) {
    GuildVaultSlot& slot = guild().vault[static_cast<std::size_t>(index)];
    slot.occupied = 1;
    set_guild_text(slot.item_name, name);
    slot.amount = amount;
    return slot;
  }
  // Takes the place in the visible grid, which equals the vault index only while the list is
  // unscrolled. Place 3 is tapped at (23 + 102 + 16, 112 + 16) = (141, 128), well inside the slot.
  void tap_slot(int visible) { tap_window(kGridX + 34 * (visible % 9) + 16, kGridY + 34 * (visible / 9) + 16); }
  // A slot's box may have either of two fill colours, so both are counted.
  std::size_t slots_drawn() { return shapes_of(rgba(0xFF0E1214)).size() + shapes_of(rgba(0xFF2D502D)).size(); }
  // The title colour is used for other shapes too; a width of 3 singles out the thumb. 0 means no
  // scroll bar was drawn.
  int thumb_height() {
    const auto thumbs = shapes_of(guild_palette::kTitle);
    for (const auto& s : thumbs) {
      if (s.width == 3) return s.height;
    }
    return 0;
  }
};

// Level 5 would make 125 but stops at 100, and a negative level gives 0, not a negative capacity.
TEST(GuildBankCapacity, GrowsTwentyFiveALevelUpToAHundred) {
  const int kCases[][2] = {{0, 0}, {1, 25}, {3, 75}, {4, 100}, {5, 100}, {9, 100}, {-1, 0}};
  for (const auto& c : kCases) EXPECT_EQ(guild_bank_capacity(c[0]), c[1]) << c[0];
}

TEST_F(GuildBankPage, TheGridAndScrollFollowTheWarehouseLevel) {
  struct Case {
    int level;
    std::size_t first_view;
    int most_scroll;
    std::size_t last_view;
    int thumb;
  };
  // Four rows of nine show at once. Level 3 has 75 slots in nine rows, so it scrolls 9 - 4 = 5
  // rows and ends on 75 - 45 = 30 slots. Level 4 has 100 in twelve rows: 8 rows of scroll, then
  // 100 - 72 = 28. Level 7 is capped to the same.
  const Case kCases[] = {{0, 0, 0, 0, 0}, {3, 36, 5, 30, 59}, {4, 36, 8, 28, 44}, {7, 36, 8, 28, 44}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.level);
    show_bank(2, c.level);
    EXPECT_EQ(slots_drawn(), c.first_view);
    EXPECT_EQ(thumb_height(), c.thumb);
    // Set far past the end without a wheel event; drawing the page pulls it back to the last full
    // view.
    menu().vault_scroll_row = 100;
    frame();
    EXPECT_EQ(menu().vault_scroll_row, c.most_scroll);
    EXPECT_EQ(slots_drawn(), c.last_view) << "the last row may be partial";
  }
  show_bank(2, 0);
  EXPECT_TRUE(drawn("0 / 0"));
}

TEST_F(GuildBankPage, AVeteransSecondTapWithdrawsAMembersClears) {
  show_bank(2, 1);
  store(3, "Long Sword");
  // The first tap only selects and sends nothing.
  EXPECT_TRUE(guild_sent(0, [&] { tap_slot(3); }).empty());
  EXPECT_EQ(menu().selected_vault_slot, 3);
  const auto sent = guild_sent(2, [&] { tap_slot(3); });
  // The withdrawal goes first and request 29 follows it. The former is a 6-byte header and a
  // 4-byte index, whose low byte is at 6.
  ASSERT_EQ(sub_types(sent), (std::vector<int>{33, 29}));
  EXPECT_EQ(sent[0].size(), 10u);
  EXPECT_EQ(sent[0][6], 3) << "the slot index";
  EXPECT_EQ(menu().selected_vault_slot, -1);

  // The rank changes while the page is open, so it has to be read at each tap and not kept from
  // opening.
  game.guild_rank = 3;
  tap_slot(3);
  EXPECT_TRUE(guild_sent(0, [&] { tap_slot(3); }).empty());
  EXPECT_EQ(menu().selected_vault_slot, -1) << "a Member's second tap only clears";
}

TEST_F(GuildBankPage, TheWithdrawalsLineTurnsRedAtTheLimitButWithdrawingGoesOn) {
  show_bank(2, 1);
  store(0, "Healing Potion", 30);
  // At the limit the line changes colour, but neither the button nor its request is held back on
  // the client.
  guild().withdrawals_today = 5;
  tap_slot(0);
  frame();
  const RecordedText* line = texts.last("Withdrawals: 5/5 today");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->colour.r, 0xDC);
  EXPECT_TRUE(drawn("WITHDRAW"));
  // Half of the 360-pixel window is 180, so the tap lands at (150, 472), inside the centred
  // button.
  EXPECT_EQ(sub_types(guild_sent(2, [&] { tap_window(180 - 80 + 50, 493 - 32 + 11); })), (std::vector<int>{33, 29}));
  game.guild_rank = 1;
  frame();
  EXPECT_FALSE(drawn("Withdrawals: 5/5 today")) << "shown to Veterans only";
}

TEST_F(GuildBankPage, TheDetailsNameTheItemItsAmountAndDepositor) {
  show_bank(3, 1);
  EXPECT_TRUE(drawn("Select an item to view details"));
  GuildVaultSlot& slot = store(5, "Bank Name", 12);
  set_guild_text(slot.added_by, "Bea");
  // A time is stored beside the name, so the later check can tell whether the date goes when the
  // depositor does.
  slot.added_at = 1'700'000'000;
  tap_slot(5);
  frame();
  EXPECT_TRUE(drawn("Bank Name")) << "no definition: the bank's own name";
  EXPECT_TRUE(drawn("Amount: 12"));
  EXPECT_TRUE(drawn("Added by: Bea"));
  EXPECT_FALSE(drawn("WITHDRAW")) << "a Member sees the contents only";
  EXPECT_FALSE(drawn("LOG"));

  set_guild_text(slot.added_by, "");
  frame();
  // rfind with position 0 matches only at the start of a text. "20" catches a date by its year:
  // with no depositor neither line is drawn, though the time is still set.
  EXPECT_TRUE(std::none_of(texts.draws.begin(), texts.draws.end(),
                           [](const RecordedText& t) { return t.text.rfind("Added by", 0) == 0 || t.text.rfind("20", 0) == 0; }));
  slot.occupied = 0;
  frame();
  EXPECT_TRUE(drawn("Select an item to view details")) << "a selection now on an empty slot";
}

// The weight of 5000 is 5.00 stone; five steps at 4 % each take 20 % off and leave 4.00.
TEST_F(GuildBankPage, ADefinedItemsLinesTakeTheLightEnchantmentOffItsWeight) {
  CItem& plate = define(50, "Plate Mail", 50, 2);
  plate.category = 2;
  plate.effect_value[0] = 10;
  plate.weight = 5000;
  plate.max_durability = 400;
  show_bank(3, 1);
  GuildVaultSlot& slot = store(0, "ignored");
  // The id ties the slot to the definition. Current durability comes from the slot and the maximum
  // from the definition, which gives 120/400.
  slot.item_id = 50;
  slot.durability = 120;
  // This value marks the enchantment as Light, and the next attribute holds its five steps.
  slot.attributes[1] = 6;
  slot.attributes[2] = 5;
  tap_slot(0);
  frame();
  EXPECT_FALSE(drawn("ignored")) << "a defined item goes by the builder's name";
  EXPECT_TRUE(drawn("Armor - Chest"));
  EXPECT_TRUE(drawn("Defense Ratio: +10%"));
  EXPECT_TRUE(drawn("Weight: 4.00 stone")) << "five Light steps take 20 % off";
  EXPECT_TRUE(drawn("Durability: 120/400"));
}

TEST_F(GuildBankPage, TheLeadershipOpensTheLog) {
  show_bank(1, 1);
  EXPECT_EQ(sub_types(guild_sent(1, [&] { tap_window(180 + 30 + 25, 493 - 32 + 11); })), std::vector<int>{54});
  // The page switches to the log with the request, not when an answer arrives.
  EXPECT_EQ(menu().mode, GuildMenuMode::BankLog);
}

}  // namespace
}  // namespace qm::test
