// Items placed into the trade window, by the player or the partner.
#include <string>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/trade/exchange_entries.h"
#include "client/world/notify/item_loss_notices.h"
#include "client/world/notify/item_notices.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kOwnCodeFirst = 1000;
constexpr std::size_t kOwnerAt = 64;
constexpr std::size_t kOwnerWidth = 11;

void keep_partner(CGame& game, ExchangeEntries& trade, const NotifyReader& m) {
  if (m.u8(83) == 0) return;
  const std::string owner = m.text(kOwnerAt, kOwnerWidth);
  if (game.player != nullptr && owner == game.player->name) return;
  trade.partner.present = m.u8(83);
  m.copy(84, trade.partner.block.data(), trade.partner.block.size());
  trade.partner.value = m.i32(148);
  trade.partner.name = owner;
}

void fill_entry(CGame& game, ExchangeEntries& trade, int index, const NotifyReader& m) {
  ExchangeEntry& entry = trade.entries[static_cast<std::size_t>(index)];
  entry.taken = true;
  entry.count = m.u32(8);
  entry.colour = m.u8(12);
  entry.durability = m.i16(14);
  entry.max_durability = m.i16(16);
  entry.value = m.i16(18);
  entry.owner = m.text(kOwnerAt, kOwnerWidth);
  entry.item_id = m.i16(81);
  entry.view = ItemFields{};
  entry.view.attribute1 = m.i16(20);
  for (std::size_t i = 0; i < entry.view.stat_bytes.size(); ++i) {
    entry.view.stat_bytes[i] = m.u8(75 + i);
  }
  for (std::size_t i = 0; i < entry.view.stat_words.size(); ++i) {
    entry.view.stat_words[i] = m.i16(152 + 2 * i);
  }
  for (std::size_t i = 0; i < 3; ++i) entry.view.extra_bytes[i] = m.u8(158 + i);
  entry.view.attribute3 = m.i16(161);
  entry.view.attribute2 = m.i16(163);
  ItemAttributes attributes = ItemAttributes::from_fields(entry.view);
  attributes.count = entry.count;
  entry.name = ItemTextBuilder::instance().describe_attributes(entry.item_id, attributes).text;
  keep_partner(game, trade, m);
  entry.changed_ms = game.now_ms;
}

void trade_opened(CGame& game, const NotifyReader& m) {
  if (DialogManager* dialogs = get_dialog_manager()) {
    dialogs->enable_dialog(dialog_id::kExchange, 1, 0, 0, nullptr);
  }
  ExchangeEntries& trade = exchange_entries();
  trade.reset();
  const std::int16_t code = m.i16(6);
  if (code == -1 && m.i16(81) <= 0) {
    if (m.u8(83) != 0) {
      trade.partner.present = m.u8(83);
      m.copy(84, trade.partner.block.data(), trade.partner.block.size());
      trade.partner.value = m.i32(148);
    }
    trade.partner.name = m.text(kOwnerAt, kOwnerWidth);
    return;
  }
  if (code >= kOwnCodeFirst && code < kOwnCodeFirst + kCarriedSlots) {
    const int slot = code - kOwnCodeFirst;
    InventoryManager::instance().lock_slot(slot);
    trade.entries[0].inventory_slot = slot;
  }
  fill_entry(game, trade, code >= kOwnCodeFirst ? ExchangeEntries::kOwnFirst
                                                : ExchangeEntries::kPartnerFirst, m);
}

void trade_item_added(CGame& game, const NotifyReader& m) {
  ExchangeEntries& trade = exchange_entries();
  const int side = m.i16(6) >= kOwnCodeFirst ? ExchangeEntries::kOwnFirst
                                             : ExchangeEntries::kPartnerFirst;
  const int index = trade.first_free(side);
  if (index < 0) return;
  fill_entry(game, trade, index, m);
}

}  // namespace

bool item_trade_entry_notice(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2910: trade_opened(game, message); return true;
    case 2911: trade_item_added(game, message); return true;
    default: return false;
  }
}
