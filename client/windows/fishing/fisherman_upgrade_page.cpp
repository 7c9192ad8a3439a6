// The Fisherman's recipes: two fish, up to two materials and a fee combined
// into a better item. The page shows what the bag holds against each need;
// the server decides the outcome.
#include <algorithm>
#include <cstdlib>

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

// The same number is defined in the shop page and the window file, each for its own use; a change
// here has to be made there too.
constexpr int kBuffKind = 55;

// When a recipe takes the same fish twice, each slot asks for 2. held_count looks at the whole
// bag, so with a need of 1 a single fish would satisfy both slots.
int need_of(const fisherman::Recipe& r) { return r.fish1 == r.fish2 ? 2 : 1; }
// A material with an id or count of zero or less is an unused place in the recipe: it is neither
// required nor drawn.
bool present(std::int32_t id, std::int16_t count) { return id > 0 && count > 0; }

}  // namespace

// One test decides the Ready label, the Combine button and whether a click sends the request, so
// what is shown and what is sent agree. Gold equal to the fee is enough.
bool DialogBox_Fisherman::can_combine(const fisherman::Recipe& r) const {
  const int need = need_of(r);
  if (held_count(r.fish1) < need || held_count(r.fish2) < need) return false;
  if (present(r.material1, r.material1_count) && held_count(r.material1) < r.material1_count) return false;
  if (present(r.material2, r.material2_count) && held_count(r.material2) < r.material2_count) return false;
  return gold >= r.fee;
}

// dx and dy are offsets from the window's corner. The box is 52 high and the name is drawn at 56,
// below it, so whatever comes under a slot has to leave room for that line.
void DialogBox_Fisherman::draw_ingredient_slot(std::int32_t item_id, int dx, int dy, int need) const {
  const int held = held_count(item_id);
  const bool enough = held >= need;
  const int bx = x + dx;
  const int by = y + dy;
  look::fill(bx, by, 64, 52, look::kSlotFill);
  look::outline(bx, by, 64, 52, enough ? look::kEnoughBorder : look::kShortBorder);
  draw_item_icon_fit(item_id, bx + 4, by + 4, 56, 30);
  // Only the display is capped at the need; enough was decided from the full count.
  look::centred(bx, bx + 64, by + 36, format_fields(t::kHeld, {std::min(held, need), need}),
                enough ? look::kBright : look::kRed);
  const CItem* def = game != nullptr ? game->get_item_config(item_id) : nullptr;
  look::centred(bx, bx + 64, by + 56, def != nullptr ? def->name : t::kUnknownName, look::kNormal);
}

void DialogBox_Fisherman::draw_upgrade_page() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_page_frame(t::kUpgrade);
  // Without recipes there is nothing to index, so the page ends here with just a note and Back.
  if (recipes.empty()) {
    look::centred(x, x + w, y + 120, t::kNoRecipes, look::kDim);
    look::button(x + 12, y + 440, 90, 19, t::kBack, true, mx, my);
    return;
  }
  const int count = static_cast<int>(recipes.size());
  // New data can shorten the list, so an index outside it goes back to the first recipe before it
  // is used below.
  if (recipe_selection >= count || recipe_selection < 0) recipe_selection = 0;
  // Recipes beyond kShownRecipes are neither drawn nor clickable; there is no scrolling on this
  // page.
  const int shown = std::min(count, kShownRecipes);
  look::line(x + 218, y + 42, x + 218, y + 42 + 40 * shown, look::kSeparator);
  for (int i = 0; i < shown; ++i) {
    const fisherman::Recipe& r = recipes[static_cast<std::size_t>(i)];
    const int top = y + 42 + 40 * i;
    const bool selected = i == recipe_selection;
    const bool hovered = look::inside(x + 14, top, 196, 38, mx, my);
    look::line(x + 14, top + 39, x + 210, top + 39, look::kSeparator);
    if (selected || hovered) look::fill(x + 14, top + 4, 2, 30, selected ? look::kSelectedBar : look::kHoveredBar);
    draw_item_icon_fit(r.result_id, x + 18, top + 4, 40, 28);
    const CItem* def = game != nullptr ? game->get_item_config(r.result_id) : nullptr;
    const int rarity = fish_rarity(r.result_id);
    look::text(x + 62, top + 4, def != nullptr ? def->name : t::kUnknownName, fish_rarity_colour(rarity));
    // Ready takes the place of the rarity name, so that name shows only while something is still
    // lacking.
    if (can_combine(r)) {
      look::text(x + 62, top + 20, t::kReady, look::kGreen);
    } else {
      look::text(x + 62, top + 20, fish_rarity_name(rarity), look::kDim);
    }
  }

  const fisherman::Recipe& r = recipes[static_cast<std::size_t>(recipe_selection)];
  const int need = need_of(r);
  look::centred(x + 226, x + 548, y + 42, t::kFish, look::kDim);
  draw_ingredient_slot(r.fish1, 313, 60, need);
  draw_ingredient_slot(r.fish2, 397, 60, need);
  look::centred(x + 382, x + 392, y + 76, t::kPlus, look::kBright);

  look::centred(x + 226, x + 548, y + 136, t::kMaterials, look::kDim);
  const bool has1 = present(r.material1, r.material1_count);
  const bool has2 = present(r.material2, r.material2_count);
  const int m = (has1 ? 1 : 0) + (has2 ? 1 : 0);
  // Slots are 64 wide with 10 between them: 64 in all for one material, 138 for two. The row is
  // centred on 387, the middle of the fish pair and of the result box, which puts k at 355 or 318.
  const int row_w = 74 * m - 10;
  const int k = 387 - row_w / 2;
  if (has1) draw_ingredient_slot(r.material1, k, 152, r.material1_count);
  // A second material without a first takes the centred place instead of leaving a gap.
  if (has2) draw_ingredient_slot(r.material2, has1 ? k + 74 : k, 152, r.material2_count);

  // The columns where the side lines end, just outside the boxes they point at. One material gives
  // 354 and 419 around a box covering 355 to 418; with none the lines reach the result box, at 342
  // and 431.
  const int left = m > 0 ? 386 - row_w / 2 : 342;
  const int right = m > 0 ? 74 * m - row_w / 2 + 377 : 431;
  // The height of the side lines: 178 is the middle of the material slots (152 + 26), 270 the
  // middle of the result box (242 + 28). drop is the distance down from 86 with both ends counted,
  // so 178 - 86 + 1 = 93.
  const int bend = m > 0 ? 178 : 270;
  const int drop = m > 0 ? 93 : 185;
  const auto connector = [&](int cx, int cy, int cw, int ch) { look::fill(x + cx, y + cy, cw, ch, look::kConnector); };
  // The left fish's line leaves its box sideways, runs down, then turns in towards the materials
  // or the result. The three calls from 461 on do the same for the right fish.
  connector(277, 86, 36, 1);
  connector(277, 86, 1, drop);
  // Taking the smaller end and the absolute distance lets the line run either way; the extra 1
  // covers both end pixels, so 277 to 317 is 41 wide.
  connector(std::min(left, 277), bend, std::abs(left - 277) + 1, 1);
  connector(461, 86, 37, 1);
  connector(497, 86, 1, drop);
  connector(std::min(right, 497), bend, std::abs(right - 497) + 1, 1);
  // With two materials, k + 32 and k + 106 are the slot centres, 350 and 424. The lines start
  // again at 222, below the names, join at 231 and go down from 387 to the result box at 242.
  if (m == 2) {
    connector(k + 32, 131, 1, 21);
    connector(k + 106, 131, 1, 21);
    connector(k + 32, 222, 1, 10);
    connector(k + 106, 222, 1, 10);
    connector(k + 32, 231, 75, 1);
    connector(387, 231, 1, 11);
  } else if (m == 1) {
    connector(387, 222, 1, 20);
  }

  const int rarity = fish_rarity(r.result_id);
  const look::RgbaColor rarity_colour = fish_rarity_colour(rarity);
  look::fill(x + 343, y + 242, 88, 56, look::kSlotFill);
  look::outline(x + 343, y + 242, 88, 56, rarity_colour);
  draw_item_icon_fit(r.result_id, x + 347, y + 246, 80, 48);
  const CItem* result = game != nullptr ? game->get_item_config(r.result_id) : nullptr;
  look::centred(x + 226, x + 548, y + 302, result != nullptr ? result->name : t::kUnknownName, rarity_colour);
  // The table is asked whether it knows the buff before its row is read, and a result without a
  // definition skips the text.
  if (result != nullptr && result->effect_type == kBuffKind && FishBuffTable::names_buff(result->effect_value[0])) {
    const FishBuff& buff = FishBuffTable::row(result->effect_value[0]);
    look::wrapped(x + 232, y + 318, 310, 30, format_fields(t::kBuffHint, {buff.name, buff.effect, buff.seconds / 60}),
                  look::kNormal, true);
  }

  const int lead = look::text(x + 246, y + 352, t::kSuccess, look::kNormal);
  look::text(x + 246 + lead, y + 352, format_fields(t::kChance, {static_cast<int>(r.chance)}),
             look::chance_colour(r.chance));
  const std::string fee = format_number_grouped_signed(r.fee) + t::kGoldWord;
  const int fee_w = currency_text_width(game, 0, fee.c_str(), 0);
  draw_currency_text_right_aligned(game, x + 528, y + 352, fee.c_str(), gold >= r.fee ? look::kGoldAmount : look::kRed,
                                   0);
  look::right_aligned(x + 528 - fee_w - look::width(" "), y + 352, t::kFee, look::kNormal);

  // While a request is waiting the button changes its word and stays disabled, whatever the bag
  // holds.
  look::button(x + 327, y + 372, 120, 19, combining ? t::kCombining : t::kCombine, can_combine(r) && !combining, mx,
               my);
  look::wrapped(x + 226, y + 398, 322, 34, t::kFailNote, look::kDim, true);
  look::button(x + 12, y + 440, 90, 19, t::kBack, true, mx, my);
  const std::string balances = format_fields(t::kBalances, {format_number_grouped_signed(gold),
                                                            format_number_grouped_signed(coins),
                                                            format_number_grouped_signed(contribution)});
  draw_currency_text_right_aligned(game, x + w - 12, y + h - 27, balances.c_str(), look::kNormal, 0);
}

// Takes the mouse position itself, unlike the other pages' handlers. A click on an enabled or
// short Combine button counts as handled; while combining it is not, and the method returns false.
bool DialogBox_Fisherman::click_upgrade_page() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int count = static_cast<int>(recipes.size());
  for (int i = 0; i < std::min(count, kShownRecipes); ++i) {
    if (look::inside(x + 14, y + 42 + 40 * i, 196, 38, mx, my)) {
      recipe_selection = i;
      return true;
    }
  }
  // The selection is checked again here because on_fisherman_data may have replaced the recipes
  // since the last draw corrected it.
  if (!combining && recipe_selection >= 0 && recipe_selection < count && look::inside(x + 327, y + 372, 120, 19, mx, my)) {
    // Only while shown enabled: a request the bag cannot cover would only
    // come back refused, after the player was told it could not be made.
    if (can_combine(recipes[static_cast<std::size_t>(recipe_selection)])) {
      send_command(kCmdCombine, recipes[static_cast<std::size_t>(recipe_selection)].recipe_id, 0);
      // Blocks a second request until the answer arrives. on_fisherman_result clears it on success
      // and on failure; closing the window or opening it afresh does so too.
      combining = true;
    }
    return true;
  }
  return false;
}
