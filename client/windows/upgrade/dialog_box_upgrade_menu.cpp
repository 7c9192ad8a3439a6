// The upgrade window's rules in use: what a drop places, what a click does,
// the command sent once the animation has run, and the locks it holds on the
// item and its stones.
#include "client/windows/upgrade/dialog_box_upgrade_menu.h"

#include <algorithm>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kCarriedSlots = 50;
constexpr std::uint16_t kCommandUpgrade = 2648;
constexpr std::uint16_t kCommandGodly = 2649;
constexpr std::size_t kCommonCommandBytes = 27;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr int kPlaceSound = 29;
constexpr int kCharacterWindow = 1;
constexpr char kStonesOnlyOnItem[] = "Stones are only used in the Item tab.";
constexpr char kItemFirst[] = "Drop an item first, then add extra stones.";
constexpr char kStonesFull[] = "All extra stone slots are full.";
constexpr char kCannotUpgrade[] = "This item cannot be upgraded.";
constexpr char kThatCannotUpgrade[] = "That item cannot be upgraded.";
constexpr char kNeedGodlyStone[] = "You need a Godly Stone.";
constexpr char kSkipLabel[] = "Skip Animation";

void sound(int id) { AudioManager::instance().play_sound(kEffectSounds, id, 5, 0); }

// The right and bottom edges are outside, so neighbouring areas never both match: the first tab
// ends at x + 94, where the second begins.
bool inside(int mx, int my, int left, int top, int right, int bottom) {
  return mx >= left && mx < right && my >= top && my < bottom;
}

}  // namespace

DialogBox_UpgradeMenu::DialogBox_UpgradeMenu(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, 360, 493);
  close_on_right_click = false;
}

DialogBox_UpgradeMenu* open_upgrade_window() {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr || !dialogs->is_enabled(DialogBox_UpgradeMenu::kId)) return nullptr;
  return dynamic_cast<DialogBox_UpgradeMenu*>(dialogs->get_dialog(DialogBox_UpgradeMenu::kId));
}

void DialogBox_UpgradeMenu::post(const char* text) { add_event_message(text, 0, true); }

// Only unlocks; the slot numbers stay as they are. It has to run before item_slot or stone_slots
// is overwritten, because those numbers are the only record here of which locks to give back.
void DialogBox_UpgradeMenu::release_locks() {
  InventoryManager& rules = InventoryManager::instance();
  if (item_slot >= 0) rules.unlock_slot(item_slot);
  for (const std::int32_t s : stone_slots) {
    if (s >= 0) rules.unlock_slot(s);
  }
}

// Returns to an empty window but leaves the tab alone, so a caller that changes tabs sets it
// afterwards. The locks go first, while the slot numbers are still known.
void DialogBox_UpgradeMenu::reset() {
  release_locks();
  state = kEmpty;
  item_slot = -1;
  stone_slots = {-1, -1, -1};
  stone_count = 0;
  started_at = 0;
  level_before = 0;
  message.clear();
}

bool DialogBox_UpgradeMenu::on_enable(int, std::int64_t, int, const char*) {
  // Enabling a window that is already open keeps its placed item and running upgrade.
  if (enabled) return true;
  reset();
  tab = upgrade::kItemTab;
  return true;
}

bool DialogBox_UpgradeMenu::on_disable() {
  release_locks();
  return true;
}

// Looks the slot up in the inventory on each call instead of keeping a pointer, so an item that
// has left its slot reads as null. Callers have to test the result even when item_slot is set.
const CItem* DialogBox_UpgradeMenu::placed_item() const {
  if (game == nullptr || game->player == nullptr || item_slot < 0 || item_slot >= kCarriedSlots) return nullptr;
  return game->player->inventory[static_cast<std::size_t>(item_slot)].get();
}

const CItem* DialogBox_UpgradeMenu::placed_definition() const {
  const CItem* item = placed_item();
  return item != nullptr ? game->get_item_config(item->id) : nullptr;
}

// 0 means either no item or an item that was never raised; callers that care test placed_item
// first.
int DialogBox_UpgradeMenu::item_level() const {
  const CItem* item = placed_item();
  return item != nullptr ? ItemAttributes::of(*item).upgrade_level : 0;
}

// Adds up the counts of all gold stacks, in 64 bits so that several large stacks don't overflow.
std::int64_t DialogBox_UpgradeMenu::gold_carried() const {
  std::int64_t total = 0;
  if (game == nullptr || game->player == nullptr) return 0;
  for (const auto& item : game->player->inventory) {
    if (item != nullptr && item->id == upgrade::kGold) total += static_cast<std::int64_t>(item->count);
  }
  return total;
}

// Counts occupied slots, not the size of a stack: one slot holding several pieces adds 1.
// can_upgrade only asks whether the result is above 0.
int DialogBox_UpgradeMenu::count_carried(std::int16_t id) const {
  int n = 0;
  if (game == nullptr || game->player == nullptr) return 0;
  for (const auto& item : game->player->inventory) n += item != nullptr && item->id == id ? 1 : 0;
  return n;
}

// Without a game screen this is 0, which meets no majestic cost: the DK costs start at 2 and the
// pendant costs at 10.
int DialogBox_UpgradeMenu::majestic_points() const {
  const Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->majestic_points : 0;
}

// Decides whether the upgrade button acts. Each tab has its own price, and the level limit is
// tested before the cost, since the cost functions don't enforce it themselves.
bool DialogBox_UpgradeMenu::can_upgrade() const {
  const CItem* item = placed_item();
  const CItem* definition = placed_definition();
  if (item == nullptr || definition == nullptr) return false;
  const int level = item_level();
  const int majestic = majestic_points();
  switch (tab) {
    case upgrade::kItemTab:
      return level < upgrade::kMaxItemLevel && count_carried(upgrade::required_stone(*definition)) > 0;
    case upgrade::kHeroTab: {
      const auto needs = upgrade::hero_to_godly(item->id);
      // The player can be dereferenced here because placed_item has already returned an item from
      // its inventory. In the return below, needs is tested first so that an empty optional is
      // never read.
      const CPlayer& player = *game->player;
      return needs && player.enemy_kills >= needs->enemy_kills && gold_carried() >= needs->gold &&
             majestic >= needs->majestic && player.contribution >= needs->contribution &&
             count_carried(upgrade::kGodlyStone) > 0;
    }
    case upgrade::kDkSetTab:
      return level < upgrade::kMaxItemLevel && majestic >= upgrade::dk_cost(level);
    case upgrade::kPendantTab:
      return level < upgrade::kMaxPendantLevel && majestic >= upgrade::pendant_cost(level);
    default:
      return false;
  }
}

int DialogBox_UpgradeMenu::success_rate() const {
  const CItem* item = placed_item();
  const CItem* definition = placed_definition();
  if (item == nullptr || definition == nullptr) return 0;
  const ItemAttributes a = ItemAttributes::of(*item);
  return upgrade::success_rate(a.upgrade_level, a.progress_flag != 0, a.special_b, definition->equip_position,
                               stone_count);
}

// Takes an item or a stone from the inventory. Drops are turned away while an upgrade runs or its
// result shows, but a refusal still accepts one, and a new item then puts the window back to
// kReady. True means something was placed and its slot locked.
bool DialogBox_UpgradeMenu::on_item_drop() {
  if (state == kUpgrading || state == kSucceeded || state == kFailed) return false;
  if (game == nullptr || game->player == nullptr || mouse_cursor::selected_type() != 2) return false;
  const int s = mouse_cursor::selected_id();
  if (s < 0 || s >= kCarriedSlots) return false;
  const CItem* item = game->player->inventory[static_cast<std::size_t>(s)].get();
  if (item == nullptr) return false;
  InventoryManager& rules = InventoryManager::instance();
  if (rules.check_slot_in_use(s)) return false;
  if (upgrade::is_stone(item->id)) {
    if (tab != upgrade::kItemTab) {
      post(kStonesOnlyOnItem);
    } else if (placed_item() == nullptr) {
      post(kItemFirst);
    } else if (stone_count >= static_cast<int>(stone_slots.size())) {
      post(kStonesFull);
    } else {
      // Stones fill the array from the left without gaps, so stone_count is also the index of the
      // next free place. The stone removal in click_in_host keeps this true.
      stone_slots[static_cast<std::size_t>(stone_count++)] = s;
      rules.lock_slot(s);
      sound(kPlaceSound);
      return true;
    }
    return false;
  }
  const auto target = upgrade::tab_for(item->id, game->get_item_config(item->id));
  if (!target) {
    post(kCannotUpgrade);
    return false;
  }
  // An item for the current tab replaces the placed one and drops its stones; an item for another
  // tab resets the window and switches to that tab. Both ways release the old locks before
  // item_slot is overwritten.
  if (*target == tab) {
    release_locks();
    stone_slots = {-1, -1, -1};
    stone_count = 0;
  } else {
    reset();
    tab = *target;
  }
  item_slot = s;
  state = kReady;
  rules.lock_slot(s);
  sound(kPlaceSound);
  return true;
}

void DialogBox_UpgradeMenu::send_upgrade(std::uint16_t command, std::int32_t value2, bool through_game) {
  const CPlayer& player = *game->player;
  std::uint8_t message_bytes[kCommonCommandBytes] = {};
  make_common_command(message_bytes, command, player.tile_x, player.tile_y, 0);
  // Bytes 11 to 14 carry the item's slot and bytes 15 to 18 the second value: the number of extra
  // stones for kCommandUpgrade, the godly stone's slot for kCommandGodly.
  qm::shared::net::put_u32(message_bytes + 11, static_cast<std::uint32_t>(item_slot));
  qm::shared::net::put_u32(message_bytes + 15, static_cast<std::uint32_t>(value2));
  if (through_game) {
    game->send_message(message_bytes, sizeof message_bytes);
  } else {
    send_message(message_bytes, sizeof message_bytes, true);
  }
}

// True means the click was used up, even when nothing changed. The order matters: a running
// upgrade blocks everything, then come the tabs, then a result panel that hides the remaining
// controls.
bool DialogBox_UpgradeMenu::click_in_host() {
  if (game == nullptr || game->player == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Clicks are swallowed so that the item, stones and tab stay as they were until the command is
  // sent and answered.
  if (state == kUpgrading) return true;
  for (int i = 0; i < upgrade::kTabs; ++i) {
    if (!inside(mx, my, x + 8 + 86 * i, y + 62, x + 94 + 86 * i, y + 82)) continue;
    if (i == tab) return true;
    reset();
    tab = static_cast<std::uint8_t>(i);
    sound(kClickSound);
    return true;
  }
  if (state == kSucceeded || state == kFailed || state == kRefused) {
    // While a result or refusal shows, only its button reacts; other clicks below the tabs end
    // here.
    if (!inside(mx, my, x + 120, y + 463, x + 240, y + 485)) return true;
    // After a roll with the item still in its slot, the window returns to kReady for another try
    // and the item's lock is kept. A refusal or a vanished item clears everything.
    if (state != kRefused && placed_item() != nullptr) {
      // The stones went into the upgrade: their locks go with them.
      InventoryManager& rules = InventoryManager::instance();
      for (const std::int32_t s : stone_slots) {
        if (s >= 0) rules.unlock_slot(s);
      }
      state = kReady;
      stone_slots = {-1, -1, -1};
      stone_count = 0;
      started_at = 0;
      level_before = 0;
      message.clear();
    } else {
      reset();
    }
    sound(kClickSound);
    return true;
  }
  if (tab == upgrade::kItemTab) {
    // Each stone is a 36-pixel box, 42 pixels from the next. Removing one closes the gap: with
    // slots {5, 9, 12}, a click on the first leaves {9, 12, -1} and a count of 2.
    for (int k = 0; k < stone_count && k < static_cast<int>(stone_slots.size()); ++k) {
      if (!inside(mx, my, x + 10 + 42 * k, y + 305, x + 46 + 42 * k, y + 341)) continue;
      InventoryManager::instance().unlock_slot(stone_slots[static_cast<std::size_t>(k)]);
      for (std::size_t j = static_cast<std::size_t>(k); j + 1 < stone_slots.size(); ++j) stone_slots[j] = stone_slots[j + 1];
      stone_slots.back() = -1;
      stone_count = std::max(0, stone_count - 1);
      sound(kClickSound);
      return true;
    }
  }
  // The low 32 bits of the measurement serve as the label's width, so the clickable area grows
  // with the text.
  const int skip_w = static_cast<int>(qm::shared::text::measure_text(0, kSkipLabel, 0, false) & 0xFFFFFFFFu);
  if (inside(mx, my, x + 10, y + 437, x + 32 + skip_w, y + 453)) {
    ConfigManager& config = ConfigManager::get();
    config.interface.skipUpgradeDelay = !config.interface.skipUpgradeDelay;
    config.dirty = true;
    config.save();
    sound(kClickSound);
    return true;
  }
  // The reset gives the locks back before the hosting character window closes.
  if (inside(mx, my, x + 222, y + 463, x + 352, y + 485)) {
    reset();
    sound(kClickSound);
    disable_dialog(kCharacterWindow);
    return true;
  }
  if (inside(mx, my, x + 8, y + 463, x + 138, y + 485)) {
    const CItem* item = placed_item();
    if (item == nullptr || !can_upgrade()) return true;
    if (tab == upgrade::kHeroTab) {
      if (!upgrade::hero_to_godly(item->id)) {
        state = kRefused;
        message = kThatCannotUpgrade;
        return true;
      }
      godly_stone_slot = -1;
      // Stops at the first carried godly stone; its slot goes out with the command.
      for (int s = 0; s < kCarriedSlots && godly_stone_slot < 0; ++s) {
        const CItem* other = game->player->inventory[static_cast<std::size_t>(s)].get();
        if (other != nullptr && other->id == upgrade::kGodlyStone) godly_stone_slot = s;
      }
      if (godly_stone_slot < 0) {
        state = kRefused;
        message = kNeedGodlyStone;
        return true;
      }
      // The godly command is sent at once, with no wait for the animation, which is why
      // draw_in_host leaves the hero tab out.
      send_upgrade(kCommandGodly, godly_stone_slot, true);
    }
    // Taken before the answer arrives, since the item's own level may have changed by then.
    level_before = static_cast<std::uint8_t>(item_level());
    state = kUpgrading;
    // 0 means no animation: a clock at 0 still starts one.
    started_at = std::max<std::uint32_t>(game->game_time_ms, 1);
    sound(kPlaceSound);
    return true;
  }
  return false;
}

// Leaves the locks alone: the item and its stones stay locked until the result is dismissed or the
// window is reset or closed.
void DialogBox_UpgradeMenu::on_result(int slot, bool raised) {
  // Another item's change is not this window's result.
  if (slot != item_slot) return;
  state = raised ? kSucceeded : kFailed;
}

void DialogBox_UpgradeMenu::on_converted(int slot) {
  if (slot == item_slot) state = kSucceeded;
}

// Has no slot to compare, so it applies whatever is placed. The locks are held until the refusal
// is dismissed, another item is dropped or the window closes.
void DialogBox_UpgradeMenu::on_refused(const std::string& text) {
  state = kRefused;
  message = text;
}

// Also serves as the upgrade's timer, so the command goes out only while the window is being
// drawn. An animation started at 10000 sends on the first draw at 12500 or later; with the skip
// setting it sends on the next draw.
void DialogBox_UpgradeMenu::draw_in_host() {
  if (game == nullptr || !game->ensure_config_table(0)) return;
  if (state == kUpgrading && tab != upgrade::kHeroTab && started_at != 0) {
    const std::uint32_t wait = ConfigManager::get().interface.skipUpgradeDelay ? 0 : kAnimationMs;
    if (game->game_time_ms - started_at >= wait) {
      // Cleared before sending so that later frames don't send again. The state stays kUpgrading
      // until the answer comes.
      started_at = 0;
      send_upgrade(kCommandUpgrade, stone_count, false);
    }
  }
  draw_view(scaled_mouse_x(), scaled_mouse_y());
}
