// The Fisherman window's life: opening and its request, the server's data and
// answers, the pages' sizes and places, what the bag holds for him, the menu
// page, dropped items and the status line under the window.
#include "client/windows/fishing/fisherman_window.h"

#include <algorithm>

#include "client/assets/clock.h"
#include "client/assets/frame_rect.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/format_fields.h"
#include "client/core/game.h"
#include "client/core/item_lookups.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/fishing/fisherman_look.h"
#include "client/windows/fishing/fisherman_texts.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "common/message_reader.h"

namespace {

namespace t = fisherman_text;
namespace look = fisherman_look;

// Outer sizes by page, applied in set_page. The menu's is only a starting size: draw_menu_page
// replaces it with the measured size of the panel.
constexpr int kMenuW = 110;
constexpr int kMenuH = 78;
constexpr int kBuyW = 320;
constexpr int kBuyH = 340;
constexpr int kSellW = 320;
constexpr int kSellH = 310;
constexpr int kUpgradeW = 560;
constexpr int kUpgradeH = 470;
// A fresh opening puts the corner this far left of and above the pointer: a click at 300, 200
// gives 245, 170.
constexpr int kOpenOffsetX = 55;
constexpr int kOpenOffsetY = 30;
// Valid slots are 0 to 49; on_enable uses 50 itself as a value that sell_from_slot turns away.
constexpr int kBagSlots = 50;
constexpr std::uint8_t kEventColour = 10;
constexpr int kFoodKind = 7;
constexpr int kBuffKind = 55;
constexpr int kStatusGap = 6;
constexpr int kStatusHeight = 20;
constexpr int kStatusSize = 16;
constexpr int kStatusEffect = 3;
constexpr std::uint8_t kStatusCentred = 1 | 4;
constexpr int kResultSoundCategory = 2;
constexpr int kCombinedSound = 23;
constexpr int kFailedSound = 24;
constexpr int kSoundDistance = 5;

// The order is part of the logic: click_menu_page turns option 0, 1 or 2 into a page number by
// adding 1 and treats option 3 as closing.
const std::vector<std::string>& menu_options() {
  static const std::vector<std::string> options = {t::kBuy, t::kSell, t::kUpgrade, t::kCancel};
  return options;
}

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14.
bool in_rect(const qm::shared::render::IntRect& r, int mx, int my) {
  return mx >= r.x && mx < r.x + r.width && my >= r.y && my < r.y + r.height;
}

// Cut to 32 bits, so the value wraps. Differences taken in the same unsigned type still come out
// right, as in draw_status.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

DialogBox_Fisherman::DialogBox_Fisherman(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(250, 150, kMenuW, kMenuH);
}

// Type 1 brings an item along, with its bag slot in value1. A fresh opening resets the state and
// asks for the data; a drop on the open window keeps the page, data and place, and goes straight
// on to selling.
bool DialogBox_Fisherman::on_enable(int type, std::int64_t value1, int, const char*) {
  // A drop on the Fisherman while the window is open only offers the item.
  if (!(type == 1 && enabled)) {
    data_received = false;
    status_text.clear();
    combining = false;
    // Must come before x and y are set, because set_page works out a place of its own from the old
    // rectangle.
    set_page(FishermanPage::menu);
    opened_at = now_ms();
    mouse_x_at_open = scaled_mouse_x();
    mouse_y_at_open = scaled_mouse_y();
    x = static_cast<std::int16_t>(mouse_x_at_open - kOpenOffsetX);
    y = static_cast<std::int16_t>(mouse_y_at_open - kOpenOffsetY);
    send_command(kCmdRequest, 0, 0);
  }
  if (type == 1) {
    // This reaches the sell page without the menu's wait for data, which is why sell_from_slot can
    // also judge an item before the prices are there.
    open_sell_page();
    // Clamped while still 64 bits wide: cut to an int first, 4294967299 would become slot 3. Both
    // bounds, -1 and 50, are refused by sell_from_slot.
    sell_from_slot(static_cast<int>(std::clamp<std::int64_t>(value1, -1, kBagSlots)));
  }
  return true;
}

bool DialogBox_Fisherman::on_disable() {
  combining = false;
  return true;
}

// Switches page, resets quantity and scroll, and resizes the window. The shop and recipe
// selections are left alone, so the drawing methods have to check them.
void DialogBox_Fisherman::set_page(FishermanPage next) {
  page = next;
  quantity = 1;
  scroll = 0;
  // Tells draw_menu_page to lay the panel out again from the pointer position stored at opening,
  // so going back from a page returns the menu to where it first stood.
  place_menu_panel = next == FishermanPage::menu;
  int width = kMenuW;
  int height = kMenuH;
  switch (next) {
    case FishermanPage::menu: break;
    case FishermanPage::buy: width = kBuyW; height = kBuyH; break;
    case FishermanPage::sell: width = kSellW; height = kSellH; break;
    case FishermanPage::upgrade: width = kUpgradeW; height = kUpgradeH; break;
  }
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  // Pages are centred on the screen, the menu on the window's current middle. On a screen 800 wide
  // the shop page gets 399 - 160 = 239.
  const int cx = next == FishermanPage::menu ? x + w / 2 : (screen.logical_width - 1) / 2;
  const int cy = next == FishermanPage::menu ? y + h / 2 : (screen.logical_height - 1) / 2;
  // The inner maximum keeps the upper limit from going negative when the page is wider than the
  // screen; the window then starts at 0.
  const int nx = std::min(std::max(cx - width / 2, 0), std::max(screen.logical_width - width - 1, 0));
  const int ny = std::min(std::max(cy - height / 2, 0), std::max(screen.logical_height - height - 1, 0));
  set_rect(static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny), static_cast<std::int16_t>(width),
           static_cast<std::int16_t>(height));
}

void DialogBox_Fisherman::open_sell_page() {
  // Leaves scroll and quantity untouched when another item is dropped while this page is showing.
  if (page == FishermanPage::sell) return;
  set_page(FishermanPage::sell);
}

void DialogBox_Fisherman::set_status(const std::string& text, const qm::shared::render::RgbaColor& colour) {
  status_text = text;
  status_colour = colour;
  status_set_at = now_ms();
}

// Replaces the lists as a whole, so indexes kept from before may now lie past the end. Setting
// data_received is what lets the menu open its pages.
void DialogBox_Fisherman::on_fisherman_data(const qm::common::MessageReader& message) {
  fisherman::Data d = fisherman::read_data(message);
  shop_entries = std::move(d.shop);
  fish_prices = std::move(d.fish_prices);
  recipes = std::move(d.recipes);
  gold = d.gold;
  coins = d.coins;
  contribution = d.contribution;
  data_received = true;
}

// The balances are taken over for every kind of result, successful or not. A failed purchase or
// sale sets no status text here; a failed combination does.
void DialogBox_Fisherman::on_fisherman_result(const qm::common::MessageReader& message) {
  const fisherman::Result r = fisherman::read_result(message);
  gold = r.gold;
  coins = r.coins;
  contribution = r.contribution;
  const CItem* def = game != nullptr ? game->get_item_config(r.item_id) : nullptr;
  const std::string name = def != nullptr ? def->name : std::string(t::kSomeItem);
  switch (r.kind) {
    case fisherman::kPurchase:
      if (r.success) set_status(format_fields(t::kBought, {r.quantity, name}), look::kGreen);
      break;
    case fisherman::kSale:
      if (r.success) set_status(format_fields(t::kSold, {r.quantity}), look::kGoldAmount);
      break;
    case fisherman::kCombination:
      // Cleared before success is looked at; otherwise a failed attempt would leave the Combine
      // button disabled.
      combining = false;
      if (r.success) {
        set_status(format_fields(t::kCombined, {name}), look::kGreen);
      } else {
        set_status(t::kTryAgain, look::kRed);
      }
      AudioManager::instance().play_sound(kResultSoundCategory, r.success ? kCombinedSound : kFailedSound,
                                          kSoundDistance, 0);
      break;
    default: break;
  }
}

// The shared walk behind the counting methods: it calls each for every bag slot that holds the
// item and is not equipped, with the number of units in it. Without a player or game it makes no
// calls, so the counts come out as 0.
template <typename Each>
void DialogBox_Fisherman::for_each_slot_of(std::int32_t item_id, Each each) const {
  const CPlayer* me = player();
  if (me == nullptr || game == nullptr) return;
  for (int slot = 0; slot < kBagSlots; ++slot) {
    const CItem* item = me->inventory[static_cast<std::size_t>(slot)].get();
    if (item == nullptr || item->id != item_id || game->inventory_equipped[static_cast<std::size_t>(slot)] != 0) {
      continue;
    }
    const CItem* def = game->get_item_config(item_id);
    // A stack counts for its size, limited to what an int holds; a piece that does not stack, or
    // has no definition, counts as one.
    const int units = def != nullptr && def->stackable != 0
                          ? static_cast<int>(std::min<std::uint64_t>(item->count, 0x7FFFFFFF))
                          : 1;
    each(*item, units);
  }
}

// Counts marked fish as well, so fish bought here can go into recipes although they cannot be sold
// back. The sum is kept in 64 bits because several full stacks could exceed an int, and is capped
// on return.
int DialogBox_Fisherman::held_count(std::int32_t item_id) const {
  std::int64_t n = 0;
  for_each_slot_of(item_id, [&](const CItem&, int units) { n += units; });
  return static_cast<int>(std::min<std::int64_t>(n, 0x7FFFFFFF));
}

// Leaves out pieces whose mark is 1, the same ones sell_from_slot refuses.
int DialogBox_Fisherman::sellable_count(std::int32_t item_id) const {
  std::int64_t n = 0;
  for_each_slot_of(item_id, [&](const CItem& item, int units) {
    if (item.fisherman_mark != 1) n += units;
  });
  return static_cast<int>(std::min<std::int64_t>(n, 0x7FFFFFFF));
}

// Counts slots, not units: one marked stack of 30 adds 1.
int DialogBox_Fisherman::bought_here_slot_count(std::int32_t item_id) const {
  int n = 0;
  for_each_slot_of(item_id, [&](const CItem& item, int) {
    if (item.fisherman_mark == 1) ++n;
  });
  return n;
}

std::vector<std::int32_t> DialogBox_Fisherman::sellable_list() const {
  std::vector<std::int32_t> out;
  for (const fisherman::FishPrice& p : fish_prices) {
    if (sellable_count(p.item_id) > 0) out.push_back(p.item_id);
  }
  return out;
}

// Lists a fish only when none of it can be sold. A kind held both marked and unmarked appears in
// sellable_list alone, so the two lists share no id.
std::vector<std::int32_t> DialogBox_Fisherman::bought_here_list() const {
  std::vector<std::int32_t> out;
  for (const fisherman::FishPrice& p : fish_prices) {
    if (sellable_count(p.item_id) == 0 && bought_here_slot_count(p.item_id) >= 1) out.push_back(p.item_id);
  }
  return out;
}

// Returns positions in shop_entries in their original order, so callers have to go through this
// list to reach an entry.
std::vector<int> DialogBox_Fisherman::tab_rows() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < shop_entries.size(); ++i) {
    if (shop_entries[i].currency == shop_tab) out.push_back(static_cast<int>(i));
  }
  return out;
}

// Any currency number other than coins or contribution reads as gold.
std::int64_t DialogBox_Fisherman::funds(int currency) const {
  switch (currency) {
    case fisherman::kCoins: return coins;
    case fisherman::kContribution: return contribution;
    default: return gold;
  }
}

// The first match counts. 0 stands for fish he does not buy, and sell_from_slot relies on that.
int DialogBox_Fisherman::fish_price_of(std::int32_t item_id) const {
  for (const fisherman::FishPrice& p : fish_prices) {
    if (p.item_id == item_id) return p.price;
  }
  return 0;
}

// All requests of this window take this form: the common header with the player's tile, then
// value1 at byte 11 and value2 at byte 15. Without a player the tile is sent as 0, 0.
void DialogBox_Fisherman::send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2) {
  const CPlayer* me = player();
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, command, me != nullptr ? me->tile_x : 0, me != nullptr ? me->tile_y : 0, 0);
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(value1));
  qm::shared::net::put_u32(message + 15, static_cast<std::uint32_t>(value2));
  send_message(message, sizeof message, true);
}

// A slot that is out of range, empty, equipped or locked is ignored without a word; an item that
// is no fish or was bought here is refused with a status text.
void DialogBox_Fisherman::sell_from_slot(int slot) {
  const CPlayer* me = player();
  if (me == nullptr || game == nullptr || slot < 0 || slot >= kBagSlots) return;
  const CItem* item = me->inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr || game->inventory_equipped[static_cast<std::size_t>(slot)] != 0 ||
      InventoryManager::instance().is_slot_locked(slot)) {
    return;
  }
  const CItem* def = game->get_item_config(item->id);
  if (def == nullptr) return;
  // Before his prices arrive, the food and buff kinds stand for fish.
  const bool fish = data_received ? fish_price_of(item->id) > 0
                                  : def->effect_type == kBuffKind || def->effect_type == kFoodKind;
  if (!fish) {
    set_status(t::kOnlyFish, look::kRed);
    add_event_message(t::kOnlyFishEvent, static_cast<char>(kEventColour), true);
    return;
  }
  // Tested after the fish check, so a marked item that is not a fish gets the answer about fish.
  if (item->fisherman_mark == 1) {
    set_status(t::kNoBuyBack, look::kRed);
    return;
  }
  // The slot is sent, not the item id, and the bag is left as it is.
  send_command(kCmdSell, slot, kSellSlot);
}

// Returns false only when there is no bag item to offer. A refused item still counts as a handled
// drop, since sell_from_slot has dealt with it.
bool DialogBox_Fisherman::on_item_drop() {
  const CPlayer* me = player();
  const int slot = mouse_cursor::selected_id();
  if (me == nullptr || slot < 0 || slot >= kBagSlots || me->inventory[static_cast<std::size_t>(slot)] == nullptr) {
    return false;
  }
  if (page != FishermanPage::sell) open_sell_page();
  sell_from_slot(slot);
  return true;
}

// Centres the icon in the box, shrinking it if needed but not enlarging it. A 64 by 60 frame in a
// 56 by 30 box gets scale 0.5, becomes 32 by 30 and starts 12 from the left.
void DialogBox_Fisherman::draw_item_icon_fit(std::int32_t item_id, int bx, int by, int bw, int bh) const {
  const CItem* def = game != nullptr ? game->get_item_config(item_id) : nullptr;
  if (def == nullptr || def->display_id < 0) return;
  const ItemDraw draw = game->get_item_draw(def->display_id, 2, def->gender == 2 ? 1 : 0);
  if (draw.sprite == nullptr) return;
  const qm::shared::sprite::FrameRect frame = draw.sprite->frame_rect(draw.frame);
  // An empty frame would make the scale divide by zero.
  if (frame.width == 0 || frame.height == 0) return;
  const float fw = static_cast<float>(frame.width);
  const float fh = static_cast<float>(frame.height);
  const float scale = std::min({1.0f, static_cast<float>(bw) / fw, static_cast<float>(bh) / fh});
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  params.ignore_pivot = true;
  const bool smooth = scale < 1.0f;
  // Smoothing is a setting of the sprite, not of this one draw, so it is switched back off
  // afterwards.
  if (smooth) draw.sprite->set_smooth(true);
  draw.sprite->draw(bx + static_cast<int>((static_cast<float>(bw) - fw * scale) / 2),
                    by + static_cast<int>((static_cast<float>(bh) - fh * scale) / 2), draw.frame, &params);
  if (smooth) draw.sprite->set_smooth(false);
}

void DialogBox_Fisherman::draw_page_frame(const char* title) {
  auto* renderer = qm::shared::render::get_renderer();
  // The close button's rectangle is relative to the window. on_click computes it with the same
  // call and adds x and y, so both must keep using kHeaderHeight.
  const qm::shared::render::IntRect close = window_close_button_rect(w, kHeaderHeight);
  draw_window_body(renderer, x, y, w, h, true);
  draw_window_header(renderer, x, y, w, title, is_mouse_in(close.x, close.y, close.width, close.height),
                     kHeaderHeight, true, nullptr);
}

// Moves the list by one row per wheel turn, but only while this window is on top and the pointer
// is over the rows, then draws the scroll bar.
void DialogBox_Fisherman::scroll_list(int count) {
  const int max_scroll = std::max(count - kVisibleRows, 0);
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (input != nullptr && input->get_wheel() != 0 && manager != nullptr && manager->get_top_dialog_id() == kId &&
      look::inside(x + 12, y + 64, 296, 160, mx, my)) {
    scroll += input->get_wheel() > 0 ? -1 : 1;
    // Taken by the list: the map below must not zoom with it.
    input->reset_wheel();
  }
  // Done on every call, not only after a wheel turn, because a new list can be shorter than the
  // old scroll position.
  scroll = std::clamp(scroll, 0, max_scroll);
  // A list that fits needs no bar, and the division by max_scroll below depends on leaving here.
  if (max_scroll <= 0) return;
  look::fill(x + 305, y + 64, 3, 158, look::kSeparator);
  // 1264 is eight times the track of 158: 16 rows give a thumb of 79, half the track. The minimum
  // of 12 keeps it visible for long lists. At max_scroll the thumb ends exactly at the bottom.
  const int thumb = std::max(1264 / count, 12);
  look::fill(x + 305, y + 64 + (158 - thumb) * scroll / max_scroll, 3, thumb, look::kThumb);
}

void DialogBox_Fisherman::draw_menu_page() {
  const std::string name = game != nullptr ? game->get_npc_name(kNpcType) : std::string();
  // The place is worked out once after set_page asks for it; later draws keep x and y.
  if (place_menu_panel) {
    const NpcPanelPosition at = npc_panel_layout(name, menu_options(), mouse_x_at_open, mouse_y_at_open);
    x = static_cast<std::int16_t>(at.x);
    y = static_cast<std::int16_t>(at.y);
    place_menu_panel = false;
  }
  // The rectangles of this draw are kept, since click_menu_page tests the pointer against them.
  menu_layout = draw_npc_interaction_panel(qm::shared::render::get_renderer(), x, y, name, menu_options(),
                                           opened_at, 0);
  // The panel's real size becomes the window's, so that the status line sits right under it and
  // set_page finds its true middle.
  w = static_cast<std::int16_t>(menu_layout.panel.width);
  h = static_cast<std::int16_t>(menu_layout.panel.height);
}

void DialogBox_Fisherman::draw_status() {
  if (status_text.empty()) return;
  // Subtracted in 32 bits and widened afterwards, so a wrapped clock still works: a text set at
  // 4294967290 is 16 ms old when the clock reads 10.
  if (static_cast<std::int64_t>(now_ms() - status_set_at) > kStatusMs) {
    status_text.clear();
    return;
  }
  qm::shared::text::TextStyle style;
  style.color = status_colour;
  style.effect = kStatusEffect;
  style.size = kStatusSize;
  qm::shared::text::draw_text_in_rect(0, x, y + h + kStatusGap, w, kStatusHeight, status_text.c_str(), &style,
                                      kStatusCentred);
}

void DialogBox_Fisherman::on_draw() {
  switch (page) {
    case FishermanPage::menu: draw_menu_page(); break;
    case FishermanPage::buy: draw_buy_page(); break;
    case FishermanPage::sell: draw_sell_page(); break;
    case FishermanPage::upgrade: draw_upgrade_page(); break;
  }
  // Comes last because it is placed by the window's height, which draw_menu_page may have just
  // changed.
  draw_status();
}

bool DialogBox_Fisherman::click_menu_page(int mx, int my) {
  if (in_rect(menu_layout.close, mx, my)) {
    disable_dialog(kId);
    return true;
  }
  const int options = std::min<int>(static_cast<int>(menu_layout.options.size()), 4);
  for (int i = 0; i < options; ++i) {
    if (!in_rect(menu_layout.options[static_cast<std::size_t>(i)], mx, my)) continue;
    // Cancel works before the data has arrived. The other options do nothing until then, but the
    // click still counts as handled.
    if (i == 3) {
      disable_dialog(kId);
    } else if (data_received) {
      // Relies on the page values following the menu's order, with buy at 1.
      set_page(static_cast<FishermanPage>(i + 1));
    }
    return true;
  }
  return false;
}

// Controls common to all pages are tested first: the menu has its own handler, then come the close
// button and Back, and only what is left goes to the page.
bool DialogBox_Fisherman::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (page == FishermanPage::menu) return click_menu_page(mx, my);
  const qm::shared::render::IntRect close = window_close_button_rect(w, kHeaderHeight);
  if (look::inside(x + close.x, y + close.y, close.width, close.height, mx, my)) {
    disable_dialog(kId);
    return true;
  }
  const bool upgrade = page == FishermanPage::upgrade;
  // Back stands 28 above the bottom on the buy and sell pages, at 312 and 282. The upgrade page
  // has it at 440, where h - 28 would give 442, and draws it wider.
  if (look::inside(x + 12, y + (upgrade ? 440 : h - 28), upgrade ? 90 : 70, 19, mx, my)) {
    set_page(FishermanPage::menu);
    return true;
  }
  switch (page) {
    case FishermanPage::buy: return click_buy_page(mx, my);
    case FishermanPage::sell: return click_sell_page(mx, my);
    case FishermanPage::upgrade: return click_upgrade_page();
    case FishermanPage::menu: break;
  }
  return false;
}
