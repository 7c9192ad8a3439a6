// Items placed into the trade window, by the player or the partner.
#include <algorithm>
#include <array>
#include <span>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/world/notify/item_loss_notices.h"
#include "client/world/notify/item_notices.h"

namespace {

constexpr std::size_t kOwnerAt = 64;
constexpr std::size_t kOwnerWidth = 11;
constexpr std::size_t kLookAt = 84;

// Every field of the payload; bytes past the end of a short message read 0.
TradePlacement read_placement(const NotifyReader& m) {
  TradePlacement p;
  p.index = m.i16(6);
  p.count = m.i32(8);
  p.colour = m.u8(12);
  p.durability = m.i16(14);
  p.max_durability = m.i16(16);
  p.attributes.word5 = m.i16(20);
  p.owner = m.text(kOwnerAt, kOwnerWidth);
  for (std::size_t i = 0; i < p.attributes.bytes.size(); ++i) p.attributes.bytes[i] = m.u8(75 + i);
  p.item_id = m.i16(81);
  p.body_type = m.u8(83);
  std::array<std::uint8_t, CharacterLook::kSize> look{};
  const std::size_t available = m.length() > kLookAt ? m.length() - kLookAt : 0;
  const std::size_t take = std::min(available, look.size());
  m.copy(kLookAt, look.data(), take);
  p.look = CharacterLook::read(std::span<const std::uint8_t>(look.data(), take));
  for (std::size_t i = 0; i < 3; ++i) {
    p.attributes.gem_ids[i] = m.u16(152 + 2 * i);
    p.attributes.gem_levels[i] = m.u8(158 + i);
  }
  p.attributes.word7 = m.i16(161);
  p.attributes.word6 = m.i16(163);
  return p;
}

DialogBox_Exchange* trade_window(DialogManager& dialogs) {
  return dynamic_cast<DialogBox_Exchange*>(dialogs.get_dialog(DialogBox_Exchange::kId));
}

void trade_opened(const NotifyReader& m) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  dialogs->enable_dialog(DialogBox_Exchange::kId, 1, 0, 0, nullptr);
  if (DialogBox_Exchange* window = trade_window(*dialogs)) window->take_opening(read_placement(m));
}

void trade_item_placed(const NotifyReader& m) {
  DialogManager* dialogs = get_dialog_manager();
  DialogBox_Exchange* window = dialogs != nullptr ? trade_window(*dialogs) : nullptr;
  if (window != nullptr) window->take_placement(read_placement(m));
}

}  // namespace

bool item_trade_entry_notice(CGame&, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2910: trade_opened(message); return true;
    case 2911: trade_item_placed(message); return true;
    default: return false;
  }
}
