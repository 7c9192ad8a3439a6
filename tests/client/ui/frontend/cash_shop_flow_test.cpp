// The coin store's flows: opening, buying, extracting, the history, the
// banner rotation, the input precedence of its views, the toast and the
// store page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/options/ui_language.h"
#include "tests/client/ui/frontend/cash_shop_test_support.h"

namespace fe = qm::client::frontend;
using namespace qm::test::store;

namespace {

// Stock -1 means unlimited: a purchase leaves it as it is. Most tests rely on the id 7 and the
// price 40.
Item sword(std::int32_t price = 40, std::int32_t stock = -1) {
  Item it;
  it.id = 7;
  it.name = "Sword";
  it.price = price;
  it.stock = stock;
  return it;
}

// A store with a catalogue of the given items and `balance` coins, its
// requests and sounds so far forgotten.
Overlay_CashShop* stocked(StoreFixture& f, std::int32_t balance, const std::vector<Item>& items,
                          const std::vector<Offer>& offers = {}) {
  // Opening sends a catalogue request and plays a sound, so both records are cleared after the
  // dispatch. Whatever a test then finds there comes from its own steps.
  Overlay_CashShop* s = f.open();
  f.dispatch(catalog(balance, offers, items));
  f.raw.clear();
  AudioManager::instance().clear_sound_requests();
  return s;
}

// Opens the item and sets the quantity through the stepper.
void choose(Overlay_CashShop* s, std::int32_t id, int quantity) {
  // Opening resets the quantity to 1, so a quantity of 3 takes two presses of plus.
  s->open_item(id);
  for (int i = 1; i < quantity; ++i) s->handle_action(fe::kHitQuantityPlus, -1);
}

}  // namespace

TEST(StoreOpening, CentresShowsTheKnownBalanceAndAsksOnce) {
  StoreFixture f;
  // Set before the store opens, since the balance is expected to show before a catalogue has
  // arrived.
  f.game.coin_balance = 640;
  Overlay_CashShop* s = f.open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->window_x, 145);
  EXPECT_EQ(s->window_y, 36);
  EXPECT_EQ(s->balance, 640);
  EXPECT_FLOAT_EQ(s->shown_balance, 640.0f);
  EXPECT_FALSE(s->catalog_loaded);
  ASSERT_EQ(f.raw.size(), 1u);
  // The request is packed without padding: a 32-bit head, three 16-bit fields with the command
  // first, one byte, three 32-bit values and the 32-bit time, so 4 + 6 + 1 + 12 + 4 = 27 bytes.
  // The 16-bit fields are read low byte first.
  const Bytes& r = f.raw[0];
  ASSERT_EQ(r.size(), 27u);
  EXPECT_EQ(get32(&r[0]), static_cast<std::int32_t>(0x0FA314DC));
  EXPECT_EQ(r[4] | (r[5] << 8), 2936);
  EXPECT_EQ(r[6] | (r[7] << 8), 31);
  EXPECT_EQ(r[8] | (r[9] << 8), 47);
  EXPECT_EQ(r[10], 0);
  EXPECT_EQ(get32(&r[11]), 0);
  EXPECT_EQ(get32(&r[15]), 0);
  EXPECT_EQ(get32(&r[19]), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(get32(&r[23])), static_cast<std::uint32_t>(f.now));
  EXPECT_EQ(f.sounds(), std::vector<int>{14});
  EXPECT_STREQ(s->get_name(), "Overlay_CashShop");
  EXPECT_FALSE(s->wants_dim_layer());
  EXPECT_TRUE(s->blocks_input());
}

TEST(StoreOpening, WithoutAPlayerNothingIsSent) {
  StoreFixture f;
  f.game.player = nullptr;
  Overlay_CashShop* s = f.open();
  EXPECT_TRUE(f.raw.empty());
  // Incoming messages are still handled without a player, so there is an item to choose and the
  // purchase gets as far as sending.
  f.dispatch(catalog(500, {}, {sword()}));
  choose(s, 7, 2);
  s->buy_selected();
  EXPECT_TRUE(f.raw.empty());
  EXPECT_FALSE(s->purchase_pending) << "nothing went out, so nothing waits";
  // The pending details are filled in even though the send fails; only `purchase_pending` tells
  // whether an answer is due. The total is 2 x 40 = 80.
  EXPECT_EQ(s->pending_item, 7);
  EXPECT_EQ(s->pending_quantity, 2);
  EXPECT_EQ(s->pending_total, 80);
  EXPECT_EQ(s->pending_name, "Sword");
}

// A balance equal to the total is enough: 120 buys three at 40 and 119 does not. A free item can
// be bought with nothing. The last two cases need a total wider than 32 bits, as 2 x 2147483647
// would wrap to -2 and look affordable.
TEST(StoreBuying, AffordabilityDecidesWhatIsSent) {
  struct Case {
    std::int32_t balance;
    std::int32_t price;
    int quantity;
    bool sent;
  } cases[] = {
      {120, 40, 3, true},
      {119, 40, 3, false},
      {0, 0, 1, true},
      // 3 x 1431655766 wraps to 2 in 32 bits.
      {100, 1431655766, 3, false},
      {2147483647, 2147483647, 2, false},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    Overlay_CashShop* s = stocked(f, c.balance, {sword(c.price)});
    // A known clock value, because a refused purchase stamps `shake_time` with it and an accepted
    // one leaves that at 0.
    f.now = 200000;
    choose(s, 7, c.quantity);
    // Cleared after choosing, so the stepper's own sounds are not counted with the answer to the
    // purchase.
    f.raw.clear();
    AudioManager::instance().clear_sound_requests();
    s->buy_selected();
    if (c.sent) {
      ASSERT_EQ(f.requests().size(), 1u) << c.balance;
      EXPECT_EQ(f.requests()[0].command, 2937);
      EXPECT_EQ(f.requests()[0].value1, 7);
      EXPECT_EQ(f.requests()[0].value2, c.quantity);
      EXPECT_TRUE(s->purchase_pending);
      EXPECT_EQ(s->shake_time, 0u);
    } else {
      EXPECT_TRUE(f.raw.empty()) << c.balance << " " << c.price;
      EXPECT_FALSE(s->purchase_pending);
      EXPECT_EQ(s->shake_time, 200000u);
      EXPECT_EQ(s->toast_text, "Not enough Oathmere Coins");
      EXPECT_TRUE(s->toast_is_error);
      EXPECT_EQ(f.sounds(), std::vector<int>{24});
      EXPECT_EQ(s->selected_item, 7) << "the detail stays";
    }
    EXPECT_EQ(s->balance, c.balance) << "only the server moves the balance";
  }
}

TEST(StoreBuying, QuantityStopsAtOneAndNinetyNine) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 10, {sword()});
  s->open_item(7);
  s->handle_action(fe::kHitQuantityMinus, -1);
  EXPECT_EQ(s->quantity, 1);
  // Unchecked, 150 presses would reach 151. The balance of 10 does not limit the stepper;
  // affordability is tested only when buying.
  for (int i = 0; i < 150; ++i) s->handle_action(fe::kHitQuantityPlus, -1);
  EXPECT_EQ(s->quantity, 99);
  EXPECT_EQ(s->selected_total(), 99 * 40);
  s->open_item(7);
  EXPECT_EQ(s->quantity, 1) << "opening an item starts at one";
}

TEST(StoreBuying, NothingWithoutAnOpenKnownItemOrWhilePending) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 1000, {sword()});
  // Nothing is selected yet, so this first call must send nothing.
  s->buy_selected();
  s->open_item(99);  // not in the catalogue
  EXPECT_EQ(s->selected_item, -1);
  // Id 0 is not in the catalogue either, and an unknown id leaves the selection at -1.
  s->open_item(0);
  EXPECT_EQ(s->selected_item, -1);
  s->buy_selected();
  EXPECT_TRUE(f.raw.empty());
  s->open_item(7);
  s->buy_selected();
  // The balance of 1000 would pay for both, so only the pending flag can hold back the second
  // request.
  s->buy_selected();
  EXPECT_EQ(f.raw.size(), 1u);
}

TEST(StoreBuying, PendingPurchaseLocksTheDetailView) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 500, {sword()});
  choose(s, 7, 1);
  s->buy_selected();
  ASSERT_TRUE(s->purchase_pending);
  // The key is reported as handled although the view stays open, so Escape does not fall through
  // and close the store.
  EXPECT_TRUE(s->on_key_down(27));
  EXPECT_EQ(s->selected_item, 7);
  s->handle_action(fe::kHitDetailBackdrop, -1);
  s->handle_action(fe::kHitDetailCancel, -1);
  EXPECT_EQ(s->selected_item, 7);
  f.frame(300, 300, false, true);  // right click inside
  EXPECT_EQ(s->selected_item, 7);
  EXPECT_EQ(f.overlay(), s);

  // A result other than 0 is a refusal. It ends the wait, shows the server's reason as the toast
  // and unlocks the view, which is why the next Escape closes the detail.
  f.dispatch(purchase_result(7, 1, 500, "Sold out"));
  EXPECT_FALSE(s->purchase_pending);
  EXPECT_EQ(s->selected_item, 7) << "a refusal keeps the detail";
  EXPECT_EQ(s->toast_text, "Sold out");
  EXPECT_TRUE(s->toast_is_error);
  EXPECT_EQ(f.sounds().back(), 24);
  s->on_key_down(27);
  EXPECT_EQ(s->selected_item, -1);
}

TEST(StoreBuying, RefusalWithoutReason) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 500, {sword()});
  choose(s, 7, 1);
  s->buy_selected();
  // With an empty reason the toast falls back to a general text. The balance in the message is
  // taken over on a refusal too, here from 500 to 480.
  f.dispatch(purchase_result(7, 3, 480, "", false));
  EXPECT_EQ(s->toast_text, "Purchase failed.");
  EXPECT_EQ(s->balance, 480);
  EXPECT_EQ(s->pending_item, -1);
}

TEST(StoreBuying, SuccessLowersStockNamesTheItemAndThrowsCoins) {
  StoreFixture f;
  // Three entries share id 7, so one answer reaches all of them. Only a stock above 0 may drop: -1
  // stays unlimited, 0 must not go negative, and 10 - 3 leaves 7.
  Item unlimited = sword();
  unlimited.stock = -1;
  Item sold_out = sword();
  sold_out.stock = 0;
  Item limited = sword();
  limited.stock = 10;
  Overlay_CashShop* s = stocked(f, 500, {unlimited, sold_out, limited});
  // Set by hand to give the particles known end points: coins fly from the coin position to the
  // buy button.
  s->coin_x = 50.0f;
  s->coin_y = 60.0f;
  s->buy_button_x = 382.0f;
  s->buy_button_y = 374.0f;
  choose(s, 7, 3);
  s->buy_selected();
  // Moved on before the answer, so the particle times prove they count from the result and not
  // from the request.
  f.now = 300000;
  f.dispatch(purchase_result(7, 0, 380));
  EXPECT_EQ(s->balance, 380);
  EXPECT_EQ(s->items[0].stock, -1);
  EXPECT_EQ(s->items[1].stock, 0);
  EXPECT_EQ(s->items[2].stock, 7);
  EXPECT_EQ(s->toast_text, "Purchased Sword x3");
  EXPECT_FALSE(s->toast_is_error);
  EXPECT_EQ(s->toast_coins, 120);
  EXPECT_EQ(s->selected_item, -1);
  EXPECT_EQ(s->pending_item, -1);
  EXPECT_EQ(f.sounds().back(), 23);
  // 120 / 8 + 3 is 18, which the cap brings down to 10; the burst makes 11.
  ASSERT_EQ(s->particles.size(), 11u);  // min(120 / 8 + 3, 10) coins and a burst
  for (int i = 0; i < 10; ++i) {
    const fe::CoinParticle& p = s->particles[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.kind, 0);
    EXPECT_FLOAT_EQ(p.from_x, 50.0f);
    EXPECT_FLOAT_EQ(p.to_y, 374.0f);
    // The formula scatters the coins without a random source, so it can be checked exactly: i = 0
    // gives -25, i = 1 gives 12 and i = 2 gives -1. The range is -25 to 24.
    EXPECT_FLOAT_EQ(p.spread, static_cast<float>((37 * i) % 50 - 25));
    // The coins leave 55 ms apart, so the last one starts 495 ms after the result.
    EXPECT_EQ(p.start, 300000 + 55 * i);
    EXPECT_EQ(p.duration, 560);
  }
  const fe::CoinParticle& burst = s->particles.back();
  EXPECT_EQ(burst.kind, 1);
  EXPECT_FLOAT_EQ(burst.from_x, 382.0f);
  // The burst sits at the button and starts at 300000 + 560, the moment the first coin lands.
  EXPECT_EQ(burst.start, 300560);
  EXPECT_EQ(burst.duration, 520);
}

TEST(StoreBuying, SuccessForAnotherItemCountsOne) {
  StoreFixture f;
  Item other = sword();
  other.id = 8;
  other.stock = 5;
  Overlay_CashShop* s = stocked(f, 500, {sword(), other});
  choose(s, 7, 4);
  s->buy_selected();
  // The answer names item 8 while item 7 is pending with quantity 4. That quantity belongs to the
  // other item, so the stock drops by one, from 5 to 4, and the toast names no item.
  f.dispatch(purchase_result(8, 0, 300));
  EXPECT_EQ(s->items[1].stock, 4);
  EXPECT_EQ(s->toast_text, "Purchase complete.");
}

// Integer division sets the steps: 7 / 8 + 3 is 3, 8 / 8 + 3 is 4, 55 / 8 + 3 is 9, and 56 / 8 + 3
// reaches the cap of 10. A free item still throws three coins.
TEST(StoreBuying, CoinCountFollowsTheTotal) {
  struct Case {
    std::int32_t total;
    std::size_t coins;
  } cases[] = {{0, 3}, {7, 3}, {8, 4}, {55, 9}, {56, 10}, {80, 10}, {100000, 10}};
  for (const Case& c : cases) {
    StoreFixture f;
    Overlay_CashShop* s = stocked(f, 1000000, {sword(c.total)});
    choose(s, 7, 1);
    s->buy_selected();
    f.dispatch(purchase_result(7, 0, 0));
    EXPECT_EQ(s->particles.size(), c.coins + 1) << c.total;
  }
}

// A result that answers no request in flight (a late duplicate, one for a
// request made before the store was reopened) must not replay the last
// purchase's toast and coins from its leftover total.
TEST(StoreBuying, ResultWithNothingPendingChangesNothing) {
  // Three ways to have nothing in flight: never asked, asked and answered, or asked with no player
  // so that nothing was sent. The last two leave purchase details behind that a careless handler
  // could reuse.
  enum class Before { fresh_store, answered_purchase, purchase_without_player };
  struct Case {
    const char* what;
    Before before;
    std::uint8_t result;
  } cases[] = {
      {"fresh store, success", Before::fresh_store, 0},
      {"fresh store, refusal", Before::fresh_store, 1},
      {"already answered, success", Before::answered_purchase, 0},
      {"already answered, refusal", Before::answered_purchase, 2},
      {"nothing sent, success", Before::purchase_without_player, 0},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    // Cleared before the store opens, so no request can leave at any point of this case.
    if (c.before == Before::purchase_without_player) f.game.player = nullptr;
    Item limited = sword();
    limited.stock = 10;
    Overlay_CashShop* s = stocked(f, 500, {limited});
    if (c.before != Before::fresh_store) {
      choose(s, 7, 3);
      s->buy_selected();
    }
    if (c.before == Before::answered_purchase) {
      ASSERT_TRUE(s->purchase_pending) << c.what;
      f.dispatch(purchase_result(7, 0, 380));
      ASSERT_FALSE(s->purchase_pending) << c.what;
      // The first answer threw coins and closed the detail. The coins are removed and the item
      // reopened, so the stray result has both an empty particle list and an open selection that
      // it could disturb.
      s->particles.clear();
      choose(s, 7, 1);
    }
    ASSERT_FALSE(s->purchase_pending) << c.what;
    // A snapshot of everything a result may change, compared field by field after the stray
    // message.
    const std::int32_t balance = s->balance;
    const float shown = s->shown_balance;
    const std::string toast = s->toast_text;
    const std::uint32_t toast_time = s->toast_time;
    const std::int32_t stock = s->items[0].stock;
    const std::int32_t selected = s->selected_item;
    AudioManager::instance().clear_sound_requests();
    // The clock moves on so that a restarted toast would show as a different `toast_time`, even
    // with the same text.
    f.now += 5000;

    // The message is still consumed: the dispatch reports it as handled although the store ignores
    // its contents. The balance of 20 differs from each snapshot, so applying it would be noticed.
    EXPECT_TRUE(f.dispatch(purchase_result(7, c.result, 20, "Sold out")));
    EXPECT_TRUE(s->particles.empty()) << c.what;
    EXPECT_EQ(s->toast_text, toast) << c.what;
    EXPECT_EQ(s->toast_time, toast_time) << c.what;
    EXPECT_EQ(s->balance, balance) << c.what;
    EXPECT_FLOAT_EQ(s->shown_balance, shown) << c.what;
    EXPECT_EQ(s->items[0].stock, stock) << c.what;
    EXPECT_EQ(s->selected_item, selected) << c.what;
    EXPECT_TRUE(f.sounds().empty()) << c.what;
  }

  // The same message answering a request in flight still lands in full.
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 500, {sword()});
  choose(s, 7, 1);
  s->buy_selected();
  ASSERT_TRUE(s->purchase_pending);
  AudioManager::instance().clear_sound_requests();
  // On success the reason text is ignored; the toast is built from the pending name and quantity.
  f.dispatch(purchase_result(7, 0, 20, "Sold out"));
  EXPECT_EQ(s->balance, 20);
  EXPECT_EQ(s->toast_text, "Purchased Sword x1");
  EXPECT_EQ(s->particles.size(), 9u);  // 40 / 8 + 3 coins and a burst
  EXPECT_EQ(f.sounds(), std::vector<int>{23});
}

// An empty field and any run of zeros count as invalid, while a number too large for 32 bits is
// simply more than the balance. The whole balance may be taken, 300 of 300, and leading zeros are
// dropped, so 0025 sends 25.
TEST(StoreExtract, AmountsAndTheirAnswers) {
  struct Case {
    const char* typed;
    const char* toast;  // null: sent
    std::int32_t sent_amount;
  } cases[] = {
      {"", "Enter a valid amount", 0},
      {"0", "Enter a valid amount", 0},
      {"00000000000", "Enter a valid amount", 0},
      {"99999999999", "Not enough Coins", 0},
      {"301", "Not enough Coins", 0},
      {"300", nullptr, 300},
      {"0025", nullptr, 25},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    Overlay_CashShop* s = stocked(f, 300, {});
    s->handle_action(fe::kHitExtract, -1);
    ASSERT_TRUE(s->extract_open);
    EXPECT_EQ(s->parse_amount(), 300) << "pre-filled with the balance";
    while (s->amount_length > 0) s->on_key_down(8);
    for (const char* p = c.typed; *p != '\0'; ++p) EXPECT_TRUE(s->on_char(static_cast<unsigned char>(*p)));
    s->handle_action(fe::kHitExtractConfirm, -1);
    // A rejected amount leaves the dialog open for another try and sends nothing; an accepted one
    // closes it and releases the focus.
    if (c.toast != nullptr) {
      EXPECT_EQ(s->toast_text, c.toast) << c.typed;
      EXPECT_TRUE(s->toast_is_error);
      EXPECT_TRUE(s->extract_open);
      EXPECT_TRUE(f.raw.empty());
    } else {
      ASSERT_EQ(f.requests().size(), 1u) << c.typed;
      EXPECT_EQ(f.requests()[0].command, 2938);
      EXPECT_EQ(f.requests()[0].value1, c.sent_amount);
      EXPECT_EQ(f.requests()[0].value2, 0);
      EXPECT_FALSE(s->extract_open);
      EXPECT_FALSE(s->amount_focused);
    }
    // Sending does not lower the balance either.
    EXPECT_EQ(s->balance, 300);
  }
}

TEST(StoreExtract, TypingRules) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, -5, {});
  EXPECT_FALSE(s->on_char('1')) << "no dialog";
  s->handle_action(fe::kHitExtract, -1);
  EXPECT_EQ(std::string(s->amount_digits.data()), "0") << "a negative balance pre-fills 0";
  s->on_key_down(8);
  // Fourteen digits are typed and eleven are kept. Their value, 99999999999, does not fit in 32
  // bits, so parsing stops at the largest signed value instead of wrapping.
  for (int i = 0; i < 14; ++i) s->on_char('9');
  EXPECT_EQ(s->amount_length, 11);
  EXPECT_EQ(s->parse_amount(), 2147483647);
  EXPECT_TRUE(s->on_char('x')) << "swallowed";
  EXPECT_EQ(s->amount_length, 11);
  // A click on the backdrop only takes the focus from the field; the dialog stays open, as the
  // following key checks rely on.
  s->handle_action(fe::kHitExtractBackdrop, -1);
  EXPECT_FALSE(s->amount_focused);
  // Without the focus a character is refused, whereas the 'x' above was taken and dropped.
  EXPECT_FALSE(s->on_char('1'));
  EXPECT_TRUE(s->on_key_down(8)) << "every key is the dialog's";
  EXPECT_EQ(s->amount_length, 11) << "backspace needs the focus";
  s->handle_action(fe::kHitAmountField, -1);
  EXPECT_TRUE(s->on_key_down(8));
  EXPECT_EQ(s->amount_length, 10);
  s->handle_action(fe::kHitExtractCancel, -1);
  EXPECT_FALSE(s->extract_open);
}

TEST(StoreInput, EscapeFollowsThePrecedence) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 100, {sword()});
  // All three views are opened over each other. Escape then peels them off one at a time: extract
  // dialog, history, detail, and last the store itself.
  s->open_item(7);
  s->handle_action(fe::kHitHistory, -1);
  s->handle_action(fe::kHitExtract, -1);
  EXPECT_TRUE(s->on_key_down(27));
  EXPECT_FALSE(s->extract_open);
  EXPECT_TRUE(s->history_open);
  EXPECT_FALSE(s->on_key_down(37)) << "history takes only Escape";
  EXPECT_TRUE(s->on_key_down(27));
  EXPECT_FALSE(s->history_open);
  EXPECT_EQ(s->selected_item, 7);
  // An arrow key is not taken while the detail is open, although the plain store view takes it
  // when it has offers.
  EXPECT_FALSE(s->on_key_down(39));
  EXPECT_TRUE(s->on_key_down(27));
  EXPECT_EQ(s->selected_item, -1);
  EXPECT_EQ(f.overlay(), s);
  EXPECT_FALSE(s->on_key_down(65));
  EXPECT_TRUE(s->on_key_down(27));
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST(StoreInput, RightClickFollowsThePrecedenceInsideOnly) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 100, {sword()});
  s->open_item(7);
  s->handle_action(fe::kHitHistory, -1);
  s->handle_action(fe::kHitExtract, -1);
  // The window covers x 145 to 654 and y 36 to 505, both ends included, which makes 510 x 470. The
  // clicks just past the right and bottom edges do nothing, and the one on the last pixel counts.
  f.frame(100, 300, false, true);  // left of the window (145..654)
  EXPECT_TRUE(s->extract_open);
  f.frame(655, 300, false, true);  // the right edge is outside
  EXPECT_TRUE(s->extract_open);
  f.frame(300, 506, false, true);  // so is the bottom edge
  EXPECT_TRUE(s->extract_open);
  f.frame(654, 505, false, true);
  EXPECT_FALSE(s->extract_open);
  EXPECT_TRUE(s->history_open);
  // From here each click closes one more view, in the same order as Escape.
  f.frame(300, 300, false, true);
  EXPECT_FALSE(s->history_open);
  EXPECT_EQ(s->selected_item, 7);
  f.frame(300, 300, false, true);
  EXPECT_EQ(s->selected_item, -1);
  f.frame(300, 300, false, true);
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST(StoreInput, WheelFollowsThePrecedence) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 100, {sword()});
  // Set by hand so the limit is known. One notch moves 64, so two notches down stop at 114 instead
  // of 128, and one back up gives 50.
  s->scroll_max = 114;
  f.frame(300, 300, false, false, -1);
  EXPECT_EQ(s->scroll, 64);
  f.frame(300, 300, false, false, -1);
  EXPECT_EQ(s->scroll, 114);
  f.frame(300, 300, false, false, 1);
  EXPECT_EQ(s->scroll, 50);
  f.frame(10, 10, false, false, 1);  // outside
  EXPECT_EQ(s->scroll, 50);

  s->open_item(7);
  f.frame(300, 300, false, false, 1);
  EXPECT_EQ(s->scroll, 50) << "the detail view holds the list still";
  // Closes the detail directly, so the next check depends on the extract dialog alone.
  s->selected_item = -1;
  s->handle_action(fe::kHitExtract, -1);
  f.frame(300, 300, false, false, 1);
  EXPECT_EQ(s->scroll, 50);
  s->handle_action(fe::kHitExtractCancel, -1);

  s->handle_action(fe::kHitHistory, -1);
  f.dispatch(history_message(std::vector<Record>(9)));
  // With 8 of 9 records visible the largest offset is 1. The history moves one line a notch, and
  // its wheel leaves the list's own scroll at 50.
  s->history_rows = 8;
  f.frame(300, 300, false, false, -1);
  EXPECT_EQ(s->history_scroll, 1);
  f.frame(300, 300, false, false, -1);
  EXPECT_EQ(s->history_scroll, 1) << "9 lines, 8 shown";
  f.frame(300, 300, false, false, 1);
  f.frame(300, 300, false, false, 1);
  EXPECT_EQ(s->history_scroll, 0);
  EXPECT_EQ(s->scroll, 50);
}

TEST(StoreInput, HoverClickAndDrag) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 100, {sword()});
  // Areas laid out by hand in place of drawn ones. All three contain (170, 270), and the history
  // list comes last, so the card can only be found if the list kinds are skipped.
  s->hits_shown = {
      fe::HitArea{fe::kHitItemArea, -1, 150, 250, 400, 200},
      fe::HitArea{fe::kHitItemCard, 7, 160, 260, 88, 100},
      fe::HitArea{fe::kHitHistoryList, -1, 160, 260, 20, 20},
  };
  f.frame(170, 270);
  EXPECT_EQ(s->hover_kind, fe::kHitItemCard) << "the list kinds are never hovered";
  EXPECT_EQ(s->hover_value, 7);
  // Inside the item area (x 150 to 549) but right of the card, which ends at 247.
  f.frame(400, 400);
  EXPECT_EQ(s->hover_kind, 0) << "the item area itself is never hovered";
  f.frame(170, 270, true);
  EXPECT_EQ(s->selected_item, 7);
  s->selected_item = -1;

  // A press on no area inside the window starts a drag.
  f.frame(400, 400, true);
  EXPECT_TRUE(s->dragging);
  // From here the input is fed step by step, so the button can stay down over several updates.
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  input->begin_frame();
  input->feed_mouse_down(0);
  input->feed_mouse_position(420, 380);
  s->on_update();
  // The grab point stays under the pointer: pressed at (400, 400) it lies (255, 364) into the
  // window, so a pointer at (420, 380) puts the window at (165, 16).
  EXPECT_EQ(s->window_x, 165);
  EXPECT_EQ(s->window_y, 16);
  input->begin_frame();
  input->feed_mouse_position(-2000, -2000);
  s->on_update();
  // The drag is limited: the window may go left until 30 of its 510 pixels remain in view, and
  // never above the top edge.
  EXPECT_EQ(s->window_x, -480);
  EXPECT_EQ(s->window_y, 0);
  input->begin_frame();
  input->feed_mouse_up(0);
  s->on_update();
  EXPECT_FALSE(s->dragging);
}

TEST(StoreInput, NoDragUnderADialog) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 100, {});
  // The press is at the point that starts a drag in the test above, so only the open history can
  // be what prevents it.
  s->handle_action(fe::kHitHistory, -1);
  f.frame(400, 400, true);
  EXPECT_FALSE(s->dragging);
}

TEST(StoreHits, ClipSuppressionAndEmptyAreas) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 0, {});
  s->hits.clear();
  // The clip spans 100 to 149 on both axes. The first area, x 90 to 119 and y 120 to 219, is cut
  // to 20 x 30 at (100, 120). The second starts beyond the clip, the third has no width, and the
  // fourth is added while hits are suppressed, so one entry remains.
  const fe::StoreClip clip{100, 100, 50, 50};
  s->add_hit(fe::kHitItemCard, 1, 90, 120, 30, 100, &clip);
  s->add_hit(fe::kHitItemCard, 2, 160, 120, 30, 30, &clip);  // cut away
  s->add_hit(fe::kHitItemCard, 3, 0, 0, 0, 10);
  s->hits_suppressed = true;
  s->add_hit(fe::kHitClaim, -1, 0, 0, 10, 10);
  s->hits_suppressed = false;
  ASSERT_EQ(s->hits.size(), 1u);
  EXPECT_EQ(s->hits[0].value, 1);
  EXPECT_EQ(s->hits[0].x, 100);
  EXPECT_EQ(s->hits[0].y, 120);
  EXPECT_EQ(s->hits[0].w, 20);
  EXPECT_EQ(s->hits[0].h, 30);
}

TEST(StoreActions, TabsRowsAndSounds) {
  StoreFixture f;
  std::vector<Item> items;
  for (int i = 0; i < 11; ++i) {
    Item it = sword();
    it.id = i + 1;
    // Eight items go to category 0 and three to category 3.
    it.category = static_cast<std::int8_t>(i < 8 ? 0 : 3);
    items.push_back(it);
  }
  Overlay_CashShop* s = stocked(f, 0, items);
  // Tab 0 shows everything and tab n shows category n - 1. The result holds positions in `items`,
  // not ids: tab 4 gives 8, 9 and 10, whose ids are 9 to 11.
  EXPECT_EQ(s->items_in_category(0).size(), 11u);
  EXPECT_EQ(s->items_in_category(1).size(), 8u);
  EXPECT_EQ(s->items_in_category(4), (std::vector<std::int32_t>{8, 9, 10}));
  s->scroll = 64;
  s->handle_action(fe::kHitCategoryTab, 0);
  EXPECT_EQ(s->scroll, 64) << "the current tab changes nothing";
  EXPECT_TRUE(f.sounds().empty());
  // A tab number past the end is brought down to 6. Changing the tab also returns the list to the
  // top and plays a sound, which the press on the current tab did not.
  s->handle_action(fe::kHitSeeAll, 9);
  EXPECT_EQ(s->category_tab, 6);
  EXPECT_EQ(s->scroll, 0);
  EXPECT_EQ(f.sounds(), std::vector<int>{14});

  s->handle_action(fe::kHitRowRight, 1);
  EXPECT_EQ(s->row_offset[1], 3);  // 8 items, 5 visible: at most 3
  s->handle_action(fe::kHitRowRight, 1);
  EXPECT_EQ(s->row_offset[1], 3);
  s->handle_action(fe::kHitRowLeft, 1);
  EXPECT_EQ(s->row_offset[1], 0);
  // This row has three items, fewer than the five visible, so it has nowhere to move.
  s->handle_action(fe::kHitRowRight, 4);
  EXPECT_EQ(s->row_offset[4], 0);
}

TEST(StoreBanner, RotationWrapsAndTransitions) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 0, {sword()}, std::vector<Offer>(3));
  // With three offers, -1 wraps to 2 and, further down, 4 wraps to 1. The direction comes from the
  // caller, not from comparing the indices.
  s->go_to_offer(-1, -1, 1000);
  EXPECT_EQ(s->offer_index, 2);
  EXPECT_EQ(s->previous_offer, 0);
  EXPECT_EQ(s->slide_direction, -1);
  EXPECT_EQ(s->transition_start_ms, 1000u);
  s->go_to_offer(2, 1, 0);
  EXPECT_EQ(s->transition_start_ms, 0u) << "same offer";
  s->offer_transition = 3;
  s->go_to_offer(4, 1, 2000);
  EXPECT_EQ(s->offer_index, 1);
  EXPECT_EQ(s->transition_start_ms, 0u) << "no transition kind";
  s->offer_transition = 0;
  // For a dot the direction follows the indices: from offer 1 to offer 0 it slides back.
  s->handle_action(fe::kHitBannerDot, 0);
  EXPECT_EQ(s->offer_index, 0);
  EXPECT_EQ(s->slide_direction, -1);
  s->handle_action(fe::kHitBannerRight, -1);
  EXPECT_EQ(s->offer_index, 1);
  s->handle_action(fe::kHitClaim, -1);
  EXPECT_EQ(s->selected_item, -1) << "the offer's item 1 is not in the catalogue";
}

TEST(StoreBanner, ClaimOpensTheOffersItem) {
  StoreFixture f;
  Offer o;
  o.item_id = 7;
  Overlay_CashShop* s = stocked(f, 0, {sword()}, {o});
  s->handle_action(fe::kHitBanner, -1);
  EXPECT_EQ(s->selected_item, 7);
  EXPECT_TRUE(s->on_key_down(27));
  // A second catalogue without offers replaces the first. The item is still there, so only the
  // missing offer keeps the claim from opening it.
  f.dispatch(catalog(0, {}, {sword()}));
  s->handle_action(fe::kHitClaim, -1);
  EXPECT_EQ(s->selected_item, -1) << "no offers";
}

TEST(StoreBanner, AutoAdvancePausesAndResumesWhereItStood) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 0, {sword()}, std::vector<Offer>(3));
  // Times are counted from the store's own stamp, so the test does not depend on when the
  // catalogue arrived.
  const std::uint32_t t0 = s->last_advance_ms;
  s->update_animations(t0);
  s->update_animations(t0 + 3000);
  EXPECT_EQ(s->offer_index, 0);
  // Hovered over the banner for 4 s: the countdown stands still.
  s->hover_kind = fe::kHitBannerDot;
  s->update_animations(t0 + 5000);
  s->update_animations(t0 + 7000);
  EXPECT_EQ(s->offer_index, 0);
  s->hover_kind = 0;
  s->update_animations(t0 + 8900);
  EXPECT_EQ(s->offer_index, 0) << "1.9 s left of the 5 s";
  s->update_animations(t0 + 9000);
  EXPECT_EQ(s->offer_index, 1);
  EXPECT_EQ(s->transition_start_ms, t0 + 9000);
  // The slide lasts 450 ms: at 449 it is still running, and at 450 its start goes back to 0, which
  // marks that no slide is active.
  s->update_animations(t0 + 9449);
  EXPECT_NE(s->transition_start_ms, 0u);
  s->update_animations(t0 + 9450);
  EXPECT_EQ(s->transition_start_ms, 0u);

  // A dialog holds it too.
  const std::uint32_t t1 = s->last_advance_ms;
  s->history_open = true;
  s->update_animations(t1 + 6000);
  EXPECT_EQ(s->offer_index, 1);
  s->history_open = false;
  // One millisecond after the history closes the banner has not moved, although 6001 ms have
  // passed on the clock: the held time is not caught up.
  s->update_animations(t1 + 6001);
  EXPECT_EQ(s->offer_index, 1);
}

TEST(StoreBanner, OneOfferOrNoPeriodNeverAdvances) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 0, {sword()}, {Offer{}});
  // A short first step gives the animation its starting time; the next one jumps a full minute.
  s->update_animations(s->last_advance_ms + 1);
  s->update_animations(s->last_advance_ms + 60000);
  EXPECT_EQ(s->offer_index, 0);
  EXPECT_EQ(s->transition_start_ms, 0u);
  // The arrow key is still taken with a single offer, even though nothing slides.
  EXPECT_TRUE(s->on_key_down(39));
  s->handle_action(fe::kHitBannerLeft, -1);
  EXPECT_EQ(s->offer_index, 0);
  EXPECT_EQ(s->transition_start_ms, 0u) << "one offer never slides";
  f.dispatch(catalog(0, {}, {}));
  const std::uint32_t before = s->last_advance_ms;
  s->go_to_offer(1, 1, before + 5);
  EXPECT_EQ(s->last_advance_ms, before) << "no offers: nothing happens";
  // Still the value left by the banner's left arrow above; the call returns before it stores its
  // own direction.
  EXPECT_EQ(s->slide_direction, -1);
  // Two offers, which could rotate, but a catalogue that gives no advance period.
  f.dispatch(catalog(0, std::vector<Offer>(2), {}, 0, 2, 2, 0));
  s->update_animations(s->last_advance_ms + 60000);
  EXPECT_EQ(s->offer_index, 0);
}

TEST(StoreAnimation, BalanceScrollAndParticles) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 0, {});
  s->balance = 1000;
  s->scroll = 100;
  // The first update only sets the clock to measure from; without that rule the first frame would
  // see a huge step.
  s->update_animations(10000);
  EXPECT_FLOAT_EQ(s->shown_balance, 0.0f) << "no step on the first frame";
  s->update_animations(10017);
  // One 17 ms step covers between 10 and 13 percent of the gap from 0 to 1000.
  EXPECT_GT(s->shown_balance, 100.0f);
  EXPECT_LT(s->shown_balance, 130.0f);
  for (std::uint32_t t = 10034; t < 13000; t += 17) s->update_animations(t);
  // After about three seconds of frames both values must have arrived at their targets, not just
  // come near them.
  EXPECT_FLOAT_EQ(s->shown_balance, 1000.0f);
  EXPECT_FLOAT_EQ(s->scroll_shown, 100.0f);

  // Only a finished particle is removed. At 13561 the second ended at 13560 and goes, the first
  // has not started yet and must wait, and the third, a burst, runs until 13600. The order of the
  // rest is kept.
  s->particles = {fe::CoinParticle{0, 0, 0, 0, 0, 20000, 560, 0},
                  fe::CoinParticle{0, 0, 0, 0, 0, 13000, 560, 0},
                  fe::CoinParticle{0, 0, 0, 0, 0, 12500, 1100, 1}};
  s->update_animations(13561);
  ASSERT_EQ(s->particles.size(), 2u);
  EXPECT_EQ(s->particles[0].start, 20000);
  EXPECT_EQ(s->particles[1].start, 12500);
}

TEST(StoreToast, LastsTwoPointSixSecondsAndRestarts) {
  StoreFixture f;
  Overlay_CashShop* s = stocked(f, 0, {});
  f.now = 50000;
  s->show_toast("One", false, 0);
  EXPECT_EQ(s->toast_time, 50000u);
  EXPECT_FLOAT_EQ(s->toast_alpha(50000), 0.0f);
  // The alpha is halfway up after 80 ms and halfway down at 2425 ms, which is 175 ms before the
  // end at 2600. That fits a rise of 160 ms and a fall of 350 ms.
  EXPECT_FLOAT_EQ(s->toast_alpha(50080), 0.5f);
  EXPECT_FLOAT_EQ(s->toast_alpha(51000), 1.0f);
  EXPECT_FLOAT_EQ(s->toast_alpha(52425), 0.5f);
  EXPECT_FLOAT_EQ(s->toast_alpha(52601), 0.0f);
  // The second toast replaces the first while it still shows. At 53000 the first would have been
  // over since 52600, so full alpha proves the count began again.
  f.now = 52000;
  s->show_toast("Two", true, 0);
  EXPECT_EQ(s->toast_text, "Two");
  EXPECT_FLOAT_EQ(s->toast_alpha(53000), 1.0f) << "restarted";
  // At clock 0 the stamp is moved to 1, which keeps 0 free.
  f.now = 0;
  s->show_toast("Three", false, 5);
  EXPECT_EQ(s->toast_time, 1u) << "a stamp is never 0";
}

TEST(StorePage, OpensTheSettingsAddressAndSaysWhatHappened) {
  StoreFixture f;
  ConfigManager::get().login.storeUrl = "https://coins.test/buy";
  Overlay_CashShop* s = stocked(f, 0, {});
  s->handle_action(fe::kHitBuyCoins, -1);
  EXPECT_EQ(f.opened_urls, std::vector<std::string>{"https://coins.test/buy"});
  EXPECT_EQ(s->toast_text, "Opening the store in your browser...");
  EXPECT_FALSE(s->toast_is_error);
  EXPECT_EQ(s->toast_coins, 0);
  EXPECT_TRUE(f.sounds().empty());
  EXPECT_EQ(f.overlay(), s);

  // Makes the opener report failure, so the same button now has to give the error toast.
  f.opener_result = false;
  s->handle_action(fe::kHitBuyCoins, -1);
  EXPECT_EQ(s->toast_text, "The store page could not be opened.");
  EXPECT_TRUE(s->toast_is_error);
}

// Two formats match when their conversions agree in type and order. Widths and flags may differ,
// so %5d matches %d, and %% is not a conversion. A length modifier, %n, a starred width or a lone
// % at the end makes the pair unequal, since the translation would read its arguments wrongly.
TEST(StoreText, FormatConversionsCompared) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"%d days", "%d dias", true},
      {"%d days", "%s dias", false},
      {"%d days", "%d %d dias", false},
      {"%d days", "dias", false},
      {"Balance: %d Coins / %d", "Saldo %5d / %-3d", true},
      {"%s %s x%d", "%s x%d %s", false},
      {"100%% sure %d", "%d seguro al 100%%", true},
      {"%d", "%ld", false},
      {"%d", "%n", false},
      {"%d", "%*d", false},
      {"%d left", "%d quedan %", false},
      {"plain", "llano", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fe::same_format_conversions(c.a, c.b), c.same) << c.a << " | " << c.b;
  }
}

TEST(StoreText, TranslatedFormatsFallBackToEnglish) {
  replace_language_table({{"%d days", "%s dias"},
                          {"%d left", "quedan %d"},
                          {"Purchase complete.", "Compra completa."}});
  // This translation swaps %d for %s, which would make a formatter read a number as a pointer, so
  // the English text is used.
  EXPECT_STREQ(fe::store_tr_format("%d days"), "%d days");
  EXPECT_STREQ(fe::store_tr_format("%d left"), "quedan %d");
  // No entry exists for this text, so it comes back as it is.
  EXPECT_STREQ(fe::store_tr_format("Last %d purchases"), "Last %d purchases");
  // `store_tr` serves texts that take no arguments.
  EXPECT_STREQ(fe::store_tr("Purchase complete."), "Compra completa.");
  EXPECT_STREQ(fe::store_tr("Purchase failed."), "Purchase failed.");
  // The language table is shared by the whole process, so it is loaded again to keep these entries
  // out of later tests.
  load_language_table(0);
}
