// The Sell Item tab: the sellable bag items beside the form that prices the
// chosen one, shows the fee and what the player receives, and lists it.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>
#include <array>

#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/auction/auction_amounts.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_panel_draw.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

using namespace auction;

// Draws the bag grid and the pricing form, and sends the chosen item to be listed. Each draw of
// the tab rebuilds the list of sellable slots, drops a choice that is no longer in it, and only
// then draws the tiles and the form, which reads the chosen item without checking it again. The
// choice, typed price, currency and scroll position live in the window and are shared by these
// methods. Drawing also registers the hit areas that tie a tile to its inventory slot.
// list_chosen_item checks the price, sends the item and clears the choice.
constexpr std::int32_t kGoldItemId = 90;
constexpr int kPitch = 44;
constexpr int kTile = 40;
constexpr std::array<std::int32_t, 3> kGoldQuickAmounts{10'000, 100'000, 1'000'000};
constexpr std::array<std::int32_t, 3> kOtherQuickAmounts{10, 100, 1'000};

constexpr std::uint32_t kHeaderColour = 0xFF96D6F0;
constexpr std::uint32_t kMutedColour = 0xFF829098;
constexpr std::uint32_t kDimColour = 0xFF5E666C;
constexpr std::uint32_t kFeeColour = 0xFF8296E8;
constexpr std::uint32_t kReceiveColour = 0xFF96E28C;

// The bag item as a listing, for the tiles and the name.
AuctionListing listing_from_item(const CItem& item) {
  // Only what the tile and name need is copied; id, price, seller, durability and gems keep their
  // defaults. The count is capped at kMostGold before it is narrowed to 32 bits.
  AuctionListing listing;
  listing.item_id = item.id;
  listing.count = static_cast<std::int32_t>(std::min<std::uint64_t>(item.count, kMostGold));
  listing.enchant1_kind = item.attribute_bytes[1];
  listing.enchant1_value = item.attribute_bytes[2];
  listing.enchant2_kind = item.attribute_bytes[3];
  listing.enchant2_value = item.attribute_bytes[4];
  listing.upgrade_level = item.attribute_bytes[5];
  listing.attribute_word5 = item.attribute_words[4];
  listing.attribute_word6 = item.attribute_words[5];
  listing.attribute_word7 = item.attribute_words[6];
  listing.epic = item.epic != 0;
  listing.colour = item.colour;
  return listing;
}

// Left label and right-aligned value of one of the form's summary lines.
void draw_summary_label(int x, int y, int w, int h, const std::string& label, int size) {
  draw_label(x, y, w, h, label, kMutedColour, size, kFlagMiddle, kBodyFont);
}

}  // namespace

// Any slot number may be passed, including -1 for no choice. Empty slots, locked slots and the
// gold item itself are refused.
bool DialogBox_AuctionHouse::slot_is_sellable(int slot) const {
  const CPlayer* me = player();
  if (me == nullptr || slot < 0 || slot >= static_cast<int>(me->inventory.size())) return false;
  const auto& item = me->inventory[static_cast<std::size_t>(slot)];
  return item != nullptr && item->id != kGoldItemId && !InventoryManager::instance().is_slot_locked(slot);
}

// Returns inventory slot numbers in ascending order, not positions in the grid; without a player
// the list is empty.
std::vector<int> DialogBox_AuctionHouse::sellable_slots() const {
  std::vector<int> slots;
  const CPlayer* me = player();
  const int count = me != nullptr ? static_cast<int>(me->inventory.size()) : 0;
  for (int slot = 0; slot < count; ++slot) {
    if (slot_is_sellable(slot)) slots.push_back(slot);
  }
  return slots;
}

// Searches only the records the model holds now, leaving out the player's own and those whose time
// has run out. The result points into model.records, so it must not be kept once that list
// changes; null means no match.
const AuctionListingRecord* DialogBox_AuctionHouse::lowest_current_listing(std::int32_t item_id) const {
  const AuctionListingRecord* best = nullptr;
  AuctionListing best_listing;
  for (const auto& record : model.records) {
    const AuctionListing listing = auction_listing_from_record(record);
    if (listing.item_id != item_id || is_player_name(listing.seller) || model.seconds_left(record) <= 0) continue;
    const int rank = currency_info(listing.currency).rank;
    // Currency rank decides first, as prices in different currencies can't be compared: 5,000 Gold
    // (rank 0) beats 10 Contribution (rank 1). Price counts only within the same currency. EK and
    // Majestic share a rank, so between those two the one found first stays.
    const bool better = best == nullptr || rank < currency_info(best_listing.currency).rank ||
                        (listing.currency == best_listing.currency && listing.price < best_listing.price);
    if (better) {
      best = &record;
      best_listing = listing;
    }
  }
  return best;
}

// Amounts add to what is typed: 250,000 plus 100,000 gives 350,000, held at kMostGold. Zero is the
// signal to clear, which the Clear button uses.
void DialogBox_AuctionHouse::apply_quick_amount(std::int32_t amount) {
  if (amount == 0) {
    price_text.clear();
  } else {
    price_text = amount_text(std::min(read_amount(price_text) + amount, kMostGold));
  }
  text_input_manager& box = text_input_manager::instance();
  // While the price is being edited, the input box gets the new text as well, so the two agree.
  if (box.is_bound_to(price_text)) box.set_text(price_text);
}

void DialogBox_AuctionHouse::list_chosen_item() {
  // The slot can have emptied since it was chosen, so it is tested again before anything is sent.
  if (chosen_slot < 0 || player() == nullptr ||
      chosen_slot >= static_cast<int>(player()->inventory.size()) ||
      player()->inventory[static_cast<std::size_t>(chosen_slot)] == nullptr) {
    return;
  }
  const std::int64_t price = read_amount(price_text);
  // A price that is too low leaves the choice and the text in place, so the player can correct it.
  if (price < model.market.minimum_price) {
    show_toast(format_fields(auction_text::kPriceTooLow, {format_grouped_number(model.market.minimum_price)}),
               false);
    return;
  }
  model.send_list_item(chosen_slot, static_cast<std::int32_t>(price), sell_currency);
  if (text_input_manager::instance().is_bound_to(price_text)) text_input_manager::end_input();
  // Cleared only after the send, which needs both the slot and the price.
  chosen_slot = -1;
  price_text.clear();
}

void DialogBox_AuctionHouse::draw_sell_tab(int x, int y, int w, int h) {
  const int panel_w = w * 46 / 100;
  draw_dark_panel(x, y, panel_w, h);
  draw_label(x + 10, y + 4, panel_w - 20, 16, to_upper_title(auction_text::kYourBag), kHeaderColour,
             auction_font_size(), kFlagMiddle, kHeaderFont);
  draw_label(x + 10, y + 4, panel_w - 20, 16, auction_text::kClickToSell, kDimColour, auction_small_font_size(),
             kFlagRight | kFlagMiddle, kBodyFont);

  // Must come before the tiles and the form. Without a player the list is empty, so the block
  // below also drops any choice and nothing later touches the inventory.
  const std::vector<int> slots = sellable_slots();
  if (chosen_slot >= 0 && std::find(slots.begin(), slots.end(), chosen_slot) == slots.end()) {
    // The item left the bag (sold, moved or used): its choice goes too.
    if (text_input_manager::instance().is_bound_to(price_text)) text_input_manager::end_input();
    chosen_slot = -1;
    price_text.clear();
  }
  // At least one column, since used_rows divides by it. For w = 500 the panel is 230 wide and (230
  // - 16) / 44 gives 4 columns.
  const int columns = std::max(1, (panel_w - 16) / kPitch);
  const int rows = std::max(1, (h - 32) / kPitch);
  // Rounds up: 9 items in 4 columns need (9 + 3) / 4 = 3 rows. The scroll is then clamped again
  // because the bag may have shrunk; the inner max keeps the upper bound from going negative.
  const int used_rows = (static_cast<int>(slots.size()) + columns - 1) / columns;
  bag_scroll = std::clamp(bag_scroll, 0, std::max(0, used_rows - rows));
  // Centres the grid. The last column has no gap after it, so 4 columns take 4 * 44 - 4 = 172
  // pixels; in the 210 available that leaves 19 on each side.
  const int grid_x = x + 10 + (panel_w - 20 - (columns * kPitch - (kPitch - kTile))) / 2;
  const int grid_y = y + 26;
  add_hit_area(x + 10, grid_y, panel_w - 20, rows * kPitch, kWheelBag, 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int cx = grid_x + c * kPitch;
      const int cy = grid_y + r * kPitch;
      // bag_scroll counts rows, not pixels: scrolled by 2 with 4 columns, the second tile of the
      // top row shows entry 9.
      const std::size_t index = static_cast<std::size_t>((r + bag_scroll) * columns + c);
      if (index >= slots.size()) {
        draw_auction_box(cx, cy, kTile, kTile, kBoxEmpty);
        continue;
      }
      // From here on the inventory slot is used, not the grid position, so hover, selection and
      // clicks stay with the item when the grid scrolls.
      const int slot = slots[index];
      const bool hovered = is_hovered(kActBagTile, slot);
      const CItem& item = *player()->inventory[static_cast<std::size_t>(slot)];
      draw_item_tile(*game, listing_from_item(item), cx, cy, kTile,
                     slot == chosen_slot ? kBoxSelected : hovered ? kBoxHovered : kBoxNormal, 32);
      add_hit_area(cx, cy, kTile, kTile, kActBagTile, slot);
      if (hovered) hovered_slot = slot;
    }
  }

  const int form_x = x + panel_w + 10;
  draw_dark_panel(form_x, y, w - panel_w - 10, h);
  // The form is inset 12 pixels on each side, hence 34 = 10 for the gap between the panels + 24.
  draw_sell_form(form_x + 12, y + 10, w - panel_w - 34, h - 20);
}

// c is the width and d the height of the form. A chosen_slot of 0 or more must name a filled slot,
// which draw_sell_tab makes sure of just before.
void DialogBox_AuctionHouse::draw_sell_form(int x, int y, int c, int d) {
  const int size = auction_font_size();
  const int small = auction_small_font_size();

  if (chosen_slot >= 0) {
    const AuctionListing listing = listing_from_item(*player()->inventory[static_cast<std::size_t>(chosen_slot)]);
    draw_item_tile(*game, listing, x, y, 54, kBoxSelected, 46);
    const ItemNameText name = listing_display_name(listing);
    draw_label(x + 62, y + 2, c - 64, 18, fit_text_ellipsis(name.text, c - 64, size, kHeaderFont),
               listing_name_colour(name), size, kFlagMiddle, kHeaderFont);
    if (const auto* lowest = lowest_current_listing(listing.item_id)) {
      const AuctionListing best = auction_listing_from_record(*lowest);
      const std::string label = auction_text::kLowestNow;
      draw_label(x + 62, y + 38, c - 64, 14, label, kDimColour, small, kFlagMiddle, kBodyFont);
      draw_amount_with_icon(game, x + 62 + measure_translated_text(kBodyFont, label, small) + 4, y + 45, best.price,
                            best.currency, small, kAlignLeft, true, kMutedColour);
    } else {
      draw_label(x + 62, y + 38, c - 64, 14, auction_text::kNobodySells, kDimColour, small, kFlagMiddle, kBodyFont);
    }
  } else {
    draw_auction_box(x, y, 54, 54, kBoxEmpty);
    draw_label(x, y, 54, 54, auction_text::kUnknownItemMark, kDimColour, size + 4, kFlagCentre | kFlagMiddle,
               kHeaderFont);
    draw_label(x + 62, y, c - 62, 54, auction_text::kPickFromBag, kMutedColour, small, kFlagMiddle, kBodyFont);
  }

  draw_label(x, y + 68, c, 12, auction_text::kPriceLabel, kMutedColour, small, kFlagMiddle, kBodyFont);
  draw_text_field(kSellPriceField, price_text, x, y + 81, c, 24, auction_text::kTypeAPrice, sell_currency);

  // Three buttons with two 4 pixel gaps: a width of 236 gives (236 - 8) / 3 = 76 each.
  const int choice_w = (c - 8) / 3;
  for (std::size_t i = 0; i < kSellerCurrencies.size(); ++i) {
    const std::int32_t code = kSellerCurrencies[i];
    draw_currency_choice(x + static_cast<int>(i) * (choice_w + 4), y + 110, choice_w, 20, code,
                         code == sell_currency, kActSellCurrency);
  }
  // Gold steps are a thousand times larger than those of the other currencies. The width below is
  // split in four to leave the last place for Clear.
  const auto& quick = sell_currency == kGold ? kGoldQuickAmounts : kOtherQuickAmounts;
  const int quick_w = (c - 12) / 4;
  for (std::size_t i = 0; i < quick.size(); ++i) {
    const std::string label = format_fields(auction_text::kQuickAmount, {format_compact_amount(quick[i])});
    draw_action_button(x + static_cast<int>(i) * (quick_w + 4), y + 135, quick_w, 18, label.c_str(),
                       kActQuickAmount, quick[i], true, false);
  }
  draw_action_button(x + 3 * (quick_w + 4), y + 135, quick_w, 18, auction_text::kClear, kActQuickAmount, 0, true,
                     false);

  const int line = small + 7;
  const std::int64_t price = read_amount(price_text);
  const std::int32_t percent = model.market.fee_percent;
  // Worked out afresh on each draw from the typed text, so fee and proceeds follow every
  // keystroke. The proceeds are price - fee, so the two lines add up to the price.
  const std::int64_t fee = listing_fee(price, percent);
  int ly = y + 161;
  draw_summary_label(x, ly, c, line, auction_text::kListingTime, small + 1);
  const std::int32_t hours = model.market.listing_hours;
  // Hours below 1, such as the 0 MarketInfo starts with, show as a dash.
  draw_label(x, ly, c, line, hours >= 1 ? format_fields(auction_text::kHours, {hours}) : auction_text::kUnknownHours,
             kMutedColour, small + 1, kFlagRight | kFlagMiddle, kBodyFont);
  ly += line;
  draw_summary_label(x, ly, c, line,
                     percent >= 0 ? format_fields(auction_text::kFeePercent, {percent}) : auction_text::kFee,
                     small + 1);
  draw_amount_with_icon(game, x + c, ly + line / 2, fee, sell_currency, small + 1, kAlignRight, false, kFeeColour);
  ly += line;
  draw_summary_label(x, ly, c, line, auction_text::kYouReceive, small + 1);
  draw_amount_with_icon(game, x + c, ly + line / 2, price - fee, sell_currency, small + 2, kAlignRight, false,
                        kReceiveColour);
  ly += line + 4;
  const qm::shared::text::TextStyle note = make_text_style(kDimColour, small);
  qm::shared::text::draw_text_wrapped(kBodyFont, x, ly, c, 40, auction_text::kSellNote, &note, 0);

  // Placed from the bottom edge, unlike the lines above. It depends on a choice and a price above
  // zero; the market's minimum is tested in list_chosen_item, which answers with a toast.
  draw_action_button(x, y + d - 22, c, 22, auction_text::kListItem, kActListItem, 0, chosen_slot >= 0 && price > 0,
                     true);
}
