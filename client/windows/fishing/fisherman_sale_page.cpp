// The fish the player can sell to the Fisherman: one, all of a kind or every
// fish, priced in gold. Fish he sold the player himself show greyed, since he
// won't take them back.
#include <algorithm>

#include "client/base/format_fields.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/items/item.h"
#include "client/windows/fishing/fish_catalogue.h"
#include "client/windows/fishing/fisherman_look.h"
#include "client/windows/fishing/fisherman_texts.h"
#include "client/windows/fishing/fisherman_window.h"

namespace {

namespace t = fisherman_text;
namespace look = fisherman_look;

std::string gold_text(std::int64_t amount) { return format_number_grouped_signed(amount) + t::kGoldWord; }

}  // namespace

// Shows two lists as one: sellable fish first, then those bought here, sharing one scroll
// position. The row and button rectangles are repeated in click_sell_page, so a change of position
// must be made in both.
void DialogBox_Fisherman::draw_sell_page() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_page_frame(t::kSell);
  look::centred(x + 12, x + 308, y + 41, t::kSellHint, look::kNormal);
  look::line(x + 12, y + 60, x + 308, y + 60, look::kSeparator);

  const std::vector<std::int32_t> sellable = sellable_list();
  const std::vector<std::int32_t> bought = bought_here_list();
  const int sellable_rows = static_cast<int>(sellable.size());
  const int count = sellable_rows + static_cast<int>(bought.size());
  if (count == 0) look::centred(x, x + w, y + 124, t::kNoFish, look::kDim);
  // A selected fish may have left the list since the last frame, for instance after its last one
  // was sold. Clearing the selection to 0 keeps the lower part from offering a fish that is no
  // longer there.
  if (std::find(sellable.begin(), sellable.end(), selected_fish) == sellable.end()) selected_fish = 0;

  std::int64_t total = 0;
  // The count is widened before multiplying: 1000 fish at 3000000 each come to more than 32 bits
  // can hold. The sum covers the whole list, not just the visible rows.
  for (const std::int32_t id : sellable) total += static_cast<std::int64_t>(sellable_count(id)) * fish_price_of(id);

  scroll_list(count);
  for (int n = 0; n < kVisibleRows && scroll + n < count; ++n) {
    const int index = scroll + n;
    const int top = y + 64 + 20 * n;
    // Indexes below sellable_rows belong to the first list and the rest to the second. With three
    // sellable fish, index 4 is bought[1].
    const bool for_sale = index < sellable_rows;
    const std::int32_t id = for_sale ? sellable[static_cast<std::size_t>(index)]
                                     : bought[static_cast<std::size_t>(index - sellable_rows)];
    // Both the game and the item's definition may be absent; the row is then drawn with the
    // unknown name instead of being skipped.
    const CItem* def = game != nullptr ? game->get_item_config(id) : nullptr;
    const std::string name = def != nullptr ? def->name : t::kUnknownName;
    look::line(x + 12, top + 19, x + 302, top + 19, look::kSeparator);
    draw_item_icon_fit(id, x + 18, top + 1, 28, 16);
    if (for_sale) {
      const bool selected = id == selected_fish;
      // Rows are 20 pixels apart but react over 18, leaving a gap of two between them.
      const bool hovered = look::inside(x + 12, top, 290, 18, mx, my);
      // When a row is both selected and hovered, the selected colour wins.
      if (selected || hovered) look::fill(x + 12, top + 4, 2, 10, selected ? look::kSelectedBar : look::kHoveredBar);
      const int name_w = look::text(x + 52, top + 2, name, fish_rarity_colour(fish_rarity(id)));
      // Placed by the measured name width, since names differ in length.
      look::text(x + 52 + name_w + 5, top + 2, format_fields(t::kCountMark, {sellable_count(id)}), look::kDim);
      draw_currency_text_right_aligned(game, x + 298, top + 2, gold_text(fish_price_of(id)).c_str(),
                                       look::kGoldAmount, 0);
    } else {
      // These rows get no hover bar and show a note in place of the price, matching the click
      // handler, which ignores them.
      const int name_w = look::text(x + 52, top + 2, name, look::kGrey);
      look::text(x + 52 + name_w + 5, top + 2, format_fields(t::kCountMark, {bought_here_slot_count(id)}),
                 look::kGrey);
      look::right_aligned(x + 298, top + 2, t::kBoughtHere, look::kGrey);
    }
  }

  look::line(x + 12, y + 228, x + 308, y + 228, look::kLowerSeparator);
  // Relies on the check above, so the fish named here is one in the sellable list.
  if (selected_fish != 0) {
    const CItem* def = game != nullptr ? game->get_item_config(selected_fish) : nullptr;
    const int held = sellable_count(selected_fish);
    const std::string head =
        format_fields(t::kSelectedLine, {def != nullptr ? def->name : std::string(t::kUnknownName), held});
    const int head_w = look::text(x + 12, y + 236, head, look::kBright);
    // Starts where the heading ended, so the amount reads as part of the same line.
    draw_currency_text_colored(game, x + 12 + head_w, y + 236,
                               gold_text(static_cast<std::int64_t>(held) * fish_price_of(selected_fish)).c_str(),
                               look::kGoldAmount);
    look::button(x + 172, y + 256, 64, 19, t::kSellOne, true, mx, my);
    look::button(x + 244, y + 256, 64, 19, t::kSellAll, true, mx, my);
  } else {
    look::text(x + 12, y + 236, t::kPickFish, look::kDim);
  }
  const int lead = look::text(x + 12, y + 258, t::kAllFish, look::kNormal);
  draw_currency_text_colored(game, x + 12 + lead, y + 258, gold_text(total).c_str(), look::kGoldAmount);
  look::button(x + 12, y + 282, 70, 19, t::kBack, true, mx, my);
  // Greyed when nothing would bring in gold, including when all prices are zero. The click handler
  // tests the same total.
  look::button(x + 198, y + 282, 110, 19, t::kSellEvery, total > 0, mx, my);
}

// Returns true when the click was used here. It builds the sellable list afresh and relies on the
// same scroll value and rectangles as the drawing.
bool DialogBox_Fisherman::click_sell_page(int mx, int my) {
  const std::vector<std::int32_t> sellable = sellable_list();
  const int sellable_rows = static_cast<int>(sellable.size());
  // The bound is the number of sellable fish, not of all rows, so fish bought here can never
  // become selected.
  for (int n = 0; n < kVisibleRows && scroll + n < sellable_rows; ++n) {
    if (look::inside(x + 12, y + 64 + 20 * n, 290, 18, mx, my)) {
      selected_fish = sellable[static_cast<std::size_t>(scroll + n)];
      return true;
    }
  }
  // The two buttons are drawn only with a selection, so without one a click on their place must do
  // nothing.
  if (selected_fish != 0) {
    if (look::inside(x + 172, y + 256, 64, 19, mx, my)) {
      // The selection is kept, so repeated clicks sell one fish after another until the drawing
      // code finds none left.
      send_command(kCmdSell, selected_fish, kSellOne);
      return true;
    }
    if (look::inside(x + 244, y + 256, 64, 19, mx, my)) {
      send_command(kCmdSell, selected_fish, kSellAllOfKind);
      return true;
    }
  }
  // Only while shown enabled: a greyed button that still sells would surprise.
  std::int64_t total = 0;
  for (const std::int32_t id : sellable) total += static_cast<std::int64_t>(sellable_count(id)) * fish_price_of(id);
  if (total > 0 && look::inside(x + 198, y + 282, 110, 19, mx, my)) {
    // The item id is 0 because this sale is not tied to one kind of fish. The selection is dropped
    // at once rather than at a later redraw.
    send_command(kCmdSell, 0, kSellEveryFish);
    selected_fish = 0;
    return true;
  }
  return false;
}
