// The catalogue reopens the shop window when the goods it waits for arrive;
// a list nobody waits for fills it silently.
#include "client/windows/items/shop_catalog.h"

#include <cstdio>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/asio_socket.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/shop_texts.h"

namespace {

constexpr int kShopWindow = 11;
constexpr std::uint8_t kEventColour = 10;
constexpr int kFirstItemId = 1;
constexpr int kLastItemId = 6999;

// The definition fields a goods entry carries; the instance fields keep a
// new item's defaults.
std::unique_ptr<CItem> goods_entry(const CItem& definition, std::int32_t shop_price) {
  // Starts from a default item, so a field missing from the copies below stays at its default; a
  // user of the goods that needs another definition field needs a line here.
  auto item = std::make_unique<CItem>();
  item->name = definition.name;
  item->id = definition.id;
  item->type = definition.type;
  item->use_kind = definition.use_kind;
  item->equip_position = definition.equip_position;
  item->item_kind = definition.item_kind;
  item->effect_type = definition.effect_type;
  item->effect_value = definition.effect_value;
  item->extra_word_a = definition.extra_word_a;
  item->extra_byte_a = definition.extra_byte_a;
  item->weight = definition.weight;
  item->required_level = definition.required_level;
  item->gender = definition.gender;
  item->max_durability = definition.max_durability;
  item->display_id = definition.display_id;
  item->stackable = definition.stackable;
  item->category = definition.category;
  // A shop price of 1 or more wins; 0 or a negative one falls back to the definition's price. With
  // a definition price of 300, a shop price of 250 gives 250 and 0 gives 300.
  item->price = shop_price >= 1 ? static_cast<std::uint32_t>(shop_price) : definition.price;
  return item;
}

// The initialiser registers the callback at static start-up. The callback empties the headers and
// the pending shop itself because clear() frees just the goods.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  ShopCatalog& catalog = ShopCatalog::instance();
  catalog.clear();
  catalog.section_headers.clear();
  catalog.pending_shop = 0;
});

}  // namespace

ShopCatalog& ShopCatalog::instance() {
  static ShopCatalog service;
  return service;
}

void ShopCatalog::clear() {
  for (auto& item : items) item.reset();
}

void ShopCatalog::request_list(std::uint16_t shop) {
  // The old goods go first, so has_items() is false while the request is under way, even when
  // there is no socket to send it.
  clear();
  if (game_ == nullptr || game_->m_game_socket == nullptr) return;
  // Straight to the socket: the list request never takes the side channel.
  const auto request = shop_list::make_request(shop);
  game_->m_game_socket->send(request.data(), request.size());
}

void ShopCatalog::set_list(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  const shop_list::List list = shop_list::read_list(bytes, length);
  // A short message is logged but still used: the goods and headers that arrived whole fill the
  // catalogue below.
  if (list.cut_short && qm::logger::is_enabled(qm::logger::error)) {
    char line[192];
    std::snprintf(line, sizeof line, shop_text::kLogListCutShort,
                  static_cast<unsigned>(list.declared_goods),
                  static_cast<unsigned>(list.declared_headers), list.goods.size(),
                  list.headers.size());
    qm::logger::write(0, qm::logger::error, line);
  }
  clear();
  section_headers.clear();
  for (const shop_list::Header& header : list.headers) {
    section_headers.push_back({header.position, header.text});
  }
  // Accepted goods are packed from index 0 without gaps, which has_items() relies on. With ids 5,
  // 7000 and 9, and definitions for 5 and 9, they take items[0] and items[1]. read_list returns at
  // most kMaxGoods, so the index stays inside the array.
  std::size_t next = 0;
  for (const shop_list::Good& good : list.goods) {
    if (good.id < kFirstItemId || good.id > kLastItemId || game_ == nullptr) continue;
    const CItem* definition = game_->get_item_config(good.id);
    if (definition == nullptr) continue;
    items[next++] = goods_entry(*definition, good.price);
  }
  if (pending_shop == 0) return;
  const std::int32_t shop = pending_shop;
  // Cleared before the dialog opens, so the next list does not open the window again unless
  // another shop is set.
  pending_shop = 0;
  if (next > 0) {
    if (DialogManager* dialogs = get_dialog_manager()) {
      dialogs->enable_dialog(kShopWindow, shop, 0, 0, nullptr);
    }
  } else if (game_ != nullptr) {
    game_->add_event_message(shop_text::kNoItems, kEventColour, true);
  }
}
