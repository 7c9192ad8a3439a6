// The enchanting window's object: opening and closing, where its two panels
// and its boxes lie, which input it takes, the two take-item operations with
// their refusals, the locks it holds and the commands it sends.
#include "client/windows/enchant/dialog_box_enchant.h"

#include <algorithm>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/enchant/enchant_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Valid slots are 0 to 49; carried() indexes the inventory directly after checking against this
// bound.
constexpr int kCarriedSlots = 50;
constexpr int kEffectSounds = 2;
constexpr std::uint8_t kNoticeColour = 10;
constexpr std::size_t kCommonCommandBytes = 27;
constexpr int kHeldWindow = 1;
constexpr int kHeldInventoryItem = 2;
constexpr std::uint16_t kFragileState = 3;
constexpr int kStartX = 60;
constexpr int kStartY = 40;
// The drop boxes of the Enchant and Disenchant tabs, from the main panel's corner.
constexpr int kTargetLeft = 87;
constexpr int kTargetTop = 175;
constexpr int kTargetSide = 110;
constexpr int kListLeft = 8;
constexpr int kListTop = 175;
constexpr int kListWidth = 269;
constexpr int kListHeight = 154;
// Rows, and levels per row, of the bag by family.
constexpr int kBagRowHeight = 18;
constexpr int kBagChrome = 170;
constexpr int kShardBagWidth = 498;
constexpr int kSlayingBagWidth = 564;

// The right and bottom edges are outside, so two boxes that touch never both claim a pixel.
bool inside(int mx, int my, int left, int top, int width, int height) {
  return mx >= left && mx < left + width && my >= top && my < top + height;
}

}  // namespace

DialogBox_Enchant::DialogBox_Enchant(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kStartX, kStartY, kMainWidth, kMainHeight);
  close_on_right_click = true;
}

// Null while the window is closed, so callers reach the object only when it is open.
DialogBox_Enchant* open_enchant_window() {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr || !dialogs->is_enabled(DialogBox_Enchant::kId)) return nullptr;
  return dynamic_cast<DialogBox_Enchant*>(dialogs->get_dialog(DialogBox_Enchant::kId));
}

void DialogBox_Enchant::post(const char* text) { add_event_message(text, static_cast<char>(kNoticeColour), true); }

void DialogBox_Enchant::sound(int effect) { AudioManager::instance().play_sound(kEffectSounds, effect, 0, 0); }

bool DialogBox_Enchant::on_enable(int type, std::int64_t, int, const char*) {
  // Opening an open window changes nothing; the tab, the list and the locks stay as they are.
  if (enabled) return true;
  // Both panels are shown again because hiding the last one is what closes the window; reopening
  // would otherwise show nothing.
  bag_shown = 1;
  main_shown = 1;
  close_boxes();
  // Types 0 to 2 choose the tab; other values fall back to the first.
  tab = type >= 0 && type <= 2 ? type : 0;
  message.clear();
  recover_selected = -1;
  recover_hover = -1;
  disenchant_scroll = 0;
  recover_scroll = 0;
  return true;
}

bool DialogBox_Enchant::on_disable() {
  // Gives back the inventory locks, which would otherwise outlive the window.
  release_items();
  close_boxes();
  hover_kind = -1;
  hover_level = -1;
  hover_plus_kind = -1;
  recover_selected = -1;
  recover_hover = -1;
  bag_dragging = 0;
  return true;
}

// The two upgrade flags are cleared as well, so a choice made in one box does not carry over to
// the next.
void DialogBox_Enchant::close_boxes() {
  menu_open = 0;
  upgrade_open = 0;
  upgrade_all = 0;
  upgrade_every = 0;
  enchant_confirm_open = 0;
  recover_confirm_open = 0;
}

// Unlocks first and forgets afterwards: the recorded slots and instance ids are what tells which
// locks belong to this window.
void DialogBox_Enchant::release_items() {
  InventoryManager& rules = InventoryManager::instance();
  // A slot that holds another item now keeps that item's lock.
  if (target_item() != nullptr) rules.unlock_slot(target_slot);
  for (std::size_t i = 0; i < disenchant_slots.size(); ++i) {
    if (listed_item_unchanged(i)) rules.unlock_slot(disenchant_slots[i]);
  }
  target_slot = -1;
  target_instance = 0;
  disenchant_slots.clear();
  disenchant_instances.clear();
  disenchant_scroll = 0;
  disenchant_hover = -1;
  message.clear();
}

// Builds a fixed 27-byte message around the player's tile. The three values sit at bytes 11, 15
// and 19, and negative ones travel as their bit pattern, so -1 becomes 0xFFFFFFFF. Without a
// player nothing is sent.
void DialogBox_Enchant::send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2,
                                     std::int32_t value3) {
  if (game == nullptr || game->player == nullptr) return;
  const CPlayer& p = *game->player;
  std::uint8_t bytes[kCommonCommandBytes] = {};
  make_common_command(bytes, command, p.tile_x, p.tile_y, 0);
  qm::shared::net::put_u32(bytes + 11, static_cast<std::uint32_t>(value1));
  qm::shared::net::put_u32(bytes + 15, static_cast<std::uint32_t>(value2));
  qm::shared::net::put_u32(bytes + 19, static_cast<std::uint32_t>(value3));
  send_message(bytes, sizeof bytes, true);
}

// --- What the window holds ---

const CItem* DialogBox_Enchant::carried(int slot) const {
  // A slot of -1, the mark for no target, ends here as null, just like an empty slot. The returned
  // item stays owned by the inventory.
  if (game == nullptr || game->player == nullptr || slot < 0 || slot >= kCarriedSlots) return nullptr;
  return game->player->inventory[static_cast<std::size_t>(slot)].get();
}

// The slot alone is not enough: if slot 4 was recorded with instance 900 and now holds 901, the
// result is null although the slot is filled.
const CItem* DialogBox_Enchant::target_item() const {
  const CItem* item = carried(target_slot);
  return item != nullptr && item->instance_id == target_instance ? item : nullptr;
}

int DialogBox_Enchant::recovery_count() const {
  return game != nullptr && game->player != nullptr ? static_cast<int>(game->player->disenchanted_items.size()) : 0;
}

// Needs no player check of its own, since the count is 0 without one and every index is then out
// of range.
const CItem* DialogBox_Enchant::recover_entry(int index) const {
  if (index < 0 || index >= recovery_count()) return nullptr;
  return game->player->disenchanted_items[static_cast<std::size_t>(index)].get();
}

// Worked out afresh from the item on each call, so it follows changes to the item's stats.
std::vector<enchant::StatNeed> DialogBox_Enchant::target_needs() const {
  const CItem* item = target_item();
  return item != nullptr ? enchant::enchant_needs(ItemAttributes::of(*item)) : std::vector<enchant::StatNeed>{};
}

int DialogBox_Enchant::material_count(int family, int kind, int level) const {
  return game != nullptr && game->player != nullptr ? enchant::material_count(*game->player, family, kind, level) : 0;
}

// Needs at least one piece of the material at the current level and room for the next level: with
// a maximum of 5, level 4 passes and level 5 does not.
bool DialogBox_Enchant::enchant_allowed(const enchant::StatNeed& need) const {
  if (game == nullptr || game->player == nullptr) return false;
  return material_count(need.family, need.kind, need.level) > 0 &&
         need.level + 1 <= enchant::max_enchant_level(*game->player, need.family);
}

// Leaves the slot's lock alone; a caller that still owns the lock has to release it before calling
// this.
void DialogBox_Enchant::forget_target() {
  target_slot = -1;
  target_instance = 0;
  enchant_confirm_open = 0;
}

// The slots and instance ids are parallel lists read at the same position; a position beyond
// either one counts as changed.
bool DialogBox_Enchant::listed_item_unchanged(std::size_t at) const {
  const CItem* item = at < disenchant_slots.size() ? carried(disenchant_slots[at]) : nullptr;
  return item != nullptr && at < disenchant_instances.size() && item->instance_id == disenchant_instances[at];
}

bool DialogBox_Enchant::drop_changed_list_entries() {
  bool dropped = false;
  // Runs backwards so that an erase does not shift entries still to be visited.
  for (std::size_t i = disenchant_slots.size(); i-- > 0;) {
    if (listed_item_unchanged(i)) continue;
    disenchant_slots.erase(disenchant_slots.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < disenchant_instances.size()) {
      disenchant_instances.erase(disenchant_instances.begin() + static_cast<std::ptrdiff_t>(i));
    }
    dropped = true;
  }
  // After an erase the hovered row number could point at a different item.
  if (dropped) disenchant_hover = -1;
  return dropped;
}

// Called on each draw before the panels, so they do not show items that have gone. The target is
// settled before the enchant confirmation, which depends on it.
void DialogBox_Enchant::check_boxes() {
  // A listed item that went or was replaced is not what the player listed:
  // disenchanting would destroy the wrong item.
  drop_changed_list_entries();
  // A slot that empties or now holds another item is no longer the target;
  // its lock belongs to whatever holds the slot now.
  if (target_slot >= 0 && target_item() == nullptr) forget_target();
  // The confirmation stays open only while the target still lists the chosen stat among its needs.
  if (enchant_confirm_open != 0) {
    const auto needs = target_needs();
    const bool stat_left = std::any_of(needs.begin(), needs.end(),
                                       [this](const enchant::StatNeed& n) { return n.stat == enchant_stat; });
    if (!stat_left) enchant_confirm_open = 0;
  }
  // The selection is a position in a list that can shrink: 3 is dropped once only three entries
  // are left. The next line then closes the confirmation, since -1 has no entry.
  if (recover_selected >= recovery_count()) recover_selected = -1;
  if (recover_confirm_open != 0 && recover_entry(recover_selected) == nullptr) recover_confirm_open = 0;
}

// --- The take-item operations ---

bool DialogBox_Enchant::set_enchant_target(int slot) {
  namespace t = enchant_text;
  if (tab != 0 || main_shown == 0) return false;
  const CItem* item = carried(slot);
  if (item == nullptr) return false;
  // Has to come before the lock check: this window locked the slot itself, so dropping the same
  // item again would be refused as in use.
  if (slot == target_slot && target_item() != nullptr) return true;
  const CItem* definition = game->get_item_config(item->id);
  const ItemAttributes a = ItemAttributes::of(*item);
  const char* refusal = nullptr;
  InventoryManager& rules = InventoryManager::instance();
  // The first matching reason wins and is the one posted. An item without a definition counts as
  // not being equipment.
  if (definition == nullptr || definition->equip_position == 0) {
    refusal = t::kOnlyEquipmentEnchant;
  } else if (a.state == kFragileState) {
    refusal = t::kFragileEnchant;
  } else if (enchant::enchant_needs(a).empty()) {
    refusal = t::kNoStats;
  } else if (rules.is_slot_locked(slot)) {
    refusal = t::kInUse;
  }
  if (refusal != nullptr) {
    post(refusal);
    return false;
  }
  // The old target's lock is released only if its slot still holds that item; otherwise the lock
  // is no longer this window's.
  if (target_item() != nullptr) rules.unlock_slot(target_slot);
  target_slot = slot;
  target_instance = item->instance_id;
  // An open confirmation spoke of the old target.
  enchant_confirm_open = 0;
  rules.lock_slot(slot);
  sound(kPlaceSound);
  return true;
}

// Null means the item may be disenchanted; otherwise the result is the text to show. Whether the
// slot is locked is left to the caller.
const char* DialogBox_Enchant::disenchant_refusal(int slot) const {
  namespace t = enchant_text;
  const CItem* item = carried(slot);
  if (item == nullptr) return t::kCannotDisenchant;
  const CItem* definition = game->get_item_config(item->id);
  if (definition == nullptr || definition->equip_position == 0) return t::kOnlyEquipmentDisenchant;
  const ItemAttributes a = ItemAttributes::of(*item);
  if (a.state == kFragileState) return t::kFragileDisenchant;
  if (item->extra_instance_byte != 0) return t::kEventDisenchant;
  // One source of yield is enough: a primary stat with a shard kind, a secondary stat with a
  // fragment kind, or slaying. A stat whose value is 0 does not count, even if its type has a
  // kind.
  const bool primary = a.primary_value > 0 && enchant::shard_kind_of(a.primary_type) >= 0;
  const bool secondary = a.secondary_value > 0 && enchant::fragment_kind_of(a.secondary_type) >= 0;
  if (primary || secondary || enchant::enchant_need(a, enchant::kSlayingStat)) return nullptr;
  return t::kYieldsNothing;
}

bool DialogBox_Enchant::add_to_disenchant_list(int slot) {
  if (tab != 1 || main_shown == 0 || carried(slot) == nullptr) return false;
  // A listed slot is turned away without a message; it is locked by this list, so the lock check
  // below would report it as in use.
  if (std::find(disenchant_slots.begin(), disenchant_slots.end(), slot) != disenchant_slots.end()) return false;
  InventoryManager& rules = InventoryManager::instance();
  if (static_cast<int>(disenchant_slots.size()) >= kListLimit) {
    message = enchant_text::kListFull;
    post(enchant_text::kListFull);
    return false;
  }
  if (const char* refusal = disenchant_refusal(slot)) {
    message = refusal;
    post(refusal);
    return false;
  }
  if (rules.is_slot_locked(slot)) {
    post(enchant_text::kInUse);
    return false;
  }
  // Both lists grow together, because an item's slot and its instance id are matched by position.
  disenchant_slots.push_back(slot);
  disenchant_instances.push_back(carried(slot)->instance_id);
  message.clear();
  rules.lock_slot(slot);
  sound(kPlaceSound);
  return true;
}

bool DialogBox_Enchant::on_item_drop() {
  // The recover tab takes no drops, and the cursor must be carrying an inventory item rather than
  // a window.
  if (tab == 2 || main_shown == 0 || mouse_cursor::selected_type() != kHeldInventoryItem) return false;
  const int slot = mouse_cursor::selected_id();
  if (slot < 0 || slot >= kCarriedSlots) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const Box m = main_box();
  // Measured from the main panel's corner, so the drop area moves with the panel: it covers m.x +
  // 8 to m.x + 276 across.
  if (tab == 1 && inside(mx, my, m.x + kListLeft, m.y + kListTop, kListWidth, kListHeight)) {
    return add_to_disenchant_list(slot);
  }
  if (tab == 0 && inside(mx, my, m.x + kTargetLeft, m.y + kTargetTop, kTargetSide, kTargetSide)) {
    return set_enchant_target(slot);
  }
  return false;
}

// --- The recover list ---

void DialogBox_Enchant::rebuild_recover_view() {
  recover_view.clear();
  const int count = recovery_count();
  if (recover_selected >= count) recover_selected = -1;
  for (int n = 0; n < count; ++n) {
    // Newest first reads the list from its end: with five entries, n = 0 gives index 4. The view
    // holds these indexes, not items, so it must be rebuilt whenever the list changes.
    const int index = recover_newest_first != 0 ? count - 1 - n : n;
    const CItem* item = recover_entry(index);
    if (item == nullptr) continue;
    const ItemAttributes a = ItemAttributes::of(*item);
    // One number encodes the filter: negative shows everything, values from 0 name a fragment
    // kind, and values from kShardFilter up name a shard kind. kShardFilter must therefore not be
    // smaller than the number of fragment kinds.
    if (recover_filter >= kShardFilter) {
      if (enchant::shard_kind_of(a.primary_type) != recover_filter - kShardFilter) continue;
    } else if (recover_filter >= 0) {
      if (enchant::fragment_kind_of(a.secondary_type) != recover_filter) continue;
    }
    recover_view.push_back(index);
  }
}

std::vector<int> DialogBox_Enchant::recover_filter_candidates() const {
  std::vector<bool> fragments(enchant::kFragmentKinds, false);
  std::vector<bool> shards(enchant::kShardKinds, false);
  for (int i = 0; i < recovery_count(); ++i) {
    const CItem* item = recover_entry(i);
    if (item == nullptr) continue;
    const ItemAttributes a = ItemAttributes::of(*item);
    if (const int f = enchant::fragment_kind_of(a.secondary_type); f >= 0) fragments[static_cast<std::size_t>(f)] = true;
    if (const int s = enchant::shard_kind_of(a.primary_type); s >= 0) shards[static_cast<std::size_t>(s)] = true;
  }
  // Starts with the show-all value, so the result is never empty. Fragment kinds then shard kinds
  // follow in a fixed order, whatever order the items are in.
  std::vector<int> out{-1};
  for (int f = 0; f < enchant::kFragmentKinds; ++f) {
    if (fragments[static_cast<std::size_t>(f)]) out.push_back(f);
  }
  for (int s = 0; s < enchant::kShardKinds; ++s) {
    if (shards[static_cast<std::size_t>(s)]) out.push_back(kShardFilter + s);
  }
  return out;
}

void DialogBox_Enchant::step_recover_filter() {
  const std::vector<int> candidates = recover_filter_candidates();
  const auto at = std::find(candidates.begin(), candidates.end(), recover_filter);
  // The current filter can vanish when its last item leaves the list. Stepping then goes to the
  // first real filter, or to show-all if there is none.
  if (at == candidates.end()) {
    recover_filter = candidates.size() > 1 ? candidates[1] : candidates[0];
  } else {
    const std::size_t next = static_cast<std::size_t>(at - candidates.begin()) + 1;
    // The modulo leads from the last filter back to show-all: with three candidates, position 2
    // goes to 3 % 3 = 0.
    recover_filter = candidates[next % candidates.size()];
  }
  recover_scroll = 0;
}

// --- Placement ---

int DialogBox_Enchant::bag_rows() const { return std::max(enchant::kind_count(bag_tab), 1); }
int DialogBox_Enchant::bag_columns() const { return std::max(enchant::level_count(bag_tab), 1); }
int DialogBox_Enchant::bag_width() const { return bag_tab == enchant::kSlayingFamily ? kSlayingBagWidth : kShardBagWidth; }
// Eight rows, for example, give 8 * 18 + 170 = 314.
int DialogBox_Enchant::bag_height() const { return bag_rows() * kBagRowHeight + kBagChrome; }

// Both panels are kept as offsets from the window's origin. The steps build on each other: undo
// the manager's move for the bag, follow a bag drag, push the panels onto the screen, move the
// origin to their top-left corner, then measure the window's size.
void DialogBox_Enchant::place_panels() {
  if (x != last_x || y != last_y) {
    // The manager moved the window by its main panel: the bag stays put.
    bag_x -= x - last_x;
    bag_y -= y - last_y;
  }
  if (bag_dragging != 0) {
    const qm::shared::render::IInput* input = qm::shared::render::get_input();
    // The button is polled here, so a release ends the drag wherever the mouse is.
    if (input != nullptr && input->is_mouse_down(0)) {
      bag_x = scaled_mouse_x() - grab_x - x;
      bag_y = scaled_mouse_y() - grab_y - y;
    } else {
      bag_dragging = 0;
    }
  }
  const auto& screen = qm::shared::render::get_screen_layout();
  const int right = screen.logical_width;
  const int bottom = screen.logical_height - screen.bottom_hud_reserve;
  // Clamps in screen coordinates and converts back to offsets. The lower bound is applied last, so
  // a panel larger than the screen is pinned at 0 and keeps its top-left corner in view.
  const auto keep_on_screen = [&](std::int32_t& ox, std::int32_t& oy, int width, int height) {
    const int sx = std::max(std::min(x + ox, right - width), 0);
    const int sy = std::max(std::min(y + oy, bottom - height), 0);
    ox = sx - x;
    oy = sy - y;
  };
  if (main_shown != 0) keep_on_screen(main_x, main_y, kMainWidth, kMainHeight);
  if (bag_shown != 0) keep_on_screen(bag_x, bag_y, bag_width(), bag_height());
  if (main_shown != 0 || bag_shown != 0) {
    int g = 0;
    int h_min = 0;
    bool first = true;
    const auto take = [&](int ox, int oy) {
      g = first ? ox : std::min(g, ox);
      h_min = first ? oy : std::min(h_min, oy);
      first = false;
    };
    if (main_shown != 0) take(main_x, main_y);
    if (bag_shown != 0) take(bag_x, bag_y);
    // Shifts the origin so the smallest offset of the shown panels becomes 0. With the main panel
    // at 0 and the bag at -100, x drops by 100 and the offsets become 100 and 0, so neither moves
    // on screen. A hidden panel's offset is shifted as well, which keeps its place.
    if (g != 0 || h_min != 0) {
      x = static_cast<std::int16_t>(x + g);
      y = static_cast<std::int16_t>(y + h_min);
      main_x -= g;
      main_y -= h_min;
      bag_x -= g;
      bag_y -= h_min;
      // While the manager drags the window it places it at mouse - grab: the
      // grab follows the new origin, or the main panel would jump.
      if (mouse_cursor::selected_type() == kHeldWindow && mouse_cursor::selected_id() == kId) {
        // With g = -100 the grab grows by 100, so mouse minus grab lands on the new x.
        mouse_cursor::select(kHeldWindow, kId, mouse_cursor::grab_dx() - g, mouse_cursor::grab_dy() - h_min);
      }
    }
  }
  // The size reaches to the far edges of the panels and of the open boxes, as a box may stick out
  // beyond both panels.
  int extent_x = 0;
  int extent_y = 0;
  const auto extend = [&](const Box& b) {
    extent_x = std::max(extent_x, b.x + b.w - x);
    extent_y = std::max(extent_y, b.y + b.h - y);
  };
  if (main_shown != 0) extend(main_box());
  if (bag_shown != 0) extend(bag_box());
  if (enchant_confirm_open != 0) extend(enchant_confirm_box());
  if (recover_confirm_open != 0) extend(recover_confirm_box());
  if (upgrade_open != 0) extend(upgrade_confirm_box());
  if (menu_open != 0) extend(menu_box());
  w = static_cast<std::int16_t>(extent_x);
  h = static_cast<std::int16_t>(extent_y);
  // Recorded after the shifts above, so the next frame sees only moves made from outside.
  last_x = x;
  last_y = y;
}

DialogBox_Enchant::Box DialogBox_Enchant::confirm_box(int width, int height) const {
  Box u{x, y, 0, 0};
  bool first = true;
  const auto unite = [&](const Box& b) {
    if (first) {
      u = b;
      first = false;
      return;
    }
    // The far edges are taken before u.x and u.y change, since they are computed from the old
    // corner.
    const int right = std::max(u.x + u.w, b.x + b.w);
    const int bottom = std::max(u.y + u.h, b.y + b.h);
    u.x = std::min(u.x, b.x);
    u.y = std::min(u.y, b.y);
    u.w = right - u.x;
    u.h = bottom - u.y;
  };
  if (main_shown != 0) unite(main_box());
  if (bag_shown != 0) unite(bag_box());
  // Centred across the shown panels and a third of the way down: 900 wide with a 300-wide box
  // leaves 300 on the left. It is kept from going left of or above the origin, because the
  // window's size extends only right and down.
  return {std::max<int>(u.x + (u.w - width) / 2, x), std::max<int>(u.y + (u.h - height) / 3, y), width, height};
}

DialogBox_Enchant::Box DialogBox_Enchant::recover_confirm_box() const {
  const CItem* entry = recover_entry(recover_selected);
  const int lines = entry != nullptr ? static_cast<int>(enchant::yield_list(*entry).size()) : 0;
  // Each yield line adds 16 to the height: three lines give 190.
  return confirm_box(kRecoverConfirmWidth, 142 + 16 * lines);
}

DialogBox_Enchant::Box DialogBox_Enchant::menu_box() const {
  const Box bag = bag_box();
  int mx = menu_x;
  int my = menu_y;
  // A menu that would cross the bag's right or bottom edge opens to the other side of the point
  // instead.
  if (bag.x + bag.w < menu_x + kMenuWidth) mx = menu_x - kMenuWidth;
  if (bag.y + bag.h < menu_y + kMenuHeight) my = menu_y - kMenuHeight;
  return {std::max<int>(mx, x), std::max<int>(my, y), kMenuWidth, kMenuHeight};
}

// Tests the visible pieces rather than the w by h rectangle, so an empty gap between the panels
// does not count as the window.
bool DialogBox_Enchant::contains(int px, int py) const {
  if (enchant_confirm_open != 0 && enchant_confirm_box().has(px, py)) return true;
  if (recover_confirm_open != 0 && recover_confirm_box().has(px, py)) return true;
  if (upgrade_open != 0 && upgrade_confirm_box().has(px, py)) return true;
  if (menu_open != 0 && menu_box().has(px, py)) return true;
  if (main_shown != 0 && main_box().has(px, py)) return true;
  return bag_shown != 0 && bag_box().has(px, py);
}

// --- Input ---

void DialogBox_Enchant::hide_main_panel() {
  main_shown = 0;
  close_boxes();
  hover_kind = -1;
  hover_level = -1;
  hover_plus_kind = -1;
  // With neither panel left there is nothing to show, so the window closes and its locks are
  // released in on_disable.
  if (bag_shown == 0) close();
}

// Closes the bag's own menu and upgrade box but leaves the enchant and recover confirmations open.
void DialogBox_Enchant::hide_bag() {
  bag_shown = 0;
  menu_open = 0;
  upgrade_open = 0;
  bag_dragging = 0;
  if (main_shown == 0) close();
}

// One click undoes one layer: open boxes first, then the bag under the mouse. False means nothing
// here used the click.
bool DialogBox_Enchant::on_right_click() {
  if (any_box_open()) {
    close_boxes();
    return true;
  }
  if (bag_shown != 0 && bag_box().has(scaled_mouse_x(), scaled_mouse_y())) {
    hide_bag();
    return true;
  }
  return false;
}

int DialogBox_Enchant::on_press() {
  if (any_box_open()) return -1;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (bag_shown != 0 && bag_box().has(mx, my)) {
    // A press on the grid does not start a drag, so its cells can be clicked.
    if (over_bag_grid(mx, my)) return -1;
    bag_dragging = 1;
    // The grab is the distance from the bag's corner on screen; place_panels subtracts it again,
    // so the bag does not jump to the mouse.
    grab_x = mx - (x + bag_x);
    grab_y = my - (y + bag_y);
    return -1;
  }
  bag_dragging = 0;
  return 0;
}

bool DialogBox_Enchant::on_click() {
  if (game == nullptr || game->player == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // An open box takes the click even when the mouse is outside it, so nothing behind it can be
  // pressed.
  if (recover_confirm_open != 0) return click_recover_confirm(mx, my);
  if (enchant_confirm_open != 0) return click_enchant_confirm(mx, my);
  if (upgrade_open != 0) return click_upgrade_confirm(mx, my);
  if (menu_open != 0) return click_context_menu(mx, my);
  if (main_shown != 0 && click_main_panel(mx, my)) return true;
  return bag_shown != 0 && click_bag(mx, my);
}

void DialogBox_Enchant::on_draw() {
  if (game == nullptr || game->player == nullptr || !game->ensure_config_table(0)) return;
  // Placement comes first, because the drawing and hit tests below use this frame's positions. The
  // recover view is built after the checks have dropped an outdated selection.
  place_panels();
  check_boxes();
  rebuild_recover_view();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Cleared on each frame, so a cell the mouse has left does not keep its tooltip.
  hover_kind = -1;
  hover_level = -1;
  hover_plus_kind = -1;
  if (main_shown != 0) {
    scroll_lists(mx, my);
    draw_main_panel(mx, my);
  } else {
    disenchant_hover = -1;
    recover_hover = -1;
  }
  if (bag_shown != 0) draw_bag_panel(mx, my);
  const bool boxed = upgrade_open != 0 || enchant_confirm_open != 0 || recover_confirm_open != 0;
  if (upgrade_open != 0) draw_upgrade_confirm(mx, my);
  if (enchant_confirm_open != 0) draw_enchant_confirm(mx, my);
  if (recover_confirm_open != 0) draw_recover_confirm(mx, my);
  // Open boxes and the menu suppress the tooltips, which would otherwise cover them.
  if (boxed) return;
  if (menu_open != 0) {
    draw_context_menu(mx, my);
    return;
  }
  if (hover_kind >= 0 && hover_level >= 0) {
    draw_cell_tooltip(mx, my);
    return;
  }
  if (main_shown == 0) return;
  if (tab == 1 && disenchant_hover >= 0 && disenchant_hover < static_cast<int>(disenchant_slots.size())) {
    if (const CItem* item = carried(disenchant_slots[static_cast<std::size_t>(disenchant_hover)])) {
      draw_item_tooltip(*item, mx, my);
    }
  } else if (tab == 2) {
    // A hover of -1 yields no entry, so no tooltip is drawn.
    if (const CItem* item = recover_entry(recover_hover)) draw_item_tooltip(*item, mx, my);
  }
}
