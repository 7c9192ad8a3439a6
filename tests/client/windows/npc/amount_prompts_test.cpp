// The three amount prompts in the running game screen: where they open, what
// they show and take as typing, what confirming sends, and how Enter and the
// game screen's pause reach them.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/amount_prompt.h"
#include "client/windows/npc/dialog_box_extract_currency.h"
#include "client/windows/npc/dialog_box_guild_bank_deposit_amount.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// The item number and the inventory slot of the stack the prompts ask about; the fixture's
// constructor puts the one into the other.
constexpr int kArrows = 40;
constexpr int kStackSlot = 4;

// Leading spaces and a sign are accepted, reading stops at the first character that is no digit,
// and text without a number is 0. C leaves atoi undefined outside the int range; here 2147483648,
// one past the top, gives 2147483647. Twenty nines exceed even 64 bits, so reading into a wider
// integer and then cutting it down would not be enough.
TEST(AmountPromptTyping, ReadsLikeAtoiButHoldsAtTheIntRange) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();
  const struct {
    const char* typed;
    std::int32_t value;
  } cases[] = {
      {"", 0},           {"abc", 0},           {"12abc", 12},
      {"  7", 7},        {"+5", 5},            {"-3", -3},
      {"0005", 5},       {"2147483647", kTop}, {"2147483648", kTop},
      {"99999999999999999999", kTop},          {"-99999999999999999999", kBottom},
  };
  for (const auto& c : cases) EXPECT_EQ(amount_prompt::read_typed_amount(c.typed), c.value) << c.typed;
}

// Starts each test with a stack of 30 arrows in the slot and gives the helpers that play the game
// screen's part: typing, Enter and taps measured from a prompt's corner.
class AmountPrompts : public qm::test::NpcWindowFixture {
 protected:
  AmountPrompts() {
    CItem& arrow = define_item(kArrows, "Arrow");
    arrow.stackable = 1;
    give_item(kStackSlot, kArrows, 30);
  }
  // One typing box serves all the prompts, so the tests ask whether it is bound to the game's
  // input text before they trust what it holds.
  text_input_manager& box() { return text_input_manager::instance(); }
  // Dereferences without a check, so the id must belong to a registered window.
  IDialogBox& prompt(int id) { return *dialogs().get_dialog(id); }
  DialogBox_ItemDropAmount& drop_prompt() { return window<DialogBox_ItemDropAmount>(DialogBox_ItemDropAmount::kId); }
  // One frame of the game screen's typing step.
  void typing_frame() { on_game->update_text_input(game.now_ms); }
  // Each character in a frame of its own, as the game screen takes them.
  void type(const std::u32string& chars) {
    for (const char32_t c : chars) {
      input()->begin_frame();
      input()->push_char(c);
      typing_frame();
    }
  }
  // A Backspace tap, then a frame without it, so the next tap is new.
  void backspace() {
    input()->begin_frame();
    input()->feed_key_down(8);
    input()->feed_key_up(8);
    typing_frame();
    input()->begin_frame();
    typing_frame();
  }
  void enter() {
    input()->begin_frame();
    input()->feed_key_down(13);
    // Enter is routed while the key is still down. The release afterwards lets the next call count
    // as a new press.
    on_game->route_enter();
    input()->feed_key_up(13);
  }
  void tap_in(int id, int dx, int dy) { tap(prompt(id).x + dx, prompt(id).y + dy); }
  // Flattens the requested sounds into category and number pairs, in the order they were asked
  // for, so they compare with a plain list.
  std::vector<std::pair<int, int>> sounds() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : AudioManager::instance().sound_requests()) out.emplace_back(r.category, r.sound_id);
    return out;
  }
};

TEST_F(AmountPrompts, TheStackPromptShowsTheGroupedCountAndStartsFromIt) {
  // Replaces the 30 arrows with a count long enough to need separators.
  give_item(kStackSlot, kArrows, 1234567);
  // The program's window is larger than the interface: the prompt still
  // stands in the middle of the 800 x 600 screen it is drawn on.
  ConfigManager::get().window.width = 1280;
  ConfigManager::get().window.height = 960;
  dialogs().enable_dialog(DialogBox_ItemDropAmount::kId, kStackSlot, 1234567, 0, nullptr);
  // On 800 x 600, x 230 and y 245 are the middle for a prompt of 340 x 110. Centred on the 1280 x
  // 960 window it would stand at 470, 425 instead.
  EXPECT_EQ(drop_prompt().x, 230);
  EXPECT_EQ(drop_prompt().y, 245);
  EXPECT_EQ(drop_prompt().slot, kStackSlot);
  // The typed text carries no separators; the grouped form is only for the label, because the box
  // takes digits alone.
  EXPECT_EQ(game.input_text(), "1234567");
  ASSERT_TRUE(box().is_bound_to(game.input_text()));
  hover(0, 0);
  EXPECT_NE(texts.last("1,234,567"), nullptr);
  EXPECT_NE(texts.last("Available: "), nullptr);
  EXPECT_NE(texts.last(" to drop?"), nullptr);
  EXPECT_NE(texts.last("Arrow"), nullptr);
  EXPECT_EQ(texts.last("1234567"), nullptr) << "the open box shows the typed text, not the window";
}

TEST_F(AmountPrompts, TypingTakesTwentyDigitsAtMostAndTakesThemBack) {
  dialogs().enable_dialog(DialogBox_ItemDropAmount::kId, kStackSlot, 30, 0, nullptr);
  // The box opens holding "30", which would otherwise stay in front of the typed digits.
  box().set_text("");
  // Letters, the minus sign, the space and the accented letter are all refused, leaving 1, 2, 3
  // and 4.
  type(U"a1-b2 3\u00e94");
  EXPECT_EQ(game.input_text(), "1234");
  backspace();
  backspace();
  EXPECT_EQ(game.input_text(), "12");
  // The box already holds "12", so 18 of the 25 nines fit before the limit of 20 characters.
  type(std::u32string(25, U'9'));
  EXPECT_EQ(game.input_text(), "12" + std::string(18, '9'));
  // Twenty nines confirm as the whole stack: nothing reads past the number.
  box().set_text(std::string(20, '9'));
  // Enter sends nothing and leaves the prompt open with its text. The guild bank prompt behaves
  // differently: it brings the same input down to its limit and sends that.
  const auto sent = sent_by(0, [&] { enter(); });
  EXPECT_TRUE(sent.empty()) << "an amount past every range is not sent";
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_ItemDropAmount::kId));
}

// The two ways out treat the slot's lock differently. Cancel gives it up, since nothing is under
// way, while a confirmed drop must hold it so the same stack cannot be used again before the
// answer.
TEST_F(AmountPrompts, CancelReleasesTheStackAndAConfirmedHandOverKeepsIt) {
  dialogs().enable_dialog(DialogBox_ItemDropAmount::kId, kStackSlot, 30, 0, nullptr);
  // The test takes the lock itself, so that there is one for Cancel to release.
  InventoryManager::instance().lock_slot(kStackSlot);
  tap_in(DialogBox_ItemDropAmount::kId, 177 + 44, 76 + 11);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ItemDropAmount::kId));
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kStackSlot));
  EXPECT_FALSE(box().active);

  // No lock is taken by the test this time; the one found at the end was set by the program.
  dialogs().enable_dialog(DialogBox_ItemDropAmount::kId, kStackSlot, 30, 0, nullptr);
  box().set_text("5");
  const auto sent = sent_by(1, [&] { tap_in(DialogBox_ItemDropAmount::kId, 75 + 44, 76 + 11); });
  const auto drops = commands(sent, 0x0A01);
  ASSERT_EQ(drops.size(), 1u);
  // The amount sits at byte 15 of the command and is the typed 5, not the 30 the prompt opened
  // with.
  EXPECT_EQ(u32_at(drops[0], 15), 5u);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ItemDropAmount::kId));
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(kStackSlot)) << "the drop holds the stack until answered";
}

// Dragging the prompt pauses its typing; letting go types on, and neither
// lets go of the stack.
TEST_F(AmountPrompts, PausingAndResumingKeepTheStackLocked) {
  dialogs().enable_dialog(DialogBox_ItemDropAmount::kId, kStackSlot, 30, 0, nullptr);
  InventoryManager::instance().lock_slot(kStackSlot);
  DialogBox_ItemDropAmount& p = drop_prompt();
  // Copied before the drag. p is a reference, so its x and y change as the prompt moves.
  const int grab_x = p.x + 20;
  const int grab_y = p.y + 5;
  hand(grab_x, grab_y, true);
  // Moving with the button held is what turns the press into a drag and pauses the typing.
  hand(grab_x + 30, grab_y + 20, true);
  ASSERT_EQ(p.state, DialogBox_ItemDropAmount::kPaused);
  EXPECT_FALSE(box().active);
  dialogs().enable_dialog(DialogBox_ItemDropAmount::kId, kStackSlot, 30, 0, nullptr);
  EXPECT_FALSE(box().active) << "opening it again while paused does not restart the typing";
  hand(grab_x + 30, grab_y + 20, false);
  ASSERT_EQ(p.state, DialogBox_ItemDropAmount::kTyping);
  ASSERT_TRUE(box().is_bound_to(game.input_text()));
  ASSERT_NE(box().active_box, nullptr);
  // p.x and p.y are the moved position here: the typing box has to be placed anew on resuming, or
  // it would stay where the prompt was before the drag.
  EXPECT_EQ(box().active_box->rect().x, p.x + 80);
  EXPECT_EQ(box().active_box->rect().y, p.y + 56);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(kStackSlot));
  // The text survived the pause as "30"; the x is refused and the 7 is added at its end.
  type(U"x7");
  EXPECT_EQ(game.input_text(), "307") << "the resumed box takes digits only";

  // Closed while paused: the game screen's business, the lock stays.
  hand(grab_x + 30, grab_y + 20, true);
  hand(grab_x + 60, grab_y + 40, true);
  ASSERT_EQ(p.state, DialogBox_ItemDropAmount::kPaused);
  dialogs().disable_dialog(DialogBox_ItemDropAmount::kId);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(kStackSlot));
  // The last drag was never let go, so the cursor's selection is cleared by hand for the tests
  // that follow.
  mouse_cursor::clear_selection();
}

// The sent amount is at least 1 and at most value1, or at most value2 when that is not zero and
// smaller. So "0" and "" send 1, "500" sends 30, and with a value2 of 10 it sends 10.
TEST_F(AmountPrompts, GuildBankDepositTakesAtLeastOneAndAtMostTheLimit) {
  const struct {
    const char* typed;
    int value1;
    int value2;
    std::uint32_t amount;
  } cases[] = {
      {"0", 30, 0, 1},  {"", 30, 0, 1},   {"12", 30, 0, 12},
      {"500", 30, 0, 30}, {"500", 30, 10, 10}, {"99999999999999999999", 30, 0, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs().enable_dialog(DialogBox_GuildBankDepositAmount::kId, 6, c.value1, c.value2, nullptr);
    // The box starts from value1 even when value2 sets a lower limit: with 30 and 10 it shows
    // "30", and the cut comes on confirming.
    EXPECT_EQ(game.input_text(), std::to_string(c.value1));
    ASSERT_TRUE(box().is_bound_to(game.input_text()));
    box().set_text(c.typed);
    // Confirming sends two messages, and their order counts: the deposit goes first and the
    // refresh after it.
    const auto sent = sent_by(2, [&] { tap_in(DialogBox_GuildBankDepositAmount::kId, 75 + 44, 76 + 11); });
    ASSERT_EQ(sent.size(), 2u);
    const Bytes& deposit = sent[0];
    ASSERT_EQ(deposit.size(), 14u);
    EXPECT_EQ(u32_at(deposit, 0), 0x1C000003u);
    EXPECT_EQ(u16_at(deposit, 4), 31);
    EXPECT_EQ(deposit[6], 6);
    // Joined with OR, the three bytes after the slot are zero only if each of them is.
    EXPECT_EQ(deposit[7] | deposit[8] | deposit[9], 0);
    EXPECT_EQ(u32_at(deposit, 10), c.amount);
    const Bytes& refresh = sent[1];
    ASSERT_EQ(refresh.size(), 6u);
    EXPECT_EQ(u32_at(refresh, 0), 0x1C000003u);
    EXPECT_EQ(u16_at(refresh, 4), 29);
    // The next pass depends on this, because a prompt that is still open would keep its old slot
    // and limit.
    EXPECT_FALSE(dialogs().is_enabled(DialogBox_GuildBankDepositAmount::kId));
    EXPECT_FALSE(box().active);
  }
}

// Type 1 draws on Contribution and type 0 on Majestic. With a balance of 0 the rule of at least
// one does not apply: the prompt closes without a command or a sound. Sending does not lower the
// balance here, so after 200 and 1 have gone out the last case is still cut to the full 500.
TEST_F(AmountPrompts, ExtractingSendsTheCommandWithoutAClientTime) {
  player().contribution = 0;
  on_game->majestic_points = 500;
  const struct {
    int type;
    const char* typed;
    std::uint32_t kind;
    std::uint32_t amount;  // 0: nothing is sent
  } cases[] = {
      {1, "5", 1, 0},        // no Contribution to extract
      {0, "200", 0, 200},    // Majestic
      {0, "0", 0, 1},        // at least one
      {0, "999999", 0, 500}, // at most the balance
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Requests pile up in the shared audio manager, so each case starts from none.
    AudioManager::instance().clear_sound_requests();
    dialogs().enable_dialog(DialogBox_ExtractCurrency::kId, c.type, 0, 0, nullptr);
    box().set_text(c.typed);
    const auto sent = sent_by(c.amount != 0 ? 1 : 0, [&] { tap_in(DialogBox_ExtractCurrency::kId, 65 + 44, 84 + 11); });
    EXPECT_FALSE(dialogs().is_enabled(DialogBox_ExtractCurrency::kId));
    if (c.amount == 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(sounds().empty());
      // Without a command there is no message to take apart below.
      continue;
    }
    const auto extracts = commands(sent, 2749);
    ASSERT_EQ(extracts.size(), 1u);
    const Bytes& m = extracts[0];
    ASSERT_EQ(m.size(), 27u);
    EXPECT_EQ(u16_at(m, 6), 120);
    EXPECT_EQ(u16_at(m, 8), 130);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(u32_at(m, 11), c.kind);
    EXPECT_EQ(u32_at(m, 15), c.amount);
    EXPECT_EQ(u32_at(m, 19), 0u);
    EXPECT_EQ(u32_at(m, 23), 0u) << "bytes 23 to 26 carry no client time";
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
  }
  player().contribution = 70;
  dialogs().enable_dialog(DialogBox_ExtractCurrency::kId, 1, 0, 0, nullptr);
  EXPECT_EQ(game.input_text(), "70") << "the box starts from the balance";
}

TEST_F(AmountPrompts, EnterConfirmsTheGuildAndExtractPromptsOnlyOnTop) {
  // Gives the extract prompt a balance, because without one confirming sends nothing.
  on_game->majestic_points = 40;
  for (const int id : {DialogBox_GuildBankDepositAmount::kId, DialogBox_ExtractCurrency::kId}) {
    SCOPED_TRACE(id);
    dialogs().enable_dialog(id, 3, 8, 0, nullptr);
    // Another window is opened only to cover the prompt. Enter must then leave it open and unsent,
    // and confirm it once the cover is gone.
    dialogs().enable_dialog(21, 0, 0, 0, nullptr);
    ASSERT_NE(dialogs().get_top_dialog_id(), id);
    EXPECT_TRUE(sent_by(0, [&] { enter(); }).empty());
    EXPECT_TRUE(dialogs().is_enabled(id));
    dialogs().disable_dialog(21);
    ASSERT_EQ(dialogs().get_top_dialog_id(), id);
    EXPECT_FALSE(sent_by(1, [&] { enter(); }).empty());
    EXPECT_FALSE(dialogs().is_enabled(id));
  }
}

// The window framework opens the window under a dropped item again with no
// values: an open prompt keeps what it asks about.
TEST_F(AmountPrompts, AnOpenPromptKeepsItsStackWhenOpenedAgain) {
  dialogs().enable_dialog(DialogBox_GuildBankDepositAmount::kId, 6, 30, 0, nullptr);
  box().set_text("12");
  // If these zeros were taken over, the deposit would turn to slot 0 with a limit of 0 and the
  // typed "12" would be lost.
  dialogs().enable_dialog(DialogBox_GuildBankDepositAmount::kId, 0, 0, 0, nullptr);
  const auto& deposit = window<DialogBox_GuildBankDepositAmount>(DialogBox_GuildBankDepositAmount::kId);
  EXPECT_EQ(deposit.slot, 6);
  EXPECT_EQ(deposit.count_limit, 30);
  EXPECT_EQ(game.input_text(), "12");
}

}  // namespace
