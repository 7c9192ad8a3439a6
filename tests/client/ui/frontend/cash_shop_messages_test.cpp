// The coin store's server records and notifications: field-by-field reading,
// counts, cut messages, and what the dispatcher does with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/ui/frontend/cash_shop_test_support.h"

namespace fe = qm::client::frontend;
using namespace qm::test::store;

TEST(StoreRecords, FieldsReadAtTheirOffsets) {
  Item it;
  // The four bytes all differ, so a reader that mixes up their order cannot get this value by
  // chance.
  it.id = 0x01020304;
  it.icon = -2;
  it.name = std::string(40, 'N');  // fills the field, no terminator
  it.price = 123456;
  it.tags = "rare,new";
  it.stock = -1;
  it.days = 30;
  it.category = 5;
  it.description = "Sharp.";
  Bytes b = item_bytes(it);
  const fe::StoreItem item = fe::read_store_item(b.data());
  EXPECT_EQ(item.id, 0x01020304);
  EXPECT_EQ(item.icon, -2);
  EXPECT_EQ(item.name, std::string(40, 'N'));  // stops at the field end
  EXPECT_EQ(item.price, 123456);
  EXPECT_EQ(item.tags, "rare,new");
  EXPECT_EQ(item.stock, -1);
  EXPECT_EQ(item.days, 30);
  EXPECT_EQ(item.category, 5);
  EXPECT_EQ(item.active, 1);
  EXPECT_EQ(item.description, "Sharp.");

  Offer o;
  o.icon = 321;
  o.tags = "-20%";
  o.title = std::string(40, 'T');
  o.description = std::string(160, 'd');
  o.full_price = 500;
  o.price = 400;
  o.item_id = 77;
  // The byte buffer is a temporary that is gone after this statement, so the texts compared below
  // must have been copied out of it by the reader.
  const fe::StoreOffer offer = fe::read_store_offer(offer_bytes(o).data());
  EXPECT_EQ(offer.icon, 321);
  EXPECT_EQ(offer.tags, "-20%");
  EXPECT_EQ(offer.title, std::string(40, 'T'));
  EXPECT_EQ(offer.description, std::string(160, 'd'));
  EXPECT_EQ(offer.full_price, 500);
  EXPECT_EQ(offer.price, 400);
  EXPECT_EQ(offer.item_id, 77);

  Record r;
  // The value needs more than 32 bits, so a reader that takes only the low half of the time fails
  // here.
  r.time = 0x123456789AB;
  r.paid = 999;
  r.icon = 7;
  // The largest 16-bit value shows that the quantity is read as unsigned; read as signed it would
  // be -1.
  r.quantity = 65535;
  r.name = "Pouch";
  const Bytes h = history_message({r});
  // The first record follows 8 bytes: the message type, the sub code and the record count.
  const fe::PurchaseRecord record = fe::read_purchase_record(h.data() + 8);
  EXPECT_EQ(record.time, 0x123456789AB);
  EXPECT_EQ(record.paid, 999);
  EXPECT_EQ(record.icon, 7);
  EXPECT_EQ(record.quantity, 65535);
  EXPECT_EQ(record.name, "Pouch");
}

TEST(StoreRecords, CatalogueCountsAndCuts) {
  // Builds items with ids from 1. With inactive_every 3, the items at indexes 0, 3 and 6 are
  // inactive, so 6 of 9 remain.
  auto items_of = [](int n, int inactive_every = 0) {
    std::vector<Item> v;
    for (int i = 0; i < n; ++i) {
      Item it;
      it.id = i + 1;
      it.active = (inactive_every > 0 && i % inactive_every == 0) ? 0 : 1;
      v.push_back(it);
    }
    return v;
  };
  const std::vector<Offer> twelve(12);
  // The cases set claimed counts against the bytes present. Claims are capped at 10 offers and 60
  // items, and negative ones count as none: an offer count of -3 travels as the byte 253 and must
  // be read as signed. The cut at 2766 + 2 x 216 + 100 holds two whole items and part of a third.
  // The cut at 16 + 275 + 5 holds one whole offer and ends long before the items begin.
  struct Case {
    const char* what;
    Bytes message;
    std::size_t offers;
    std::size_t items;
  } cases[] = {
      {"12 offers, 70 items", catalog(0, twelve, items_of(60), 70, 12), 10, 60},
      {"inactive items dropped", catalog(0, {}, items_of(9, 3)), 0, 6},
      {"negative counts", catalog(0, {Offer{}}, items_of(4), -1, -3), 0, 0},
      {"cut inside the third item", catalog(0, {}, items_of(5), 5, 0, 2, 5000, 2766 + 2 * 216 + 100),
       0, 2},
      {"cut inside the offers", catalog(0, {Offer{}, Offer{}}, items_of(3), 3, 2, 2, 5000, 16 + 275 + 5),
       1, 0},
      {"header only", catalog(0, {Offer{}}, items_of(1), 1, 1, 2, 5000, 16), 0, 0},
  };
  for (const Case& c : cases) {
    fe::CatalogMessage m;
    // A cut message is still accepted as long as its 16-byte header is whole; the reader then
    // keeps only the complete records.
    ASSERT_TRUE(fe::read_catalog_message(c.message.data(), c.message.size(), m)) << c.what;
    EXPECT_EQ(m.offers.size(), c.offers) << c.what;
    EXPECT_EQ(m.items.size(), c.items) << c.what;
  }
  fe::CatalogMessage m;
  // One byte less than the header, which is the longest message that must be refused.
  const Bytes short_one = catalog(5, {}, {}, 0, 0, 2, 5000, 15);
  EXPECT_FALSE(fe::read_catalog_message(short_one.data(), short_one.size(), m));
}

TEST(StoreRecords, PurchaseReasonAndHistoryStayInsideTheMessage) {
  fe::PurchaseResult r;
  // No zero byte follows the reason, so the reader has to stop at the message's length.
  Bytes unterminated = purchase_result(3, 1, 50, "No stock", false);
  ASSERT_TRUE(fe::read_purchase_result(unterminated.data(), unterminated.size(), r));
  EXPECT_EQ(r.reason, "No stock");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.balance, 50);
  // The message is just the 15 fixed bytes, so there is no reason text at all, and that is valid.
  // One byte less would cut the balance and is refused.
  Bytes bare = purchase_result(3, 0, 7, "", false);
  ASSERT_TRUE(fe::read_purchase_result(bare.data(), bare.size(), r));
  EXPECT_EQ(r.reason, "");
  EXPECT_FALSE(fe::read_purchase_result(bare.data(), 14, r));

  std::vector<Record> forty(40);
  std::vector<fe::PurchaseRecord> out;
  Bytes h = history_message(forty);
  ASSERT_TRUE(fe::read_history_message(h.data(), h.size(), out));
  // The message holds all 40 records, but at most 30 are taken.
  EXPECT_EQ(out.size(), 30u);
  h = history_message(std::vector<Record>(3), 5);  // claims more than it holds
  // The length passed is one byte short, so the third record is incomplete and only two are read,
  // although five are claimed.
  ASSERT_TRUE(fe::read_history_message(h.data(), h.size() - 1, out));
  EXPECT_EQ(out.size(), 2u);
  h = history_message(std::vector<Record>(3), -2);
  ASSERT_TRUE(fe::read_history_message(h.data(), h.size(), out));
  // The vector still held two records from the call before, so a reader must clear it even when
  // the count is negative.
  EXPECT_TRUE(out.empty());
}

TEST(StoreMessages, CatalogueKeepsOrClosesTheOpenDetail) {
  StoreFixture f;
  Overlay_CashShop* s = f.open();
  Item a, b;
  a.id = 10;
  b.id = 20;
  f.dispatch(catalog(300, {}, {a, b}));
  s->open_item(20);
  ASSERT_EQ(s->selected_item, 20);
  // The items are replaced by a list where 20 now has another position. The open detail is tracked
  // by id, so it survives the change.
  f.dispatch(catalog(300, {}, {b}));
  EXPECT_EQ(s->selected_item, 20) << "still in the catalogue";
  f.dispatch(catalog(300, {}, {a}));
  EXPECT_EQ(s->selected_item, -1) << "vanished";
}

TEST(StoreMessages, FirstCatalogueShowsItsBalanceAtOnceLaterOnesCount) {
  StoreFixture f;
  Overlay_CashShop* s = f.open();
  f.dispatch(catalog(250, {}, {}));
  EXPECT_EQ(s->balance, 250);
  // The first catalogue sets the displayed number directly, with no frame needed to reach it.
  EXPECT_FLOAT_EQ(s->shown_balance, 250.0f);
  EXPECT_TRUE(s->catalog_loaded);
  f.dispatch(catalog(400, {}, {}));
  EXPECT_EQ(s->balance, 400);
  // No update has run since the second catalogue, so the displayed number still stands at the old
  // value while the balance is already the new one.
  EXPECT_FLOAT_EQ(s->shown_balance, 250.0f);
  f.dispatch(balance_message(90));
  EXPECT_EQ(s->balance, 90);
  // The balance is written to the game as well as to the open store, so it outlives the overlay.
  EXPECT_EQ(f.game.coin_balance, 90);
}

TEST(StoreMessages, OfferIndexResetWhenBeyondTheNewOffers) {
  StoreFixture f;
  Overlay_CashShop* s = f.open();
  f.dispatch(catalog(0, std::vector<Offer>(4), {}, 0, 4, 1, 3000));
  EXPECT_EQ(s->offer_interval_ms, 3000);
  EXPECT_EQ(s->offer_transition, 1);
  // Index 3 is valid among four offers but not among the two that arrive next, so it falls back to
  // 0. The previous offer, 1, is still in range and is left alone.
  s->offer_index = 3;
  s->previous_offer = 1;
  f.dispatch(catalog(0, std::vector<Offer>(2), {}));
  EXPECT_EQ(s->offer_index, 0);
  EXPECT_EQ(s->previous_offer, 1);
}

TEST(StoreMessages, BalanceKeptWhileTheStoreIsClosed) {
  StoreFixture f;
  // The cases run in order on one fixture, so each balance replaces the one before and 42 is the
  // one kept for the checks after the loop.
  struct Case {
    Bytes message;
    std::int32_t balance;
  } cases[] = {
      {catalog(1234, {}, {}), 1234},
      {purchase_result(5, 0, 777), 777},
      {balance_message(42), 42},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(f.dispatch(c.message));
    EXPECT_EQ(f.game.coin_balance, c.balance);
  }
  EXPECT_TRUE(f.dispatch(history_message({Record{}})));
  // A history message is accepted without a store but carries no balance, so the kept one must not
  // change.
  EXPECT_EQ(f.game.coin_balance, 42);
  // None of these messages may open the store by itself.
  EXPECT_EQ(f.overlay(), nullptr);
  // A store opened afterwards shows the kept balance at once.
  Overlay_CashShop* s = f.open();
  EXPECT_EQ(s->balance, 42);
  EXPECT_FLOAT_EQ(s->shown_balance, 42.0f);
}

TEST(StoreMessages, HistoryTakenEvenAfterTheDialogClosed) {
  StoreFixture f;
  Overlay_CashShop* s = f.open();
  s->handle_action(fe::kHitHistory, -1);
  EXPECT_TRUE(s->history_open);
  EXPECT_FALSE(s->history_loaded);
  // A scroll position other than 0 is set by hand so that the reset made by the arriving history
  // can be seen.
  s->history_scroll = 3;
  // The dialog closes before the answer comes, yet the records are still stored and are there when
  // it is opened again.
  s->handle_action(fe::kHitHistoryClose, -1);
  f.dispatch(history_message(std::vector<Record>(9)));
  EXPECT_EQ(s->history.size(), 9u);
  EXPECT_TRUE(s->history_loaded);
  EXPECT_EQ(s->history_scroll, 0);
}

TEST(StoreMessages, ShortMessagesAreIgnored) {
  StoreFixture f;
  Overlay_CashShop* s = f.open();
  s->balance = 55;
  // A balance message needs 10 bytes, and this one ends in the middle of the number.
  const Bytes cut_balance = header(2936, 8);
  // The dispatcher still reports the message as handled; being too short only means that nothing
  // is changed.
  EXPECT_TRUE(f.dispatch(cut_balance));
  EXPECT_EQ(s->balance, 55);
  s->purchase_pending = true;
  Bytes cut_result = purchase_result(1, 0, 10);
  // The balance takes bytes 11 to 14, so at 12 bytes only its first byte is left.
  cut_result.resize(12);
  EXPECT_TRUE(f.dispatch(cut_result));
  // A result that cannot be read is no answer, so the purchase goes on waiting.
  EXPECT_TRUE(s->purchase_pending);
  EXPECT_EQ(s->balance, 55);
}
