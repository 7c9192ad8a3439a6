// What the coin store does with the server's notifications: the catalogue,
// purchase results, the balance and the purchase history.
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/ui/frontend/cash_shop.h"

namespace fe = qm::client::frontend;

namespace {

void log_short(const char* what, std::size_t length) {
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      std::string("[store] ") + what + " of " + std::to_string(length) +
                          " bytes ignored");
  }
}

}  // namespace

// The clock value is cut to its low 32 bits, so it wraps after about 49.7 days. Compare times by
// unsigned subtraction, not with less-than.
std::uint32_t Overlay_CashShop::now_ms() const {
  return static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

// The pointer leads into items, so it must not be kept across on_catalog, which replaces that
// vector. With duplicate ids the first one wins.
const fe::StoreItem* Overlay_CashShop::find_item(std::int32_t id) const {
  for (const StoreItem& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

void Overlay_CashShop::show_toast(const std::string& text, bool is_error, std::int32_t coins) {
  toast_text = text;
  toast_is_error = is_error;
  toast_coins = coins;
  // The stored time is at least 1, so a toast shown at clock value 0 does not look like an unset
  // time.
  toast_time = std::max<std::uint32_t>(now_ms(), 1);
}

void Overlay_CashShop::on_catalog(const std::uint8_t* message, std::size_t length) {
  fe::CatalogMessage m;
  if (!fe::read_catalog_message(message, length, m)) {
    log_short("catalogue", length);
    return;
  }
  const std::uint32_t now = now_ms();
  // Must run before catalog_loaded is set: the first catalogue puts the displayed balance straight
  // on the real one, while later ones leave shown_balance alone here.
  if (!catalog_loaded) shown_balance = static_cast<float>(m.balance);
  balance = m.balance;
  offers = std::move(m.offers);
  offer_interval_ms = m.interval_ms;
  offer_transition = m.transition;
  const auto count = static_cast<std::int32_t>(offers.size());
  // A shorter list can leave an index past its end, so that index goes back to the first offer. A
  // running slide is dropped because its offers may be gone.
  if (offer_index >= count) offer_index = 0;
  if (previous_offer >= count) previous_offer = 0;
  transition_start_ms = 0;
  last_advance_ms = now;
  items = std::move(m.items);
  catalog_loaded = true;
  // An id of 0, or one missing from the new list, clears the selection, so this check has to
  // follow the move into items.
  if (selected_item >= 0 && (selected_item <= 0 || find_item(selected_item) == nullptr)) {
    selected_item = -1;
  }
}

void Overlay_CashShop::on_balance(const std::uint8_t* message, std::size_t length) {
  std::int32_t value = 0;
  if (!fe::read_store_balance(message, length, value)) {
    log_short("balance", length);
    return;
  }
  balance = value;
}

void Overlay_CashShop::on_purchase_result(const std::uint8_t* message, std::size_t length) {
  fe::PurchaseResult r;
  if (!fe::read_purchase_result(message, length, r)) {
    log_short("purchase result", length);
    return;
  }
  // Nothing is waiting (a late duplicate, or a request from before the store
  // was reopened): the pending fields describe an older purchase, and the
  // server reports the balance separately.
  if (!purchase_pending) {
    if (qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(1, qm::logger::log,
                        "[store] resultado de compra del objeto " + std::to_string(r.item_id) +
                            " ignorado: no hay ninguna compra pendiente");
    }
    return;
  }
  const std::uint32_t now = now_ms();
  balance = r.balance;
  purchase_pending = false;
  if (r.result != 0) {
    show_toast(r.reason.empty() ? std::string(fe::store_tr("Purchase failed.")) : r.reason, true, 0);
  } else {
    const bool ours = r.item_id == pending_item;
    // A reply for an item other than the pending one counts as a single unit, since the stored
    // quantity belongs to the pending item. Stock stops at 0: with 3 left and 5 bought it becomes
    // 0, and a stock of 0 or less is not touched.
    const std::int32_t count = ours ? pending_quantity : 1;
    for (StoreItem& item : items) {
      if (item.id == r.item_id && item.stock > 0) {
        item.stock = std::max(item.stock - count, 0);
        break;
      }
    }
    std::string text;
    if (ours && !pending_name.empty()) {
      char line[120];
      std::snprintf(line, sizeof line, "%s %s x%d", fe::store_tr("Purchased"),
                    pending_name.c_str(), count);
      text = line;
    } else {
      text = fe::store_tr("Purchase complete.");
    }
    show_toast(text, false, pending_total);

    // A total of 20 gives 20 / 8 + 3 = 5 coins, and from 56 upwards it stays at 10.
    const int coins = std::min(pending_total / 8 + 3, 10);
    for (int i = 0; i < coins; ++i) {
      CoinParticle p;
      p.from_x = coin_x;
      p.from_y = coin_y;
      p.to_x = buy_button_x;
      p.to_y = buy_button_y;
      // Spreads the coins without random numbers: the first four get -25, 12, -1 and -14.
      p.spread = static_cast<float>((37 * i) % 50 - 25);
      p.start = static_cast<std::int32_t>(now + 55u * static_cast<std::uint32_t>(i));
      p.duration = 560;
      p.kind = 0;
      particles.push_back(p);
    }
    CoinParticle burst;
    burst.from_x = burst.to_x = buy_button_x;
    burst.from_y = burst.to_y = buy_button_y;
    // Starts when the first coin arrives, as that one leaves at now and flies for 560 ms.
    burst.start = static_cast<std::int32_t>(now + 560u);
    burst.duration = 520;
    burst.kind = 1;
    particles.push_back(burst);
    selected_item = -1;
  }
  // Cleared after both outcomes, and not before the comparison with r.item_id above. A refusal
  // leaves selected_item as it was.
  pending_item = -1;
  fe::store_play_sound(r.result == 0 ? fe::kSoundPurchased : fe::kSoundRefused);
}

void Overlay_CashShop::on_history(const std::uint8_t* message, std::size_t length) {
  if (!fe::read_history_message(message, length, history)) {
    log_short("purchase history", length);
    return;
  }
  history_scroll = 0;
  history_loaded = true;
}
