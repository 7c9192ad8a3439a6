// Feeds the coin store's message entry points arbitrary bytes. The first input
// byte picks the entry point and a few store states; the rest is the message,
// copied to a buffer of exactly its length so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/ui/frontend/cash_shop.h"

// The overlay's other members are not under test; these keep the harness
// free of the rendering, sound and network code.
Overlay_CashShop::~Overlay_CashShop() = default;
void Overlay_CashShop::on_initialize() {}
void Overlay_CashShop::on_update() {}
void Overlay_CashShop::on_render() {}
bool Overlay_CashShop::on_char(std::uint32_t) { return false; }
bool Overlay_CashShop::on_key_down(int) { return false; }

namespace qm::client::frontend {
const char* store_tr(const char* english) { return english; }
void store_play_sound(int) {}
}  // namespace qm::client::frontend

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::vector<std::uint8_t> message(data + 1, data + size);

  Overlay_CashShop store(nullptr);
  store.catalog_loaded = (mode & 0x10) != 0;
  store.selected_item = (mode & 0x20) != 0 ? 1 : -1;
  store.pending_item = (mode & 0x40) != 0 ? 1 : -1;
  store.pending_quantity = 99;
  store.pending_total = (mode & 0x80) != 0 ? 2147483647 : 0;
  store.pending_name = "x";
  store.offer_index = 9;

  const std::uint8_t* bytes = message.empty() ? nullptr : message.data();
  switch (mode & 3) {
    case 0: store.on_catalog(bytes, message.size()); break;
    case 1: store.on_purchase_result(bytes, message.size()); break;
    case 2: store.on_balance(bytes, message.size()); break;
    default: store.on_history(bytes, message.size()); break;
  }
  // What the views read must hold whatever arrived.
  if (store.items.size() > qm::client::frontend::kMaxStoreItems ||
      store.offers.size() > qm::client::frontend::kMaxStoreOffers ||
      store.history.size() > qm::client::frontend::kMaxPurchaseRecords ||
      store.particles.size() > 11 ||
      (!store.offers.empty() && store.offer_index >= static_cast<std::int32_t>(store.offers.size()))) {
    __builtin_trap();
  }
  for (const auto& item : store.items) {
    if (item.active == 0 || item.name.size() > 40 || item.description.size() > 96) __builtin_trap();
  }
  std::int32_t balance = 0;
  (void)qm::client::frontend::read_store_balance(bytes, message.size(), balance);
  return 0;
}
