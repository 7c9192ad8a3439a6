// The Fisherman's shop: goods by currency tab, a quantity of 1 to 20 and the
// purchase request, which is only sent when the tab's funds cover the total.
#include <algorithm>

#include "client/base/format_fields.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/items/item.h"
#include "client/windows/fishing/fish_catalogue.h"
#include "client/windows/fishing/fisherman_look.h"
#include "client/windows/fishing/fisherman_texts.h"
#include "client/windows/fishing/fisherman_window.h"

namespace {

namespace t = fisherman_text;
namespace look = fisherman_look;

// Each tab is 98 wide, so a step of 99 leaves one pixel between neighbours: tabs start at x + 12,
// x + 111 and x + 210. Drawing and click tests both use this step.
constexpr int kTabStep = 99;
constexpr int kRodPosition = 10;
constexpr int kFoodKind = 7;
constexpr int kBuffKind = 55;

// What the details say of the goods.
std::string description_of(const CItem* def) {
  // An item without a definition gets the bait text, the same one that ends the chain below for
  // goods no test matches.
  if (def == nullptr) return t::kBaitHint;
  // Rods are told apart by where they are worn, and only when they carry a catch bonus. A rod
  // whose bonus is 0 falls through to the effect tests.
  if (def->equip_position == kRodPosition && def->effect_value[3] > 0) {
    return format_fields(t::kRodHint, {def->effect_value[3], static_cast<int>(def->max_durability)});
  }
  // names_buff is asked first, because the table row is read by this number on the next line.
  if (def->effect_type == kBuffKind && FishBuffTable::names_buff(def->effect_value[0])) {
    const FishBuff& buff = FishBuffTable::row(def->effect_value[0]);
    return format_fields(t::kBuffHint, {buff.name, buff.effect, buff.seconds / 60});
  }
  if (def->effect_type == kFoodKind) return t::kFoodHint;
  return t::kBaitHint;
}

}  // namespace

// Draws the tabs, the rows of the chosen tab and the details of the selected row. The control
// rectangles are written out again as numbers in click_buy_page and the Back button's in on_click,
// so moving a control means changing both places.
void DialogBox_Fisherman::draw_buy_page() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_page_frame(t::kBuy);
  for (int i = 0; i < fisherman::kCurrencyCount; ++i) {
    const int left = x + 12 + kTabStep * i;
    const bool highlighted = shop_tab == i || look::inside(left, y + 38, 98, 20, mx, my);
    if (highlighted) {
      // The last argument is true only for a tab that glows because the pointer is over it, not
      // because it is selected.
      draw_tab_glow(renderer, static_cast<float>(x + 61 + kTabStep * i),
                    static_cast<float>(currency_text_width(game, 0, t::kTabs[i], 0)), static_cast<float>(y + 38),
                    20.0f, shop_tab != i);
    }
    draw_currency_text_between(game, left, left + 98, y + 40, t::kTabs[i],
                               highlighted ? look::kHighlightedTab : look::kIdleTab);
  }
  look::line(x + 12, y + 60, x + 308, y + 60, look::kSeparator);
  draw_tab_arrow(renderer, static_cast<float>(x + 61 + kTabStep * shop_tab), static_cast<float>(y + 38), 20.0f);

  // These are indexes into shop_entries, while scroll and shop_selection count within this list.
  // With rows {2, 5}, a shop_selection of 1 means shop_entries[5].
  const std::vector<int> rows = tab_rows();
  const int count = static_cast<int>(rows.size());
  // An empty tab must leave here, since the details below read rows[shop_selection]. Back is still
  // drawn because on_click answers it on this page whatever the tab holds.
  if (count == 0) {
    look::centred(x, x + w, y + 124, t::kNothingForSale, look::kDim);
    look::button(x + 12, y + 312, 70, 19, t::kBack, true, mx, my);
    return;
  }
  // The selection may point past the end once new data has shortened the list, so it is brought
  // back to the first row before it is used as an index.
  if (shop_selection >= count || shop_selection < 0) shop_selection = 0;
  // This clamps scroll to the current count, so it has to run before the loop turns scroll + n
  // into a row.
  scroll_list(count);
  const look::RgbaColor& amount_colour = look::currency_colour(shop_tab);
  for (int n = 0; n < kVisibleRows && scroll + n < count; ++n) {
    const fisherman::ShopEntry& entry = shop_entries[static_cast<std::size_t>(rows[static_cast<std::size_t>(scroll + n)])];
    const int top = y + 64 + 20 * n;
    const bool selected = scroll + n == shop_selection;
    const bool hovered = look::inside(x + 12, top, 290, 18, mx, my);
    look::line(x + 12, top + 19, x + 302, top + 19, look::kSeparator);
    if (selected || hovered) look::fill(x + 12, top + 4, 2, 10, selected ? look::kSelectedBar : look::kHoveredBar);
    draw_item_icon_fit(entry.item_id, x + 18, top + 1, 28, 16);
    const CItem* def = game != nullptr ? game->get_item_config(entry.item_id) : nullptr;
    look::text(x + 52, top + 2, def != nullptr ? def->name : t::kUnknownName,
               fish_rarity_colour(fish_rarity(entry.item_id)));
    look::right_aligned(x + 298, top + 2, format_number_grouped_signed(entry.price), amount_colour);
  }

  const fisherman::ShopEntry& entry = shop_entries[static_cast<std::size_t>(rows[static_cast<std::size_t>(shop_selection)])];
  const CItem* def = game != nullptr ? game->get_item_config(entry.item_id) : nullptr;
  const int rarity = fish_rarity(entry.item_id);
  look::line(x + 12, y + 228, x + 308, y + 228, look::kLowerSeparator);
  draw_item_icon_fit(entry.item_id, x + 12, y + 234, 40, 30);
  const std::string name = def != nullptr ? def->name : t::kUnknownName;
  const int name_w = look::text(x + 58, y + 233, name, fish_rarity_colour(rarity));
  // The rarity name is left out for rods only; goods without a definition still show it, six
  // pixels after the name.
  if (def == nullptr || def->equip_position != kRodPosition) {
    look::text(x + 64 + name_w, y + 233, fish_rarity_name(rarity), look::kDim);
  }
  look::wrapped(x + 58, y + 247, 250, 40, description_of(def), look::kNormal, false);

  look::text(x + 12, y + 292, t::kQuantity, look::kNormal);
  look::button(x + 66, y + 290, 20, 18, t::kMinus, quantity > 1, mx, my);
  look::centred(x + 86, x + 112, y + 292, std::to_string(quantity), look::kBright);
  look::button(x + 112, y + 290, 20, 18, t::kPlus, quantity < kMaxQuantity, mx, my);

  // The price is widened before multiplying: 150,000,000 times 20 is 3,000,000,000, which would
  // not fit in an int.
  const std::int64_t total = static_cast<std::int64_t>(entry.price) * quantity;
  const std::int64_t have = funds(shop_tab);
  // The tab number doubles as the currency number and as the index into kTabs.
  const std::string amount = format_number_grouped_signed(total) + " " + t::kTabs[shop_tab];
  const int amount_w = currency_text_width(game, 0, amount.c_str(), 0);
  draw_currency_text_right_aligned(game, x + 308, y + 292, amount.c_str(), have < total ? look::kRed : amount_colour, 0);
  look::right_aligned(x + 308 - amount_w, y + 292, t::kTotal, look::kNormal);

  look::button(x + 12, y + 312, 70, 19, t::kBack, true, mx, my);
  const std::string have_text = format_number_grouped_signed(have);
  // The label and the amount are measured together so the pair is centred as one line: in a window
  // 320 wide, a pair of 100 starts at x + 110.
  const int pair_w = look::width(t::kYouHave) + look::width(have_text);
  const int pair_x = x + (w - pair_w) / 2;
  const int lead = look::text(pair_x, y + 314, t::kYouHave, look::kDim);
  look::text(pair_x + lead, y + 314, have_text, amount_colour);
  // Enabled on the same comparison that click_buy_page makes before it sends anything.
  look::button(x + 238, y + 312, 70, 19, t::kBuy, have >= total, mx, my);
}

// Reached from on_click after the close and Back buttons have been tested. The result says whether
// the click hit a control, not whether a request went out: Buy with too little money still returns
// true.
bool DialogBox_Fisherman::click_buy_page(int mx, int my) {
  for (int i = 0; i < fisherman::kCurrencyCount; ++i) {
    if (look::inside(x + 12 + kTabStep * i, y + 38, 98, 20, mx, my)) {
      shop_tab = i;
      // Selection and scroll are positions within the old tab's rows and mean nothing in the new
      // one.
      shop_selection = 0;
      quantity = 1;
      scroll = 0;
      return true;
    }
  }
  const std::vector<int> rows = tab_rows();
  const int count = static_cast<int>(rows.size());
  for (int n = 0; n < kVisibleRows && scroll + n < count; ++n) {
    // Rows are 18 high at a step of 20, so a click in the two pixels between them selects nothing.
    if (look::inside(x + 12, y + 64 + 20 * n, 290, 18, mx, my)) {
      shop_selection = scroll + n;
      quantity = 1;
      return true;
    }
  }
  if (look::inside(x + 66, y + 290, 20, 18, mx, my)) {
    quantity = std::max(quantity - 1, 1);
    return true;
  }
  if (look::inside(x + 112, y + 290, 20, 18, mx, my)) {
    quantity = std::min(quantity + 1, kMaxQuantity);
    return true;
  }
  // The count test also protects the clamp, whose upper bound would be -1 for an empty tab.
  if (count > 0 && look::inside(x + 238, y + 312, 70, 19, mx, my)) {
    const fisherman::ShopEntry& entry =
        shop_entries[static_cast<std::size_t>(rows[static_cast<std::size_t>(std::clamp(shop_selection, 0, count - 1))])];
    if (funds(shop_tab) >= static_cast<std::int64_t>(entry.price) * quantity) {
      // The request names the shop entry, not the item. The balances stay as they are here and
      // change when on_fisherman_result or on_fisherman_data brings new ones.
      send_command(kCmdBuy, entry.entry_id, quantity);
    }
    return true;
  }
  return false;
}
