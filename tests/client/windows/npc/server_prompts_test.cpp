// The resurrection and exchange prompts in the running game screen: what
// each button sends, when a click is taken and what closes them.
#include <gtest/gtest.h>

#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/windows/npc/dialog_box_confirm_exchange.h"
#include "client/windows/npc/dialog_box_resurrect.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

class ServerPrompts : public qm::test::NpcWindowFixture {
 protected:
  // Goes in through the game's general message entry, so the notice is also routed by its id
  // before its sub code is looked at.
  void server_notice(std::uint16_t sub_code) {
    MessageBuilder m(qm::test::kNotifyId, sub_code);
    m.u32(6, 0);
    game.on_game_message(m.size(), m.data());
  }
  // Counts the requests equal to the pair {2, 14} and passes over other sounds, so a test can
  // demand exactly one click.
  int click_sounds() const {
    int n = 0;
    for (const auto& s : sounds()) n += s == std::pair<int, int>{2, 14} ? 1 : 0;
    return n;
  }
};

// ---------------------------------------------------------------- resurrection

class ResurrectPrompt : public ServerPrompts {
 protected:
  DialogBox_Resurrect& prompt() { return window<DialogBox_Resurrect>(DialogBox_Resurrect::kId); }
  void at(int dx, int dy) { tap(prompt().x + dx, prompt().y + dy); }
};

TEST_F(ResurrectPrompt, EachAnswerSendsItsSixByteMessageAndCloses) {
  const struct {
    const char* name;
    int dx;
    std::uint32_t id;
  } cases[] = {{"Yes", 30 + 10, 0x0FC94214}, {"No", 170 + 74, 0x0FC94215}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer before has closed the prompt, so each case needs a new offer from the server.
    server_notice(3049);
    ASSERT_TRUE(window_open(DialogBox_Resurrect::kId));
    hover(0, 0);
    const std::vector<Bytes> sent = sent_by(1, [&] { at(c.dx, 55 + 10); });
    // The answers are plain messages told apart by their ids, so the raw list is checked, without
    // filtering by command. This also shows that nothing else was sent.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 6u);
    EXPECT_EQ(u32_at(sent[0], 0), c.id);
    EXPECT_EQ(u16_at(sent[0], 4), 0u);
    EXPECT_FALSE(window_open(DialogBox_Resurrect::kId));
  }
}

TEST_F(ResurrectPrompt, OpeningClearsTheSkillInUseAndASecondOfferDoesNotMoveIt) {
  on_game->skill_in_use = 1;
  server_notice(3049);
  EXPECT_EQ(on_game->skill_in_use, 0);
  EXPECT_EQ(prompt().x, 185);
  EXPECT_EQ(prompt().y, 100);
  // Moved away from the opening position, so that a second offer placing the prompt anew would be
  // seen.
  prompt().x = 300;
  prompt().y = 250;
  // Set again because the first offer cleared it; staying 1 shows that the second offer does not
  // run the opening steps.
  on_game->skill_in_use = 1;
  server_notice(3049);
  EXPECT_EQ(prompt().x, 300);
  EXPECT_EQ(prompt().y, 250);
  EXPECT_EQ(on_game->skill_in_use, 1) << "an open prompt is left as it is";
}

TEST_F(ResurrectPrompt, OtherClicksAndClosesSendNothing) {
  server_notice(3049);
  hover(0, 0);
  const std::vector<Bytes> sent = sent_by(0, [&] {
    at(130, 20);         // the text, between the buttons' rows
    at(30 + 75, 55 + 5);  // just right of Yes
    // Closing the prompt from code counts as neither answer, so No may not be sent for it.
    dialogs().disable_dialog(DialogBox_Resurrect::kId);
  });
  EXPECT_TRUE(sent.empty());
}

// ---------------------------------------------------------------- exchange confirmation

class ExchangePrompt : public ServerPrompts {
 protected:
  // The confirmation is opened last, above the exchange window and window 22. The two coordinates
  // differ, so a mix-up of them in a message would show.
  ExchangePrompt() {
    dialogs().enable_dialog(dialog_id::kExchange, 0, 0, 0, nullptr);
    dialogs().enable_dialog(22, 0, 0, 0, nullptr);
    dialogs().enable_dialog(DialogBox_ConfirmExchange::kId, 0, 0, 0, nullptr);
    player().x = 41;
    player().y = 42;
    hover(0, 0);
  }
  DialogBox_ConfirmExchange& prompt() { return window<DialogBox_ConfirmExchange>(DialogBox_ConfirmExchange::kId); }
  DialogBox_Exchange& exchange() { return window<DialogBox_Exchange>(dialog_id::kExchange); }
  // An item placed in a trade slot: own slots keep the inventory slot offered.
  void place(int slot, int inventory_slot, int count) {
    // Written straight into the trade window, without messages from the server. Slot 0 serves as
    // the player's own offer and slot 4 as the other side's, which has no inventory slot and
    // passes -1.
    TradeSlot& s = exchange().slots[static_cast<std::size_t>(slot)];
    s.state = 0;
    s.inventory_slot = inventory_slot;
    s.count = count;
    s.item_id = 12;
  }
  // The count handed to sent_by is 0 even for answers that do send something, so callers must
  // check the returned messages themselves.
  std::vector<Bytes> answer(int dx) {
    return sent_by(0, [&] { tap(prompt().x + dx, prompt().y + 55 + 10); });
  }
  static constexpr int kYes = 30 + 10;
  static constexpr int kNo = 170 + 10;
};

TEST_F(ExchangePrompt, YesWithoutTheOtherSidesOfferStaysAskingAndSendsNothing) {
  place(0, 7, 3);
  const std::vector<Bytes> sent = answer(kYes);
  EXPECT_TRUE(sent.empty());
  // Stage 1 is asking and stage 2 waiting; without an offer from the other side the press leaves
  // both the prompt and the trade window unchanged.
  EXPECT_EQ(prompt().stage, 1);
  EXPECT_EQ(exchange().mode(), 0);
  EXPECT_TRUE(window_open(DialogBox_ConfirmExchange::kId));
}

TEST_F(ExchangePrompt, YesWithBothOffersSendsTheOwnOfferAndWaits) {
  place(0, 7, 3);
  place(4, -1, 1);
  const auto sent = commands(answer(kYes), 2592);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 27u);
  // Bytes 6 and 8 hold the player's position set in the constructor.
  EXPECT_EQ(u16_at(sent[0], 6), 41u);
  EXPECT_EQ(u16_at(sent[0], 8), 42u);
  // The offer came from inventory slot 7, and that number does not appear here; the 3 after it is
  // the count of the offer.
  EXPECT_EQ(u32_at(sent[0], 11), 0u) << "the trade window's readiness, not the inventory slot";
  EXPECT_EQ(u32_at(sent[0], 15), 3u);
  EXPECT_EQ(u32_at(sent[0], 19), 0u);
  EXPECT_EQ(prompt().stage, 2);
  EXPECT_EQ(exchange().mode(), 2);
  EXPECT_TRUE(exchange().own_ready);
  EXPECT_EQ(click_sounds(), 1);

  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Waiting for response..."), nullptr);
  EXPECT_EQ(texts.last("Do you really want to exchange?"), nullptr);
  // The point where No stood is tapped again: while waiting it must neither cancel nor close.
  EXPECT_TRUE(answer(kNo).empty()) << "no buttons while waiting";
  EXPECT_TRUE(window_open(DialogBox_ConfirmExchange::kId));
}

TEST_F(ExchangePrompt, NoClosesTheExchangeAndTheMapAndCancels) {
  const auto sent = commands(answer(kNo), 2593);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u32_at(sent[0], 11), 0u);
  EXPECT_EQ(u32_at(sent[0], 15), 0u);
  EXPECT_FALSE(window_open(DialogBox_ConfirmExchange::kId));
  EXPECT_FALSE(window_open(dialog_id::kExchange));
  // Window 22 is the map, which goes together with the exchange.
  EXPECT_FALSE(window_open(22));
  EXPECT_EQ(click_sounds(), 1);
}

TEST_F(ExchangePrompt, TheCancelAndDoneNoticesCloseItAndTheNextExchangeAsksAgain) {
  for (const std::uint16_t sub_code : {std::uint16_t{2912}, std::uint16_t{2913}}) {
    SCOPED_TRACE(sub_code);
    dialogs().enable_dialog(DialogBox_ConfirmExchange::kId, 0, 0, 0, nullptr);
    // Put to waiting by hand, which saves building both offers; the opening below must then bring
    // it back to asking.
    prompt().stage = 2;
    server_notice(sub_code);
    EXPECT_FALSE(window_open(DialogBox_ConfirmExchange::kId));
    dialogs().enable_dialog(DialogBox_ConfirmExchange::kId, 0, 0, 0, nullptr);
    EXPECT_EQ(prompt().stage, 1);
    // Closed again so that the pass for the second notice begins with a real opening.
    dialogs().disable_dialog(DialogBox_ConfirmExchange::kId);
  }
}

}  // namespace
