// The auction house's frame: opening and closing, clicks resolved against
// the last frame's hit areas, dropped items, and what each action does.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/commerce/auction/auction_house.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

using namespace auction;

constexpr int kHeldItem = 2;
constexpr std::int16_t kGoldItemId = 90;
constexpr int kBagSlots = InventoryManager::kSlots;
// First and last of the action codes that do_action lets through while a form is open. The test is
// a plain range, so a code for a form's own control has to be numbered between these two.
constexpr std::uint8_t kFirstModalCode = kActModalConfirm;
constexpr std::uint8_t kLastModalCode = kActModalBackdrop;

}  // namespace

// The model comes from auction_house_model and is kept here by reference. It is not rebuilt with
// the window, which is why on_enable has to clear the model's fields as well as the window's own.
DialogBox_AuctionHouse::DialogBox_AuctionHouse(CGame* owner)
    : IDialogBox(kId, owner), model(auction_house_model(*owner)) {
  set_rect(kLeft, kTop, kWidth, kHeight);
}

DialogBox_AuctionHouse::~DialogBox_AuctionHouse() {
  // The shared text input may still be bound to one of these strings, so the binding is released
  // before the members are destroyed.
  text_input_manager::release_if_bound(search_text, price_text, modal.price_text);
}

bool DialogBox_AuctionHouse::owns_text_input() const {
  const text_input_manager& box = text_input_manager::instance();
  return box.is_bound_to(search_text) || box.is_bound_to(price_text) || box.is_bound_to(modal.price_text);
}

void DialogBox_AuctionHouse::end_own_input() {
  if (owns_text_input()) text_input_manager::end_input();
}

// Typing ends first, while the bound strings still hold their text, then the view state is reset.
// Page 0 is requested last, so the records, selection and toast of an earlier opening are already
// gone when the request goes out.
bool DialogBox_AuctionHouse::on_enable(int, std::int64_t, int, const char*) {
  end_own_input();
  tab = kTabBrowse;
  model.records.clear();
  filtered.clear();
  model.filter_dirty = true;
  model.selected_id = 0;
  category = 0;
  subtype = 0;
  attribute_filter = 0;
  sort = 0;
  scroll_target = 0.0f;
  scroll_smoothed = 0.0f;
  bag_scroll = 0;
  search_text.clear();
  applied_search_text.clear();
  price_text.clear();
  open_dropdown = kNoDropdown;
  dropdown_scroll = 0;
  chosen_slot = -1;
  sell_currency = kGold;
  close_modal();
  active_field = kNoField;
  hit_areas.clear();
  hovered_code = 0;
  hovered_argument = 0;
  model.toast = AuctionToast{};
  model.request_page(0);
  return true;
}

bool DialogBox_AuctionHouse::on_disable() {
  if (active_field != kNoField) end_own_input();
  active_field = kNoField;
  model.records.clear();
  filtered.clear();
  close_modal();
  open_dropdown = kNoDropdown;
  return true;
}

// Walks the areas backwards because later ones were drawn on top. Wheel areas are skipped, so they
// never swallow a click. The loop returns right after do_action and does not touch the iterator
// again. A click that hits no area still closes an open list and counts as handled.
bool DialogBox_AuctionHouse::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (auto it = hit_areas.rbegin(); it != hit_areas.rend(); ++it) {
    if (it->code >= kWheelGrid || !it->contains(mx, my)) continue;
    do_action(it->code, it->argument);
    return true;
  }
  if (open_dropdown != kNoDropdown) {
    open_dropdown = kNoDropdown;
    return true;
  }
  return false;
}

// Closes one layer per click: the form first, then an open list. With neither open the click is
// reported as not handled.
bool DialogBox_AuctionHouse::on_right_click() {
  if (modal.kind != kNoModal) {
    close_modal();
    return true;
  }
  if (open_dropdown != kNoDropdown) {
    open_dropdown = kNoDropdown;
    return true;
  }
  return false;
}

// Checks everything before changing anything, so a refused drop leaves the tab, the form and the
// chosen slot as they were. The slot range is tested before it indexes the inventory, and an empty
// slot, gold or a locked slot is refused.
bool DialogBox_AuctionHouse::on_item_drop() {
  if (mouse_cursor::selected_type() != kHeldItem) return false;
  const int slot = mouse_cursor::selected_id();
  if (slot < 0 || slot >= kBagSlots || player() == nullptr) return false;
  const CItem* item = player()->inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr || item->id == kGoldItemId) return false;
  if (InventoryManager::instance().is_slot_locked(slot)) return false;
  close_modal();
  tab = kTabSell;
  chosen_slot = slot;
  // A price typed for the item chosen before must not carry over to this one.
  price_text.clear();
  return true;
}

void DialogBox_AuctionHouse::add_hit_area(int x, int y, int w, int h, std::uint8_t code,
                                          std::int32_t argument) {
  hit_areas.push_back({x, y, w, h, code, argument});
}

void DialogBox_AuctionHouse::do_action(std::uint8_t code, std::int32_t argument) {
  // An open form blocks the controls behind it. An open list does not: another action closes the
  // list and then still runs. Rows and the list itself are exempt, because the row case below
  // reads open_dropdown to learn which setting to change.
  if (modal.kind != kNoModal) {
    if (code < kFirstModalCode || code > kLastModalCode) return;
  } else if (open_dropdown != kNoDropdown) {
    if (code == kActDropdownButton && argument == open_dropdown) {
      open_dropdown = kNoDropdown;
      return;
    }
    if (code != kActDropdownRow && code != kActDropdownList) open_dropdown = kNoDropdown;
  }

  switch (code) {
    case kActClose: close(); break;
    case kActTab:
      tab = static_cast<std::uint8_t>(std::clamp<std::int32_t>(argument, kTabBrowse, kTabMine));
      if (tab == kTabMine) model.request_own_data();
      break;
    case kActCategory:
      category = std::clamp<std::int32_t>(argument, 0, kCategoryCount - 1);
      // The range of subtypes depends on the category, so the old choice is dropped and the list
      // goes back to the top.
      subtype = 0;
      scroll_target = 0.0f;
      model.filter_dirty = true;
      break;
    case kActDropdownButton:
      if (argument >= kSortDropdown && argument <= kAttributeDropdown) {
        open_dropdown = static_cast<std::uint8_t>(argument);
        dropdown_scroll = 0;
      }
      break;
    case kActDropdownRow:
      switch (open_dropdown) {
        case kSortDropdown: sort = std::clamp<std::int32_t>(argument, 0, kSortCount - 1); break;
        case kAttributeDropdown: attribute_filter = std::clamp<std::int32_t>(argument, 0, kAttributeCount - 1); break;
        case kSubtypeDropdown: subtype = std::clamp<std::int32_t>(argument, 0, subtype_count(category)); break;
        // Without an open list the row belongs to no setting, so the filter is not marked dirty.
        default: return;
      }
      open_dropdown = kNoDropdown;
      scroll_target = 0.0f;
      model.filter_dirty = true;
      break;
    case kActSearchClear:
      search_text.clear();
      // A bound input is given the emptied text too, so that it and the string agree. The filter
      // needs no mark here: on_draw sees that the text differs from applied_search_text.
      if (text_input_manager::instance().is_bound_to(search_text)) text_input_manager::instance().set_text(search_text);
      break;
    case kActTile: model.selected_id = static_cast<std::uint32_t>(argument); break;
    case kActBuy:
    case kActOffer:
    case kActModify:
    case kActCancel:
      if (const AuctionListingRecord* record = page_record(static_cast<std::uint32_t>(argument))) {
        // The form is found by offset, so the four codes from kActBuy and the four kinds from
        // kConfirmPurchase must stay consecutive and in the same order. The record is looked up
        // again by id, and no form opens if it has left the page.
        const auto kind = static_cast<AuctionModalKind>(kConfirmPurchase + (code - kActBuy));
        open_modal(kind, auction_listing_from_record(*record));
      }
      break;
    case kActRefresh:
      model.request_page(model.page);
      model.show_toast(auction_text::kListRefreshed, true);
      break;
    case kActPage:
      // The argument is a step, not a page number: -1 on page 2 asks for page 1, while -1 on page
      // 0 asks for page 0 again.
      model.request_page(std::max<std::int32_t>(0, model.page + argument));
      model.selected_id = 0;
      break;
    case kActBagTile:
      if (argument >= 0 && argument < kBagSlots) {
        chosen_slot = argument;
        price_text.clear();
      }
      break;
    case kActSellCurrency:
      if (std::find(kSellerCurrencies.begin(), kSellerCurrencies.end(), argument) != kSellerCurrencies.end()) {
        sell_currency = argument;
      }
      break;
    case kActQuickAmount: apply_quick_amount(argument); break;
    case kActListItem: list_chosen_item(); break;
    case kActAcceptOffer: accept_offer(argument); break;
    case kActCounterOffer: counter_offer(argument); break;
    case kActDeclineOffer: decline_offer(argument); break;
    case kActRateSeller: {
      const auto it = std::find_if(model.purchases.begin(), model.purchases.end(), [&](const AuctionListing& p) {
        return p.listing_id == static_cast<std::uint32_t>(argument);
      });
      if (it != model.purchases.end()) open_modal(kRateSeller, *it);
      break;
    }
    case kActModalConfirm: submit_modal(); break;
    case kActModalCancel:
    case kActModalBackdrop: close_modal(); break;
    case kActModalCurrency: modal.listing.chosen_currency = argument; break;
    case kActModalDiscount: apply_discount(argument); break;
    case kActModalStar: modal.listing.my_rating = std::clamp<std::int32_t>(argument, 1, 5); break;
    default: break;
  }
}

void DialogBox_AuctionHouse::on_status_notice() {
  // A closed window asks nothing: its next opening starts without a form.
  if (enabled && model.rating_wanted && modal.kind == kNoModal) open_modal(kRateSeller, model.rating_for);
  // Cleared even when no form was opened, so a wish that arrives while another form is up is
  // dropped, not kept for later.
  model.rating_wanted = false;
}
