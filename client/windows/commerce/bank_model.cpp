// The warehouse window's model: opening and closing, the rebuilt view of the
// shown slots, and the deposit and withdraw requests it sends.
#include <algorithm>
#include <array>
#include <string_view>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/bank_texts.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint32_t kMsgWithdraw = 0x0DF30751;
constexpr std::uint16_t kWithdrawType = 3860;
constexpr std::size_t kWithdrawSize = 8;
constexpr std::uint16_t kGiveCommand = 2565;
constexpr std::size_t kGiveSize = 69;
// A deposit packs two values into one 32-bit field: the amount in the low 24 bits and the tab in
// the high 8.
constexpr std::uint32_t kAmountMask = 0xFFFFFF;
constexpr int kTabShift = 24;
constexpr int kInventoryWindow = 2;
constexpr int kItemDropWindow = 4;
constexpr int kNpcActionQuery = 20;
constexpr int kSellOrRepair = 23;
constexpr int kHeldItem = 2;
// The size of the bag, used both as the limit for a held slot index and as the count at which
// withdrawals are refused.
constexpr int kCarried = InventoryManager::kSlots;
constexpr char kNoticeColour = 10;
constexpr int kSoundEffects = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;

// ASCII letters only, byte by byte, as the search compares them.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// What makes two stored items the same for grouping: colour, dye, gems,
// durability and count may differ.
struct GroupKey {
  std::int16_t id = 0;
  std::array<std::uint8_t, 6> bytes{};
  std::uint8_t epic = 0;
  std::array<std::int16_t, 7> words{};
  // Compares every field. The hash may use only these fields, or equal keys could land in
  // different buckets and split a group.
  bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
  std::size_t operator()(const GroupKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    // Xor followed by multiply makes the result depend on the order of the values. Collisions cost
    // only time, since operator== decides in the end.
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<std::uint16_t>(k.id));
    for (const std::uint8_t b : k.bytes) mix(b);
    mix(k.epic);
    for (const std::int16_t w : k.words) mix(static_cast<std::uint16_t>(w));
    return static_cast<std::size_t>(h);
  }
};

// The key is filled by position, so this list must follow the order of GroupKey's fields.
GroupKey group_key(const CItem& item) { return {item.id, item.attribute_bytes, item.epic, item.attribute_words}; }

// An item with a count of 0 still counts as one, so grouped items with counts 0 and 5 show a total
// of 6.
std::uint64_t group_share(const CItem& item) { return item.count == 0 ? 1 : item.count; }

}  // namespace

DialogBox_Bank::DialogBox_Bank(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(60, 50, kWidth, kHeight);
  close_on_right_click = true;
}

// start_input was given search_text, which dies with this window, so a binding to it must be
// released first.
DialogBox_Bank::~DialogBox_Bank() { text_input_manager::release_if_bound(search_text); }

// Without a game the capacity is 0, which makes every tab locked.
std::int32_t DialogBox_Bank::capacity() const { return game != nullptr ? game->server_config_bank_size : 0; }

// A tab is unlocked as soon as its first slot lies within the capacity. If a tab had 100 slots, a
// capacity of 250 would unlock tabs 0, 1 and 2.
bool DialogBox_Bank::tab_unlocked(int t) const { return t >= 0 && t < kTabs && t * kSlotsPerTab < capacity(); }

// Takes a warehouse slot number, not a view position. The item stays owned by the player record,
// so the pointer should not be kept once the warehouse can change.
const CItem* DialogBox_Bank::stored_item(int slot) const {
  const CPlayer* record = player();
  if (record == nullptr || slot < 0 || slot >= kSlots) return nullptr;
  return record->warehouse[static_cast<std::size_t>(slot)].get();
}

int DialogBox_Bank::row_count() const {
  const int entries = static_cast<int>(view.size());
  // Rounds up so that a partly filled last row counts: with six columns, 13 entries give 18 / 6 =
  // 3 rows.
  return grid_view ? (entries + kGridColumns - 1) / kGridColumns : entries;
}

// Never below 0, because std::clamp in clamp_scroll needs its upper bound to be no less than its
// lower one.
int DialogBox_Bank::max_scroll() const { return std::max(0, row_count() - visible_rows()); }

void DialogBox_Bank::clamp_scroll() { scroll = static_cast<std::int16_t>(std::clamp<int>(scroll, 0, max_scroll())); }

bool DialogBox_Bank::on_enable(int, std::int64_t, int, const char*) {
  text_input_manager::end_input();
  // The input it owned is gone either way.
  search_active = false;
  // A window that is already open keeps its tab, scroll and any pending withdrawal; only the
  // typing ends.
  if (enabled) return true;
  state = kIdle;
  withdraw_time = 0;
  scroll = 0;
  tab = 0;
  search_text.clear();
  sort_menu_open = false;
  hovered_slot = -1;
  // Comes after tab = 0, because load_settings takes the current values as defaults for whatever
  // the file lacks, and before rebuild_view, which filters by tab and grouping.
  load_settings();
  rebuild_view();
  enable_dialog(kInventoryWindow, 0, 0, 0, nullptr);
  return true;
}

bool DialogBox_Bank::on_disable() {
  // Refuses to close while a withdrawal is pending; recover_stale_withdraw lifts this once the
  // wait has run too long.
  if (state == kWaiting) return false;
  if (search_active) {
    search_active = false;
    text_input_manager::end_input();
  }
  save_settings();
  return true;
}

// Filters the warehouse, merges like items if grouping is on, sorts, and leaves slot numbers in
// view. Call it after a change to the tab, search text, grouping, sort mode or warehouse contents.
// It does not touch scroll, so the caller resets or clamps that.
void DialogBox_Bank::rebuild_view() {
  view.clear();
  view.reserve(kSlots);
  // Cleared even when grouping is off, so that no totals survive from an earlier grouped view.
  group_counts.clear();
  const CPlayer* record = player();
  if (record == nullptr || game == nullptr) return;
  const std::string needle = lowered(search_text);
  // Each shown slot with its definition, looked up once for the sort.
  std::vector<std::pair<std::int32_t, const CItem*>> shown;
  shown.reserve(kSlots);
  for (int slot = 0; slot < kSlots; ++slot) {
    const CItem* item = record->warehouse[static_cast<std::size_t>(slot)].get();
    if (item == nullptr) continue;
    const CItem* definition = game->get_item_config(item->id);
    if (!search_text.empty()) {
      // The search covers every tab, locked ones too; an item the table does
      // not know stays visible.
      if (definition != nullptr && lowered(definition->name).find(needle) == std::string::npos) continue;
    } else if (item->tab != tab) {
      continue;
    }
    shown.emplace_back(slot, definition);
  }
  if (grouping) {
    // Maps each key to the index in shown of the first item that has it, so later ones can find
    // their group.
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> first_of;
    first_of.reserve(shown.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // kept never runs ahead of i, so this entry has not yet been overwritten by the compaction
      // below.
      const CItem& item = *record->warehouse[static_cast<std::size_t>(shown[i].first)];
      // For a key already present, emplace inserts nothing and at points to the group's first
      // item.
      const auto [at, fresh] = first_of.emplace(group_key(item), kept);
      if (fresh) {
        // Totals are keyed by the warehouse slot of the group's first item. If slots 3 and 9 hold
        // like items and 7 another, the view becomes 3, 7 and slot 3 carries both counts.
        // Withdrawing that entry asks for slot 3 alone.
        group_counts[shown[i].first] = group_share(item);
        shown[kept++] = shown[i];
      } else {
        group_counts[shown[at->second].first] += group_share(item);
      }
    }
    shown.resize(kept);
  }
  // Any other mode leaves the entries in slot order. The test relies on kByType lying between
  // these two values.
  if (sort_mode >= kByName && sort_mode <= kByLevel) {
    const std::int32_t mode = sort_mode;
    // The stable sort keeps items with equal names, types or levels in slot order, so they do not
    // change places between rebuilds.
    std::stable_sort(shown.begin(), shown.end(), [mode](const auto& a, const auto& b) {
      const CItem* da = a.second;
      const CItem* db = b.second;
      if (da == nullptr || db == nullptr) return a.first < b.first;
      if (mode == kByName) return da->name.compare(db->name) < 0;
      if (mode == kByType) return da->type < db->type;
      // The operands' order is reversed: the highest required level comes first.
      return da->required_level > db->required_level;
    });
  }
  for (const auto& entry : shown) view.push_back(entry.first);
}

void DialogBox_Bank::show_tab(int new_tab) {
  if (new_tab < 0 || new_tab >= kTabs || new_tab == tab) return;
  tab = new_tab;
  scroll = 0;
  rebuild_view();
}

// Gives up on a withdrawal that has been pending for more than kWaitingLimitMs. Without this,
// on_click and on_disable would go on refusing for as long as the state stayed kWaiting.
void DialogBox_Bank::recover_stale_withdraw() {
  if (state != kWaiting || withdraw_time == 0 || game == nullptr) return;
  // A difference, so the clock may wrap in between.
  if (game->now_ms - withdraw_time <= kWaitingLimitMs) return;
  state = kIdle;
  withdraw_time = 0;
  rebuild_view();
}

// Translates a view position into a warehouse slot and asks the server for that item. Nothing is
// moved locally. It does not look at state itself; on_click does that before calling.
void DialogBox_Bank::withdraw(int view_position) {
  if (view_position < 0 || view_position >= static_cast<int>(view.size()) || game == nullptr) return;
  const std::int32_t slot = view[static_cast<std::size_t>(view_position)];
  if (stored_item(slot) == nullptr) return;
  // Checked before sending, so a full bag costs no request and does not put the window into the
  // waiting state.
  if (InventoryManager::instance().count_inventory_items() >= kCarried) {
    add_event_message(bank_text::kBagFull, kNoticeColour, true);
    return;
  }
  // Eight bytes: the message id at 0, the type at 4 and the warehouse slot at 6.
  std::array<std::uint8_t, kWithdrawSize> message{};
  qm::shared::net::put_u32(message.data(), kMsgWithdraw);
  qm::shared::net::put_u16(message.data() + 4, kWithdrawType);
  qm::shared::net::put_u16(message.data() + 6, static_cast<std::uint16_t>(slot));
  send_message(message.data(), message.size(), true);
  // From here on clicks and closing are refused. The time is stored with it so that
  // recover_stale_withdraw can measure the wait.
  state = kWaiting;
  withdraw_time = game->now_ms;
  AudioManager::instance().play_sound(kSoundEffects, kClickSound, kClickDistance, 0);
}

// Tells whether another dialog is already handling items, in which case on_item_drop refuses. The
// NPC query blocks only in modes 1 and 2.
bool DialogBox_Bank::transaction_open() const {
  if (manager == nullptr) return false;
  if (manager->is_enabled(DialogBox_ItemDropAmount::kId) || manager->is_enabled(kSellOrRepair) ||
      manager->is_enabled(kItemDropWindow)) {
    return true;
  }
  if (!manager->is_enabled(kNpcActionQuery)) return false;
  const auto* query = dynamic_cast<const DialogBox_NpcActionQuery*>(get_dialog(kNpcActionQuery));
  return query != nullptr && (query->mode == 1 || query->mode == 2);
}

// Sends the request without checking the slot or the free space; on_item_drop has done both before
// its call.
void DialogBox_Bank::send_deposit(int inventory_slot, std::uint32_t amount, const CItem& definition) {
  const CPlayer* record = player();
  if (record == nullptr || manager == nullptr) return;
  // Tab 3 and amount 5 give 0x03000005. The mask keeps an amount above 0xFFFFFF from spilling into
  // the tab bits.
  const std::uint32_t value = (amount & kAmountMask) | (static_cast<std::uint32_t>(tab & 0xFF) << kTabShift);
  std::array<std::uint8_t, kGiveSize> message{};
  make_long_common_command(message.data(), kGiveCommand, record->tile_x, record->tile_y,
                           static_cast<std::uint8_t>(inventory_slot), static_cast<std::int32_t>(value),
                           manager->npc_tile_x, manager->npc_tile_y, definition.name, manager->npc_id);
  send_message(message.data(), message.size(), true);
}

// Deposits the item held by the mouse into the shown tab. True means the drop was dealt with, be
// it by a prompt, a warehouse-full notice or a request; false means it was turned down.
bool DialogBox_Bank::on_item_drop() {
  CPlayer* record = player();
  if (record == nullptr || game == nullptr) return false;
  const int held = mouse_cursor::selected_id();
  // Recorded before any check, so it is set even when the drop is then refused.
  if (manager != nullptr) manager->dropped_item_slot = held;
  // The cast makes a low byte of 128 or more negative, so an action of 200 reads as -56 and stops
  // the deposit.
  if (static_cast<std::int8_t>(record->action) < 0) return false;
  // The range test has to come before held is used as an index into the inventory.
  if (mouse_cursor::selected_type() != kHeldItem || held < 0 || held >= kCarried) return false;
  const CItem* item = record->inventory[static_cast<std::size_t>(held)].get();
  if (item == nullptr || InventoryManager::instance().is_slot_locked(held)) return false;
  if (transaction_open()) {
    add_event_message(bank_text::kTransactionOpen, kNoticeColour, true);
    return false;
  }
  const CItem* definition = game->get_item_config(item->id);
  if (definition == nullptr) return false;
  // A stack of two or more asks for the amount first and returns before the fullness test below. A
  // stack of one goes on like a single item.
  if (definition->stackable != 0 && item->count > 1) {
    open_amount_prompt_for(*this, kPromptPurpose, held, item->count, record->tile_x, record->tile_y);
    return true;
  }
  // Full means every usable slot is taken: the last free one takes a deposit.
  if (InventoryManager::count_warehouse_items(*record) >= capacity()) {
    add_event_message(bank_text::kWarehouseFull, kNoticeColour, true);
    return true;
  }
  send_deposit(held, 1, *definition);
  return true;
}

bool DialogBox_Bank::on_double_click() {
  // on_item_drop tests this too, but only after writing dropped_item_slot; testing here leaves
  // that field alone when something else is selected.
  if (mouse_cursor::selected_type() != kHeldItem) return false;
  return on_item_drop();
}
