// The trade window's model: its slots, the player's offers and decisions, the
// server's notices and the window's life.
#include "client/windows/commerce/dialog_box_exchange.h"

#include <algorithm>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint16_t kOfferCommand = 2591;
constexpr std::uint16_t kReadyCommand = 2592;
constexpr std::uint16_t kCancelCommand = 2593;
constexpr int kHeldItem = 2;
constexpr int kCarried = InventoryManager::kSlots;
constexpr int kMapWindow = 22;
constexpr int kNpcActionQuery = 20;
constexpr int kSellOrRepair = 23;
constexpr int kManufacture = 26;
constexpr int kConfirmExchange = 41;
constexpr int kSoundEffects = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;
constexpr std::size_t kOwnerLimit = 11;

void click_sound() { AudioManager::instance().play_sound(kSoundEffects, kClickSound, kClickDistance, 0); }

CharacterLook empty_look() { return CharacterLook{}; }

}  // namespace

DialogBox_Exchange::DialogBox_Exchange(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(140, 30, kWidth, kHeight);
}

std::uint32_t DialogBox_Exchange::now() const { return game != nullptr ? game->now_ms : 0; }

bool DialogBox_Exchange::on_enable(int type, std::int64_t, int, const char*) {
  // Enabling an open window returns before any reset, so a running trade keeps its slots, locks
  // and readiness.
  if (enabled) return true;
  partner_look_known = false;
  partner_body = 0;
  partner_look = empty_look();
  mode_byte = static_cast<std::uint8_t>(type);
  own_ready = false;
  partner_ready = false;
  hovered_slot = -1;
  slot_arrived_ms.fill(0);
  slot_alpha.fill(0.0f);
  // A deadline left over from a trade that was closed early must go, or on_update would close this
  // new one at once.
  completed_ms = cancelled_ms = ready_ms = close_at_ms = 0;
  for (TradeSlot& slot : slots) slot.reset_values();
  partner_name.clear();
  partner_info_known = false;
  partner_free_slots = 0;
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((screen.logical_width - kWidth) / 2),
           static_cast<std::int16_t>((screen.logical_height - kHeight) / 2), kWidth, kHeight);
  for (const int other : {DialogBox_ItemDropAmount::kId, kNpcActionQuery, kSellOrRepair, kManufacture}) {
    disable_dialog(other);
  }
  live = true;
  return true;
}

bool DialogBox_Exchange::on_disable() {
  // Closed any other way than by the server's outcome (a right click after
  // Ready): the server's trade would stay open over items the player can
  // use again, so it is cancelled there too.
  if (live) {
    live = false;
    send_command(kCancelCommand, 0, 0);
  }
  // The confirmation asks about this trade only.
  disable_dialog(kConfirmExchange);
  InventoryManager& inventory = InventoryManager::instance();
  for (TradeSlot& slot : slots) {
    // A slot reserved while the amount prompt is open names an inventory slot that this window has
    // not locked yet, hence the lock test.
    if (slot.inventory_slot >= 0 && slot.inventory_slot < kCarried && inventory.is_slot_locked(slot.inventory_slot)) {
      inventory.unlock_slot(slot.inventory_slot);
    }
    slot.reset_values();
  }
  own_ready = false;
  partner_ready = false;
  partner_info_known = false;
  hovered_slot = -1;
  return true;
}

// Runs the delayed close that on_cancelled and on_completed schedule; 0 means none is pending. The
// difference is read as signed: with a deadline of 100 and a clock of 0xFFFFFFF0 it is -116, so
// the window waits.
void DialogBox_Exchange::on_update() {
  if (close_at_ms == 0) return;
  // A difference, so the clock may wrap in between.
  if (static_cast<std::int32_t>(now() - close_at_ms) < 0) return;
  close_at_ms = 0;
  close();
}

// Dropping live keeps on_disable from answering the server's cancellation with another cancel. The
// window stays up 220 ms more: cancelled at 5000, it closes at the first update from 5220 on.
void DialogBox_Exchange::on_cancelled() {
  live = false;
  cancelled_ms = now();
  close_at_ms = cancelled_ms + kCancelCloseMs;
}

void DialogBox_Exchange::on_completed() {
  live = false;
  completed_ms = now();
  close_at_ms = completed_ms + kCompleteCloseMs;
}

void DialogBox_Exchange::mark_arrival(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slot_arrived_ms[static_cast<std::size_t>(slot)] = now();
  slot_alpha[static_cast<std::size_t>(slot)] = 0.0f;
}

// Keeps the partner's name, body type and look. A body type of 0 changes nothing. With
// compare_name, a notice owned by the local player is skipped, so the player's own offers do not
// overwrite the partner.
void DialogBox_Exchange::take_partner(const TradePlacement& placement, bool compare_name) {
  if (placement.body_type == 0) return;
  if (compare_name) {
    const CPlayer* record = player();
    if (record != nullptr && placement.owner == record->name) return;
  }
  partner_name = placement.owner.substr(0, kOwnerLimit);
  partner_body = placement.body_type;
  partner_look = placement.look;
  partner_look_known = true;
}

// Copies a notice into one slot, whose index must be 0..7. inventory_slot is left as it was, so an
// own slot keeps its link to the locked inventory item, which on_disable needs to unlock it.
void DialogBox_Exchange::fill_slot(int index, const TradePlacement& placement) {
  TradeSlot& slot = slots[static_cast<std::size_t>(index)];
  slot.state = 0;
  slot.count = placement.count;
  slot.colour = placement.colour;
  slot.durability = placement.durability;
  slot.max_durability = placement.max_durability;
  slot.item_id = placement.item_id;
  slot.attributes = placement.attributes;
  slot.owner = placement.owner.substr(0, kOwnerLimit);
  slot.name = ItemTextBuilder::instance()
                  .describe_attributes(static_cast<std::int16_t>(placement.item_id),
                                       placement.attributes.attributes(placement.count))
                  .text;
  take_partner(placement, true);
  mark_arrival(index);
}

// The index tells whose item it is: -1 without an item brings just the partner's name and look,
// 1000 and up is the player's inventory slot plus 1000, and other values go to the partner's first
// slot. An index of 1007 fills own slot 0 and locks inventory slot 7.
void DialogBox_Exchange::take_opening(const TradePlacement& placement) {
  for (TradeSlot& slot : slots) slot.reset_values();
  if (placement.index == -1 && placement.item_id <= 0) {
    partner_name = placement.owner.substr(0, kOwnerLimit);
    if (placement.body_type != 0) {
      partner_body = placement.body_type;
      partner_look = placement.look;
      partner_look_known = true;
    }
    return;
  }
  if (placement.index >= kPromptPurpose) {
    const int inventory_slot = placement.index - kPromptPurpose;
    fill_slot(kOwnFirst, placement);
    if (inventory_slot < kCarried) {
      InventoryManager::instance().lock_slot(inventory_slot);
      slots[kOwnFirst].inventory_slot = inventory_slot;
    }
    return;
  }
  fill_slot(kPartnerFirst, placement);
}

void DialogBox_Exchange::take_placement(const TradePlacement& placement) {
  const int first = placement.index >= kPromptPurpose ? kOwnFirst : kPartnerFirst;
  for (int i = first; i < first + kPerSide; ++i) {
    if (slots[static_cast<std::size_t>(i)].empty()) {
      fill_slot(i, placement);
      return;
    }
  }
}

// Sends one trade command, with its two values at bytes 11 and 15, written after
// make_common_command has filled in the command and the player's tile. Without a player record
// nothing is sent.
void DialogBox_Exchange::send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2) {
  const CPlayer* record = player();
  if (record == nullptr) return;
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, command, record->tile_x, record->tile_y, 0);
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(value1));
  qm::shared::net::put_u32(message + 15, static_cast<std::uint32_t>(value2));
  send_message(message, sizeof message, true);
}

// Offers the item held by the mouse. The checks all come before the first change, so a refused
// drop leaves slots and locks untouched and sends nothing.
bool DialogBox_Exchange::on_item_drop() {
  CPlayer* record = player();
  if (record == nullptr || game == nullptr) return false;
  // Read as a signed byte, an action of 128 or more is negative and blocks the drop. After Ready
  // the player can add nothing more.
  if (static_cast<std::int8_t>(record->action) < 0 || own_ready) return false;
  int free_slot = -1;
  for (int i = kOwnFirst; i < kOwnFirst + kPerSide; ++i) {
    if (slots[static_cast<std::size_t>(i)].free()) {
      free_slot = i;
      break;
    }
  }
  if (free_slot < 0) return false;
  if (mouse_cursor::selected_type() != kHeldItem) return false;
  const int inventory_slot = mouse_cursor::selected_id();
  if (inventory_slot < 0 || inventory_slot >= kCarried) return false;
  const CItem* item = record->inventory[static_cast<std::size_t>(inventory_slot)].get();
  if (item == nullptr) return false;
  InventoryManager& inventory = InventoryManager::instance();
  if (inventory.check_slot_in_use(inventory_slot)) return false;
  TradeSlot& slot = slots[static_cast<std::size_t>(free_slot)];
  const CItem* definition = game->get_item_config(item->id);
  // Reserves the trade slot before the item is placed: offer_amount looks for this link, and
  // release_reservation clears it if the prompt is dismissed.
  slot.inventory_slot = inventory_slot;
  // A single or unstackable item, or one without a definition, is locked and offered as 1 right
  // away. A stack of 5 goes to the prompt and is locked when offer_amount runs.
  if (definition == nullptr || definition->stackable == 0 || item->count <= 1) {
    inventory.lock_slot(inventory_slot);
    send_command(kOfferCommand, inventory_slot, 1);
    return true;
  }
  open_amount_prompt_for(*this, kPromptPurpose, inventory_slot, item->count, record->tile_x, record->tile_y);
  return true;
}

bool DialogBox_Exchange::offer_amount(int inventory_slot, std::int32_t amount) {
  if (inventory_slot < 0 || inventory_slot >= kCarried) return false;
  // The slot the drop reserved for this stack first: taking another one
  // would leave the reserved one pointing at an unlocked item.
  int chosen = -1;
  // With own slot 0 filled and slot 1 reserved for inventory slot 7, offer_amount(7, 3) picks slot
  // 1.
  for (int i = kOwnFirst; i < kOwnFirst + kPerSide && chosen < 0; ++i) {
    const TradeSlot& slot = slots[static_cast<std::size_t>(i)];
    if (slot.empty() && slot.inventory_slot == inventory_slot) chosen = i;
  }
  for (int i = kOwnFirst; i < kOwnFirst + kPerSide && chosen < 0; ++i) {
    if (slots[static_cast<std::size_t>(i)].free()) chosen = i;
  }
  if (chosen < 0) return false;
  slots[static_cast<std::size_t>(chosen)].inventory_slot = inventory_slot;
  InventoryManager::instance().lock_slot(inventory_slot);
  send_command(kOfferCommand, inventory_slot, amount);
  return true;
}

void DialogBox_Exchange::release_reservation(int inventory_slot) {
  for (int i = kOwnFirst; i < kOwnFirst + kPerSide; ++i) {
    TradeSlot& slot = slots[static_cast<std::size_t>(i)];
    // Slots holding an item are passed over: their link belongs to an offer already placed and is
    // still needed for the unlock on closing.
    if (slot.empty() && slot.inventory_slot == inventory_slot) {
      slot.inventory_slot = -1;
      return;
    }
  }
}

bool DialogBox_Exchange::all_slots_empty() const {
  return std::all_of(slots.begin(), slots.end(), [](const TradeSlot& s) { return s.empty(); });
}

void DialogBox_Exchange::click_ready() {
  if (own_ready || all_slots_empty()) return;
  if (both_sides_offer()) {
    enable_dialog(kConfirmExchange, 0, 0, 0, nullptr);
    return;
  }
  press_ready();
}

bool DialogBox_Exchange::press_ready() {
  // Tested again after click_ready, as the trade may have changed while the confirmation stood
  // open.
  if (own_ready || all_slots_empty()) return false;
  // The partner's offer alone is enough to get here, so the first own slot may be empty; the clamp
  // keeps a negative count from being sent.
  send_command(kReadyCommand, 0, std::max(0, slots[kOwnFirst].count));
  own_ready = true;
  mode_byte = kReadyMode;
  ready_ms = now();
  click_sound();
  return true;
}

void DialogBox_Exchange::press_cancel() {
  // Sent first and marked, so the closing below does not cancel twice.
  send_command(kCancelCommand, 0, 0);
  live = false;
  close();
  disable_dialog(kMapWindow);
  click_sound();
}

// Without a player record the result is 0, so player_lacks_room is true as soon as the partner
// offers something.
int DialogBox_Exchange::own_free_slots() const {
  const CPlayer* record = player();
  if (record == nullptr) return 0;
  int free = 0;
  for (const auto& item : record->inventory) free += item == nullptr ? 1 : 0;
  return free;
}

// Counts the inventory slots the partner's offers would take. If the player holds arrows and the
// partner offers stackable arrows plus two swords, the result is 2. Offers are compared with the
// inventory, not with each other, so two new stacks of one kind count as 2.
int DialogBox_Exchange::needed_slots() const {
  const CPlayer* record = player();
  int needed = 0;
  for (int i = kPartnerFirst; i < kPartnerFirst + kPerSide; ++i) {
    const TradeSlot& slot = slots[static_cast<std::size_t>(i)];
    if (slot.empty()) continue;
    const CItem* definition = game != nullptr ? game->get_item_config(static_cast<std::int16_t>(slot.item_id)) : nullptr;
    // A stack joins the one the player already holds.
    const bool joins = definition != nullptr && definition->stackable != 0 && record != nullptr &&
                       std::any_of(record->inventory.begin(), record->inventory.end(), [&](const auto& item) {
                         return item != nullptr && item->id == slot.item_id;
                       });
    if (!joins) ++needed;
  }
  return needed;
}

// partner_lacks_room compares this with the free slots reported for the partner. A filled own slot
// counts as one, stackable or not, so 3 offers against 2 free slots mean a lack of room.
int DialogBox_Exchange::own_offered() const {
  int offered = 0;
  for (int i = kOwnFirst; i < kOwnFirst + kPerSide; ++i) offered += slots[static_cast<std::size_t>(i)].empty() ? 0 : 1;
  return offered;
}

// Falls back from the notice's name to the first owner found among the filled partner slots, then
// to dots, so the result is never empty.
std::string DialogBox_Exchange::shown_partner_name() const {
  if (!partner_name.empty()) return partner_name;
  for (int i = kPartnerFirst; i < kPartnerFirst + kPerSide; ++i) {
    const TradeSlot& slot = slots[static_cast<std::size_t>(i)];
    if (!slot.empty() && !slot.owner.empty()) return slot.owner;
  }
  return "...";
}
