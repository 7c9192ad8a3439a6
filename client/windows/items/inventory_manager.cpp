/*
 * Decides whether a carried item may be worn or used, and keeps slot locks, mail marks, the
 * drawing order and the weight and count sums of the bag. Equipping runs through a chain of
 * refusals, sends a toggle to the server and then updates the local equipment state without
 * waiting for an answer. Notices for items put on or released are collected in two batches, which
 * end when a later item or a flush_notices call finds them old enough. Methods that touch an item
 * go through carried(), whose non-null result vouches for the slot, the game and the player.
 */
#include "client/windows/items/inventory_manager.h"

#include "client/windows/chat/format_short.h"

#include <algorithm>
#include <initializer_list>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/inventory_texts.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint16_t kCommandEquipToggle = 2562;
constexpr std::size_t kCommonCommandSize = 27;
constexpr std::uint8_t kNoticeColour = 10;
constexpr std::uint32_t kBatchWindowMs = 50;
constexpr std::int8_t kFreeOrder = -1;  // 0xFF in the order's bytes
constexpr int kSlateId = 867;
constexpr int kPositions = 16;
constexpr int kQuiverPosition = 14;
constexpr int kLightAttribute = 6;
constexpr int kEffectSounds = 2;
constexpr int kAccessorySound = 52;
constexpr int kEquipSound = 28;
constexpr int kHotkeyCount = 6;

bool valid_slot(int slot) { return slot >= 0 && slot < InventoryManager::kSlots; }

std::size_t at(int index) { return static_cast<std::size_t>(index); }

std::string fill(const char* format, std::initializer_list<std::string> args) {
  std::vector<FormatValue> values(args.begin(), args.end());
  return format_fields(format, values.data(), values.size());
}

bool is_stat_accessory(int id) { return (id >= 1108 && id <= 1111) || (id >= 4995 && id <= 4997); }

// The index into the game's accessory bonuses, -1 for other items.
int accessory_index(int id) {
  if (id >= 1108 && id <= 1111) return id - 1108;
  if (id >= 4995 && id <= 4997) return 4 + (id - 4995);
  return -1;
}

bool needs_reputation(int id) {
  switch (id) {
    case 849: case 850: case 851: case 859: case 863: case 864: case 4966: return true;
    default: return false;
  }
}

// 4966 lies inside this range but belongs to the reputation list above, so no item asks for both.
bool needs_corruption(int id) { return id >= 4960 && id <= 4967 && id != 4966; }

// The strength an item asks for: a Light attribute lowers it by 4 % a step.
std::int64_t required_strength(const CItem& item, const CItem& definition) {
  const std::int64_t w = definition.weight;
  if (item.attribute_bytes[1] == kLightAttribute && item.attribute_bytes[2] != 0) {
    // Multiplies before the single division, so rounding happens once. A weight of 50000 asks for
    // 50 strength; with Light 5 it is 80 * 50000 / 100000 = 40.
    return ((100 - 4 * std::int64_t{item.attribute_bytes[2]}) * w) / 100000;
  }
  return w / 1000;
}

// Indexes 0 to 2 are shown as 1 to 3, and 3 to 5 as 10 to 12.
int hotkey_number(int index) { return index < 3 ? index + 1 : index + 7; }

}  // namespace

InventoryManager& InventoryManager::instance() {
  static InventoryManager service;
  return service;
}

namespace {
[[maybe_unused]] const bool kManagerReset =
    qm::shared::register_static_reset([] { InventoryManager::instance().reset(); });
}  // namespace

// Waiting notices are dropped without being posted. The game pointer is kept, so the service goes
// on working after a reset.
void InventoryManager::reset() {
  locked_.fill(false);
  mail_marks_.fill(0);
  equip_batch_count_ = 0;
  equip_batch_text_.clear();
  equip_batch_time_ = 0;
  release_batch_count_ = 0;
  release_batch_text_.clear();
  release_batch_time_ = 0;
}

// The common guard: a non-null result means that the slot is in range and both game_ and its
// player are set. Callers dereference them on the strength of it.
CItem* InventoryManager::carried(int slot) const {
  if (!valid_slot(slot) || game_ == nullptr || game_->player == nullptr) return nullptr;
  return game_->player->inventory[at(slot)].get();
}

void InventoryManager::post(const std::string& text) {
  if (game_ != nullptr) game_->add_event_message(text.c_str(), kNoticeColour, true);
}

// The same command puts an item on and takes it off; the slot travels in the four bytes from 11.
// game_ and its player must have been checked by the caller.
void InventoryManager::send_equip_toggle(int slot) {
  std::uint8_t message[kCommonCommandSize] = {};
  const CPlayer& player = *game_->player;
  make_common_command(message, kCommandEquipToggle, player.tile_x, player.tile_y, 0);
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(slot));
  game_->send_message(message, sizeof message);
}

// The tests run from general to specific and the first that fails ends the call, mostly with a
// notice. Nothing is sent or changed before they have passed, so a refusal leaves the equipment as
// it was.
void InventoryManager::equip_item(int slot) {
  namespace t = inventory_text;
  CItem* item = carried(slot);
  if (item == nullptr) return;
  CGame& game = *game_;
  CPlayer& player = *game.player;
  // Read as a signed byte, so action values from 0x80 to 0xFF refuse without a notice.
  if (static_cast<std::int8_t>(player.action) < 0) return;
  if (TravelManager::instance().in_progress()) return;
  if (is_slot_locked(slot)) return post(t::kInUse);
  Screen_OnGame* screen = get_game_screen();
  if (item->id == kSlateId && screen != nullptr && screen->slate_active == 1) {
    const bool here = game.map_index >= 35 && game.map_index <= 37;
    return post(here ? t::kSlateHere : t::kOtherSlate);
  }
  if (screen != nullptr && screen->dialogs() != nullptr && screen->dialogs()->any_modal_open()) {
    return post(t::kTransaction);
  }
  const CItem* definition = game.get_item_config(item->id);
  // Stands before the worn test, so during the team event items for the back and boots positions
  // can be neither put on nor taken off.
  if (game.map_key == "team" && game.team_event_active != 0 && definition != nullptr &&
      (definition->equip_position == 12 || definition->equip_position == 5)) {
    return post(t::kTeamEvent);
  }
  // A worn item is taken off here, ahead of the durability, strength and level tests, so one that
  // no longer meets them can still come off. The worn flag is not touched in this branch.
  if (game.equipped[at(slot)] == 1) {
    send_equip_toggle(slot);
    return;
  }
  if (definition == nullptr) return;
  // These items always go to the quiver position, whatever their definition says, and skip the
  // requirements, the notice and the sound below.
  if (definition->use_kind == 1) {
    send_equip_toggle(slot);
    game.equipped[at(slot)] = 1;
    game.equip_slots[kQuiverPosition] = static_cast<std::int16_t>(slot);
    return;
  }
  if (definition->equip_position == 0) return post(t::kNotAvailable);
  if (item->durability == 0) return post(t::kExhausted);
  // Bonus 0 is the one filled by accessory 1108, so wearing it can make a heavier item pass. The
  // sum is 64-bit so that it cannot overflow.
  const std::int64_t strength = std::int64_t{player.strength} + game.accessory_bonuses[0];
  if (required_strength(*item, *definition) > strength) return post(t::kTooHeavy);
  // A non-zero first attribute byte lifts the level requirement.
  if (item->attribute_bytes[0] == 0 && definition->required_level > player.level) {
    return post(t::kLevelTooLow);
  }
  if (screen != nullptr && screen->skill_in_use == 1) return post(t::kSkillInUse);
  // Looks 1 to 3 need gender 1 and looks 4 to 6 need gender 2. Gender 0 fits everyone, and a look
  // outside 1 to 6 is not refused.
  const int look = player.appearance_type;
  if (definition->gender != 0) {
    if (look >= 1 && look <= 3 && definition->gender != 1) return post(t::kNotForMale);
    if (look >= 4 && look <= 6 && definition->gender != 2) return post(t::kNotForFemale);
  }
  // Both limits are inclusive: 100 passes and 99 is refused, -100 passes and -99 is refused.
  if (needs_reputation(item->id) && player.reputation < 100) return post(t::kNeedsReputation);
  if (needs_corruption(item->id) && player.reputation > -100) return post(t::kNeedsCorruption);

  send_equip_toggle(slot);
  game.last_action = static_cast<std::int16_t>(slot);
  const int position = definition->equip_position;
  if (position >= 0 && position < kPositions) {
    // The old slot is saved before it is overwritten. If slot 7 was worn and slot 12 replaces it,
    // 7 goes into the previous slots, its worn flag is cleared and 12 takes the position.
    const std::int16_t before = game.equip_slots[at(position)];
    game.previous_equip_slots[at(position)] = before;
    if (valid_slot(before) && before != slot) game.equipped[at(before)] = 0;
    game.equip_slots[at(position)] = static_cast<std::int16_t>(slot);
  }
  game.equipped[at(slot)] = 1;

  const int bonus = accessory_index(item->id);
  if (definition->type == 2 && position >= 11 && bonus >= 0) {
    // At upgrade level 2 there are 3 steps: 30 for the first four accessories and 3 for the
    // others. The value is assigned, not added, so equipping again does not pile it up.
    const std::int32_t steps = std::int32_t{item->upgrade_level()} + 1;
    game.accessory_bonuses[at(bonus)] = bonus < 4 ? steps * 10 : steps;
  }

  const std::uint32_t now = game.game_time_ms;
  // Equips less than 50 ms apart share one notice, and each restarts the wait. Three at 0, 40 and
  // 80 ms are told as one notice of three, from 130 ms on.
  if (equip_batch_count_ > 0 && now - equip_batch_time_ >= kBatchWindowMs) flush_equip_notice();
  ++equip_batch_count_;
  equip_batch_text_ = ItemTextBuilder::instance().item_display_name(*item).text;
  equip_batch_time_ = now;

  AudioManager::instance().play_sound(kEffectSounds,
                                      is_stat_accessory(item->id) ? kAccessorySound : kEquipSound, 0, 0);
}

// Applies the same opening tests as equip_item, so a change to the lock, slate or open-window
// rules belongs in both. The first two refusals are silent.
bool InventoryManager::can_use_item(int slot) {
  namespace t = inventory_text;
  CItem* item = carried(slot);
  if (item == nullptr || static_cast<std::int8_t>(game_->player->action) < 0) return false;
  if (TravelManager::instance().in_progress()) return false;
  if (is_slot_locked(slot)) {
    post(t::kInUse);
    return false;
  }
  Screen_OnGame* screen = get_game_screen();
  if (item->id == kSlateId && screen != nullptr && screen->slate_active == 1) {
    const bool here = game_->map_index >= 35 && game_->map_index <= 37;
    post(here ? t::kSlateHere : t::kOtherSlate);
    return false;
  }
  if (screen != nullptr && screen->dialogs() != nullptr && screen->dialogs()->any_modal_open()) {
    post(t::kTransaction);
    return false;
  }
  return true;
}

std::int32_t InventoryManager::total_weight() const {
  if (game_ == nullptr || game_->player == nullptr) return 0;
  std::int64_t sum = 0;
  for (const auto& item : game_->player->inventory) {
    // Items with id 90 add nothing to the weight.
    if (item == nullptr || item->id == 90) continue;
    const CItem* definition = game_->get_item_config(item->id);
    if (definition == nullptr) continue;
    std::int64_t w = definition->weight;
    if (item->attribute_bytes[1] == kLightAttribute && item->attribute_bytes[2] != 0) {
      // Stays in the units of the definition, unlike required_strength. Weight 200 with Light 5
      // becomes 160, so a stack of 3 adds 480.
      w = ((100 - 4 * std::int64_t{item->attribute_bytes[2]}) * w) / 100;
    }
    if (w <= 0) continue;
    // Counts beyond what the sum can carry only make the cap bite sooner.
    const std::uint64_t count = std::min<std::uint64_t>(item->count, 0xFFFFFFFFu);
    sum += w * static_cast<std::int64_t>(count);
    // Tested after each item, so the result stops at the largest 32-bit value instead of wrapping.
    if (sum >= 2147483647) return 2147483647;
  }
  return static_cast<std::int32_t>(sum);
}

// Counts filled slots, so a stack of 50 counts as one.
std::int32_t InventoryManager::count_inventory_items() const {
  if (game_ == nullptr || game_->player == nullptr) return 0;
  std::int32_t count = 0;
  for (const auto& item : game_->player->inventory) count += item != nullptr ? 1 : 0;
  return count;
}

int InventoryManager::count_warehouse_items(const CPlayer& player) {
  int count = 0;
  for (const auto& item : player.warehouse) count += item != nullptr ? 1 : 0;
  return count;
}

bool InventoryManager::is_slot_locked(int slot) const { return valid_slot(slot) && locked_[at(slot)]; }

void InventoryManager::lock_slot(int slot) {
  if (valid_slot(slot)) locked_[at(slot)] = true;
}

void InventoryManager::unlock_slot(int slot) {
  if (valid_slot(slot)) locked_[at(slot)] = false;
}

// False for an empty slot as well as for a locked one, so true means that this call took the lock
// and its caller must release it.
bool InventoryManager::try_lock_slot(int slot) {
  if (carried(slot) == nullptr || is_slot_locked(slot)) return false;
  lock_slot(slot);
  return true;
}

// True means that the slot is taken and the player has been told; an empty slot gives false
// without a notice.
bool InventoryManager::check_slot_in_use(int slot) {
  if (carried(slot) == nullptr || !is_slot_locked(slot)) return false;
  post(inventory_text::kInUse);
  return true;
}

void InventoryManager::mark_mail_attachment(int slot) {
  if (valid_slot(slot)) mail_marks_[at(slot)] = 1;
}

bool InventoryManager::is_mail_attachment(int slot) const {
  return valid_slot(slot) && mail_marks_[at(slot)] != 0;
}

// Packs the remaining entries to the start in their old order and fills the rest with the free
// mark: taking 5 out of 3, free, 5, 8 leaves 3, 8, free, free. Callers must have checked game_.
void InventoryManager::take_out_of_order(int slot) {
  auto& order = game_->item_order;
  // Every gap closes, not only the one the slot leaves: a single pass would
  // leave the slot under later items when the list had other gaps.
  auto kept = std::remove_if(order.begin(), order.end(), [slot](std::int8_t entry) {
    return entry == kFreeOrder || entry == static_cast<std::int8_t>(slot);
  });
  std::fill(kept, order.end(), kFreeOrder);
}

void InventoryManager::bring_to_front(bool skip, int slot) {
  if (skip || !valid_slot(slot) || game_ == nullptr) return;
  // Removing first keeps the slot from being listed twice and leaves the free places at the end.
  // The slot then goes behind all others: 3, 5, 8 becomes 3, 8, 5 for slot 5.
  take_out_of_order(slot);
  auto& order = game_->item_order;
  auto free = std::find(order.begin(), order.end(), kFreeOrder);
  if (free != order.end()) *free = static_cast<std::int8_t>(slot);
}

void InventoryManager::queue_release_notice(const std::string& name, std::uint32_t now) {
  // An old batch is posted before the new name is stored, otherwise its count and text would mix
  // with the new one.
  if (release_batch_count_ > 0 && now - release_batch_time_ >= kBatchWindowMs) flush_release_notice();
  ++release_batch_count_;
  release_batch_text_ = name;
  release_batch_time_ = now;
}

// Posts batches that no further item has closed, so it has to be called regularly with the same
// clock that stamps them.
void InventoryManager::flush_notices(std::uint32_t now) {
  if (equip_batch_count_ > 0 && now - equip_batch_time_ >= kBatchWindowMs) flush_equip_notice();
  if (release_batch_count_ > 0 && now - release_batch_time_ >= kBatchWindowMs) flush_release_notice();
}

void InventoryManager::flush_equip_notice() {
  if (equip_batch_count_ > 0 && game_ != nullptr) {
    namespace t = inventory_text;
    // A single item is told by its name, several by their number; the stored text is just the
    // latest name.
    post(equip_batch_count_ == 1 ? fill(t::kEquippedOne, {equip_batch_text_})
                                 : fill(t::kEquippedMany, {std::to_string(equip_batch_count_)}));
    // A release waiting beside the equips is told too, not dropped.
    if (release_batch_count_ > 0) flush_release_notice();
  }
  equip_batch_count_ = 0;
  equip_batch_text_.clear();
}

void InventoryManager::flush_release_notice() {
  if (release_batch_count_ > 0 && game_ != nullptr) {
    namespace t = inventory_text;
    post(release_batch_count_ == 1 ? fill(t::kReleasedOne, {release_batch_text_})
                                   : fill(t::kReleasedMany, {std::to_string(release_batch_count_)}));
  }
  release_batch_count_ = 0;
  release_batch_text_.clear();
}

// Needs the item still in its slot, because the notice is built from its name.
void InventoryManager::release_item_hotkeys(int slot) {
  CItem* item = carried(slot);
  if (item == nullptr) return;
  CGame& game = *game_;
  bool sent_ones = false;
  for (int i = 0; i < kHotkeyCount; ++i) {
    std::int16_t& hotkey = game.item_hotkeys[at(i)];
    if (hotkey != slot) continue;
    const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
    std::string last;
    // The last description line is passed along only when there are at least two.
    if (name.lines.size() >= 2) last = name.lines.back().label + name.lines.back().value;
    post(fill(inventory_text::kHotkeyReleased,
              {name.text, name.to_string(), last, std::to_string(hotkey_number(i))}));
    hotkey = -1;
    // Hotkey indexes 1 to 3 are the ones that call for a send. It happens once after the loop,
    // when all of them have been cleared.
    sent_ones = sent_ones || (i >= 1 && i <= 3);
  }
  if (sent_ones) game.send_function_hotkeys();
}

void InventoryManager::remove_item(int slot) {
  if (carried(slot) == nullptr) return;
  CGame& game = *game_;
  // Must come before the item is destroyed below, since it looks the item up again through its
  // slot.
  release_item_hotkeys(slot);
  if (game.last_action == slot) game.last_action = -1;
  take_out_of_order(slot);
  game.player->inventory[at(slot)].reset();
  game.equipped[at(slot)] = 0;
  // The lock goes with the item, so the next item put into this slot starts unlocked.
  locked_[at(slot)] = false;
}
