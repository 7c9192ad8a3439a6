// The stable window in the running game screen: opened as the stableman's
// menu opens it, clicked and dragged by the player's hand, its purchase read
// back at the scripted server and its answer fed through the dispatcher.
#include "client/windows/mounts/stable_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/base/rand_source.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/rand_script.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

constexpr int kGold = 90;
// Added to a mount's type, so types 1 to 24 become items 3001 to 3024.
constexpr int kMountItemFirst = 3000;
// Press point for the drag test, measured from the window's corner. It lies inside the preview,
// and so do the points 60 pixels right and 30 pixels left of it that the drags reach.
constexpr int kPreviewPressX = 170;
constexpr int kPreviewPressY = 200;

// Drives the real dialog through simulated taps, hovers and drags. The helpers take offsets from
// the window's corner, so open() must run before at(), because opening is what places the window.
class StableWindow : public qm::test::NpcWindowFixture {
 protected:
  StableWindow() {
    define_item(kGold, "Gold");
    // One mount item per offered mount, as the server's item table has them.
    for (int type = 1; type <= 24; ++type) {
      // The item id and effect_value[0] both carry the mount's type: mount 9 is item 3009 with
      // effect value 9. own_mount() relies on that sum to find the item.
      CItem& item = define_item(kMountItemFirst + type, "Mount Whistle " + std::to_string(type));
      item.effect_type = 56;
      item.effect_value[0] = static_cast<std::int16_t>(type);
    }
  }
  DialogBox_Stable& stable() { return window<DialogBox_Stable>(DialogBox_Stable::kId); }
  void open() {
    dialogs().enable_dialog(DialogBox_Stable::kId, 0, 0, 0, nullptr);
    // Runs a frame with the pointer at the screen's corner, outside the window, whose own corner
    // lands at 49, 44, so no card or button starts out hovered.
    hover(0, 0);
  }
  void at(int dx, int dy) { tap(stable().x + dx, stable().y + dy); }
  void own_mount(int slot, int type) { give_item(slot, kMountItemFirst + type); }
  // Slot 40 lies beyond slots 0 to 23, which the mounts fill when every one is owned. Tests that
  // need several stacks name their slots.
  void gold(std::uint64_t amount, int slot = 40) { give_item(slot, kGold, amount); }
  bool dispatch(const qm::test::MessageBuilder& m) { return game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()); }
  // Builds the server's answer: result code in byte 6, mount id in byte 7, eight bytes in all.
  qm::test::MessageBuilder result(std::uint8_t code, std::uint8_t mount) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, DialogBox_Stable::kNotifyPurchaseResult);
    m.u8(6, code).u8(7, mount);
    return m;
  }
  // Forgets the text recorded so far and draws again, so a match can only come from the window's
  // present state. The text counts whether it was recorded in pieces or as a whole.
  bool drawn(const std::string& text) {
    texts.clear();
    hover(0, 0);
    return !texts.pieces_of(text).empty() || texts.last(text) != nullptr;
  }
};

// Rows follow the table's order, not the mount ids: mounts 1 and 21 fill rows 0 and 1, so row 2 is
// the first one free to buy.
TEST_F(StableWindow, OpensCentredOnTheFirstMountNotOwned) {
  own_mount(0, 1);
  own_mount(1, 21);
  open();
  EXPECT_EQ(stable().x, (800 - 701) / 2);
  EXPECT_EQ(stable().y, (600 - 491) / 2 - 10);
  EXPECT_EQ(stable().selected_row, 2);
  EXPECT_EQ(stable().tab, 0);
  EXPECT_EQ(stable().preview_direction, 4);
}

// With no unowned row to find, the selection falls back to row 0 instead of staying unset.
TEST_F(StableWindow, EveryMountOwnedSelectsTheFirstRow) {
  for (int type = 1; type <= 24; ++type) own_mount(type - 1, type);
  open();
  EXPECT_EQ(stable().selected_row, 0);
  EXPECT_TRUE(drawn("IN YOUR STABLES"));
}

TEST_F(StableWindow, TabsListTheirRowsInTableOrder) {
  open();
  struct Case {
    int tab;
    std::vector<int> rows;
    int grid_rows;
  };
  // Four cards fill a grid row, so nine mounts take three grid rows and six take two. The three
  // lists together hold each of the 24 rows exactly once.
  const Case cases[] = {
      {1, {0, 1, 4, 5, 17, 18, 19, 20, 21}, 3},
      {2, {6, 7, 8, 9, 12, 13, 14, 15, 16}, 3},
      {3, {2, 3, 10, 11, 22, 23}, 2},
  };
  for (const Case& c : cases) {
    at(340 + 88 * c.tab + 10, 96 + 10);
    EXPECT_EQ(stable().tab, c.tab);
    EXPECT_EQ(stable().visible_rows(), c.rows) << c.tab;
    EXPECT_EQ(stable().grid_rows(), c.grid_rows) << c.tab;
  }
  // Tab 0 lists the whole table: 24 cards at four to a row make six grid rows.
  at(340 + 10, 96 + 10);
  EXPECT_EQ(stable().visible_rows().size(), 24u);
  EXPECT_EQ(stable().grid_rows(), 6);
}

TEST_F(StableWindow, ExoticTabShowsNoScrollBarAndAllScrollsToRowThree) {
  open();
  at(340 + 88 * 3 + 10, 106);
  recorded().shapes.clear();
  hover(0, 0);
  // Recognises the scroll thumb by its column, its width of 3 and its colour, as the recorded
  // shapes carry no names. The shape list has to be cleared before the redraw, or a thumb from an
  // earlier frame would match.
  const auto thumb_colour = [&] {
    for (const auto& shape : recorded().shapes) {
      if (shape.x == stable().x + 684 && shape.width == 3 && shape.color.r == 232 && shape.color.g == 196) return true;
    }
    return false;
  };
  EXPECT_FALSE(thumb_colour());
  at(340 + 10, 106);
  const int gx = stable().x + 400;
  const int gy = stable().y + 200;
  // Six notches down are more than the list can take. Each gets its own input frame and moves one
  // grid row, and first_row stops at 3, where the last three of the six rows are in view.
  for (int i = 0; i < 6; ++i) {
    input()->begin_frame();
    input()->feed_mouse_position(gx, gy);
    input()->feed_wheel(-120);
    dialogs().update_all();
  }
  EXPECT_EQ(stable().first_row, 3);
  input()->begin_frame();
  input()->feed_mouse_position(gx, gy);
  input()->feed_wheel(120);
  dialogs().update_all();
  EXPECT_EQ(stable().first_row, 2);
  recorded().shapes.clear();
  hover(0, 0);
  EXPECT_TRUE(thumb_colour());
}

TEST_F(StableWindow, CardClickSelectsItsRowAndTheSelectedCardIsSilent) {
  open();
  // Drops the sounds requested while opening, so that what is found below comes from the click.
  // The same is done before the second click.
  AudioManager::instance().clear_sound_requests();
  // The second card of the first grid row.
  at(340 + 87 + 40, 126 + 50);
  EXPECT_EQ(stable().selected_row, 1);
  EXPECT_FALSE(sounds().empty());
  AudioManager::instance().clear_sound_requests();
  at(340 + 87 + 40, 126 + 50);
  EXPECT_EQ(stable().selected_row, 1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(StableWindow, GoldEqualToThePriceOpensTheConfirmBox) {
  gold(5000000);
  open();
  // Nothing is owned, so row 0 is selected, at 5,000,000. The gold matches that exactly, which
  // shows the comparison lets equality through and leaves 0.
  at(498 + 20, 448 + 10);
  ASSERT_TRUE(stable().confirm_open);
  EXPECT_TRUE(drawn("Gold left: 0"));
  // The header writes its title in capitals.
  EXPECT_TRUE(drawn("BUY THIS MOUNT?"));
}

TEST_F(StableWindow, TooLittleGoldShakesAndSaysWhatIsMissing) {
  gold(4999998, 10);
  give_item(11, kGold, 1);  // every stack counts
  gold(1, 12);
  open();
  // The three stacks add up to 4,999,998 + 1 + 1 = 5,000,000, which leaves 95,000,000 missing.
  stable().selected_row = 20;  // 100,000,000
  const auto sent = sent_by(0, [&] { at(498 + 20, 448 + 10); });
  EXPECT_TRUE(commands(sent, DialogBox_Stable::kCmdBuyMount).empty());
  EXPECT_FALSE(stable().confirm_open);
  EXPECT_EQ(stable().shake_start_ms, now);
  EXPECT_EQ(stable().price_message(), "You need 95,000,000 more gold");
  stable().selected_row = 0;
  gold(0, 12);  // a stack of nothing counts one, as every inventory count does
  player().inventory[11].reset();
  EXPECT_EQ(stable().player_gold(), 4999999u);
  // 4,999,998 plus the one counted for the empty stack is 4,999,999, one short of row 0's price.
  EXPECT_EQ(stable().price_message(), "You need 1 more gold");
  player().inventory[10].reset();
  player().inventory[12].reset();
  EXPECT_TRUE(drawn("You need 5,000,000 more gold"));
}

// A plain 64-bit sum of the two stacks would wrap to UINT64_MAX - 1. The count must stop at the
// maximum instead.
TEST_F(StableWindow, GoldCountSaturatesInsteadOfWrapping) {
  gold(UINT64_MAX, 1);
  gold(UINT64_MAX, 2);
  open();
  EXPECT_EQ(stable().player_gold(), UINT64_MAX);
}

TEST_F(StableWindow, BuySendsThePurchaseWithTheMountIdAndWaits) {
  gold(50000000);
  player().tile_x = 71;
  player().tile_y = 83;
  open();
  stable().selected_row = 17;  // mount 3
  at(498 + 20, 448 + 10);
  ASSERT_TRUE(stable().confirm_open);
  const auto sent = commands(sent_by(1, [&] { at(210 + 20, 272 + 10); }), DialogBox_Stable::kCmdBuyMount);
  ASSERT_EQ(sent.size(), 1u);
  // The message carries the player's tile at bytes 6 and 8, a zero at byte 10 and the mount id as
  // 32 bits at byte 11. The id is 3, not the row number 17, so the server needs no knowledge of
  // the window's order.
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u16_at(m, 6), 71);
  EXPECT_EQ(u16_at(m, 8), 83);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), 3u);
  EXPECT_TRUE(std::all_of(m.begin() + 15, m.begin() + 23, [](std::uint8_t b) { return b == 0; }));
  EXPECT_FALSE(stable().confirm_open);
  EXPECT_TRUE(stable().purchase_pending);
  EXPECT_TRUE(drawn("..."));
  // While pending the button does nothing.
  at(498 + 20, 448 + 10);
  EXPECT_FALSE(stable().confirm_open);
  // Without an answer the wait lasts through 5000 ms and ends at 5001, so a lost reply can't block
  // the button for good.
  now += 5000;
  dialogs().update_all();
  EXPECT_TRUE(stable().purchase_pending);
  now += 1;
  dialogs().update_all();
  EXPECT_FALSE(stable().purchase_pending);
}

TEST_F(StableWindow, CancelAndTheConfirmCloseSendNothing) {
  gold(50000000);
  open();
  at(498 + 20, 448 + 10);
  const auto sent = sent_by(0, [&] { at(360 + 20, 272 + 10); });
  EXPECT_TRUE(commands(sent, DialogBox_Stable::kCmdBuyMount).empty());
  EXPECT_FALSE(stable().confirm_open);
  EXPECT_FALSE(stable().purchase_pending);
}

TEST_F(StableWindow, SuccessSelectsTheBoughtMountEvenOnAnotherTab) {
  qm::test::RandScript script({}, 1);  // 1 % 3 != 0: only the burst's particles
  open();
  at(340 + 88 * 2 + 10, 106);  // Felines
  // Set by hand in place of a real purchase, so the test can see the answer clear it.
  stable().purchase_pending = true;
  ASSERT_TRUE(dispatch(result(0, 9)));
  // Mount 9 sits in row 20, which the Felines tab doesn't list. The selection is a table row, not
  // a position within the tab.
  EXPECT_EQ(stable().selected_row, 20);
  EXPECT_FALSE(stable().purchase_pending);
  EXPECT_EQ(stable().reveal_start_ms, now);
  EXPECT_EQ(stable().banner_mount, 9);
  EXPECT_EQ(stable().particles.size(), 70u);
  EXPECT_TRUE(drawn("Joined your stables!"));
  now += 2600;
  hover(0, 0);
  // A start time of 0 means no banner is showing.
  EXPECT_EQ(stable().banner_start_ms, 0);
}

TEST_F(StableWindow, RefusalsShowTheirTextEvenWhileClosed) {
  struct Case {
    std::uint8_t code;
    const char* text;
  };
  const Case cases[] = {{1, "You are too far from the Stableman."},
                        {2, "Not enough gold."},
                        {3, "Your bag is full."},
                        {7, "The Stableman can't sell that mount."}};
  open();
  // The answer can arrive after the player has closed the window, so the handler must still clear
  // the pending flag and post the text.
  dialogs().disable_dialog(DialogBox_Stable::kId);
  for (const Case& c : cases) {
    stable().purchase_pending = true;
    ASSERT_TRUE(dispatch(result(c.code, 1)));
    EXPECT_FALSE(stable().purchase_pending);
    EXPECT_EQ(stable().error_text, c.text);
    EXPECT_TRUE(posted(c.text)) << c.text;
  }
}

TEST_F(StableWindow, AnUnknownMountKeepsTheSelectionAndAShortAnswerIsIgnored) {
  open();
  stable().selected_row = 5;
  // No row holds mount 30. The lookup gives -1 for an unknown id, and that must not reach
  // selected_row.
  ASSERT_TRUE(dispatch(result(0, 30)));
  EXPECT_EQ(stable().selected_row, 5);
  stable().purchase_pending = true;
  qm::test::MessageBuilder short_one(qm::test::kNotifyId, DialogBox_Stable::kNotifyPurchaseResult);
  short_one.u8(6, 0);
  ASSERT_EQ(short_one.size(), 7u);
  // Seven bytes hold the code but not the mount. The message still counts as handled, yet its
  // success code must not end the pending purchase.
  ASSERT_TRUE(dispatch(short_one));
  EXPECT_TRUE(stable().purchase_pending);
  EXPECT_EQ(stable().selected_row, 5);
}

TEST_F(StableWindow, ErrorTextShowsForFourSeconds) {
  open();
  ASSERT_TRUE(dispatch(result(2, 1)));
  EXPECT_EQ(stable().price_message(), "Not enough gold.");
  now += 4000;
  // At exactly 4000 ms the refusal is already gone and the price message returns to the missing
  // gold.
  EXPECT_EQ(stable().price_message(), "You need 5,000,000 more gold");
}

TEST_F(StableWindow, DragOfSixtyPixelsTurnsTwoStepsAndKeepsTheRest) {
  open();
  stable().preview_direction = 7;
  const int px = stable().x + kPreviewPressX;
  const int py = stable().y + kPreviewPressY;
  hand(px, py, true);
  ASSERT_TRUE(stable().dragging);
  hand(px + 60, py, true);
  // A step takes 26 pixels, so 60 pixels make two steps with 8 left over. Direction 7 goes to 8,
  // then wraps to 1.
  EXPECT_EQ(stable().preview_direction, 1);
  EXPECT_EQ(stable().drag_accumulator, 8);
  // Placed 1200 ms ahead of the clock, so the preview doesn't start turning by itself right after
  // the player has turned it.
  EXPECT_EQ(stable().last_turn_ms, now + 1200);
  hand(px + 60, py, false);
  EXPECT_FALSE(stable().dragging);
  // Dragging left from 1 wraps to 8.
  hand(px, py, true);
  // The 8 pixels left from the first drag don't carry over. Counted from zero, -30 makes one step
  // and leaves -4, whereas 8 - 30 = -22 would fall short of a step.
  hand(px - 30, py, true);
  EXPECT_EQ(stable().preview_direction, 8);
  EXPECT_EQ(stable().drag_accumulator, -4);
  hand(px - 30, py, false);
}

TEST_F(StableWindow, TurnsByItselfAfterMoreThan1299Ms) {
  open();
  stable().preview_direction = 8;
  now += 1299;
  dialogs().update_all();
  EXPECT_EQ(stable().preview_direction, 8);
  // The comparison is strict: 1299 ms leaves the direction alone and 1300 turns it, here from 8
  // round to 1.
  now += 1;
  dialogs().update_all();
  EXPECT_EQ(stable().preview_direction, 1);
  EXPECT_EQ(stable().last_turn_ms, now);
}

TEST_F(StableWindow, PreviewButtonsSetTheirState) {
  open();
  // The offsets add up button widths and 4-pixel gaps from the left edge at 12, so Gallop starts
  // at 12 + 56 + 4 = 72. A changed width moves every button after it.
  at(12 + 56 + 4 + 10, 308 + 10);  // Gallop
  EXPECT_EQ(stable().preview_mode, 1);
  at(12 + 10, 308 + 10);  // Idle
  EXPECT_EQ(stable().preview_mode, 0);
  at(12 + 56 + 4 + 62 + 4 + 10, 318);  // Rider
  EXPECT_TRUE(stable().rider);
  at(12 + 56 + 4 + 62 + 4 + 56 + 4 + 10, 318);  // Combat
  EXPECT_TRUE(stable().combat);
  AudioManager::instance().clear_sound_requests();
  at(12 + 56 + 4 + 62 + 4 + 56 + 4 + 64 + 4 + 10, 318);  // Sound: no click sound
  EXPECT_TRUE(sounds().empty());
}

TEST_F(StableWindow, ParticlesMoveFadeAndLeaveInOrder) {
  open();
  qm::test::RandScript script({}, 1);  // 1 % 3 != 0: no sparkle joins
  stable().particles.clear();
  StableParticle slow;
  slow.x = 20;
  slow.y = 100;
  slow.vy = -0.01f;
  slow.life = 0.055f;
  StableParticle fast = slow;
  fast.vy = -0.1f;
  fast.life = 1.0f;
  stable().particles = {slow, fast};
  // Both clocks start at now, so the update below measures its step from here.
  stable().last_update_ms = now;
  stable().last_sparkle_ms = now;
  now += 500;  // counted as 100 ms
  dialogs().update_all();
  ASSERT_EQ(stable().particles.size(), 2u);
  // The capped step gives 100 - 0.01 * 100 = 99. This particle loses 0.0005 of life per ms, from
  // 0.055 to 0.005, while the other loses 0.0009 per ms.
  EXPECT_FLOAT_EQ(stable().particles[0].y, 99.0f);
  EXPECT_NEAR(stable().particles[0].life, 0.005f, 1e-4f);
  EXPECT_NEAR(stable().particles[1].life, 1.0f - 0.0009f * 100.0f, 1e-4f);
  // Outside the preview rectangle it keeps moving.
  EXPECT_FLOAT_EQ(stable().particles[1].y, 90.0f);
  // Another 16 ms costs the slow particle 0.008, more than the 0.005 it has left, so it is removed
  // and the fast one moves up to index 0.
  now += 16;
  dialogs().update_all();
  ASSERT_EQ(stable().particles.size(), 1u);
  EXPECT_LT(stable().particles[0].y, 90.0f);
}

TEST(StablePreview, DirectionsWrapBothWays) {
  struct Case {
    int from;
    int steps;
    int to;
  };
  // Directions run from 1 to 8 with no 0: from 2, three steps back pass 1 and 8 and end at 7.
  // Eight steps are a full turn.
  const Case cases[] = {{8, 1, 1}, {1, -1, 8}, {4, 2, 6}, {2, -3, 7}, {5, 8, 5}};
  for (const Case& c : cases) EXPECT_EQ(turn_direction(c.from, c.steps), c.to) << c.from << " " << c.steps;
}

TEST(StablePreview, BackdropIsLitInTheConeAndDarkInTheCorners) {
  const auto& image = stable_preview_background();
  ASSERT_EQ(image.size(), 316u * 206u * 4u);
  // Points at the four bytes of the pixel in row i, column j: red, green, blue, then alpha.
  const auto px = [&](int i, int j) { return &image[(static_cast<std::size_t>(i) * 316 + j) * 4]; };
  // Top centre: base 42,33,18 plus the cone's full 0.2.
  EXPECT_EQ(px(0, 158)[0], static_cast<std::uint8_t>(42.0f - 24.0f * (std::hypot(0.0f, 79.0f * 1.1f) / 230.0f / 0.55f) + 51.0f));
  EXPECT_EQ(px(0, 0)[3], 255);
  EXPECT_LT(px(205, 0)[0], 10);
  // The platform's centre takes the disc's own colour.
  EXPECT_EQ(px(174, 158)[0], 59);
  EXPECT_EQ(px(174, 158)[1], 46);
  EXPECT_EQ(px(174, 158)[2], 24);
}

TEST(StableTable, PricesByRarityRowsAndTraits) {
  for (const StableOffer& o : stable_table()) {
    // Indexed by the rarity's enum value, so reordering the enumerators would pair them with the
    // wrong prices.
    const std::uint64_t want[] = {5000000, 15000000, 40000000, 100000000};
    EXPECT_EQ(o.price, want[static_cast<int>(o.rarity)]) << int(o.mount_id);
  }
  EXPECT_EQ(stable_row_of(9), 20);
  // Ids end at 24, and -1 marks one that no row offers.
  EXPECT_EQ(stable_row_of(25), -1);
  EXPECT_EQ(std::string(stable_special_trait(24)), "Flies");
  // A mount without a trait gives an empty string, not null, so callers can use the result
  // directly.
  EXPECT_EQ(std::string(stable_special_trait(1)), "");
}

}  // namespace
