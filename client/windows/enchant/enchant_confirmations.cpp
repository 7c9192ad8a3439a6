// The main panel's two confirmations (enchant with a material, recover an
// item for its materials) and the tooltip of a listed item.
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/enchant/enchant_drawing.h"
#include "client/windows/enchant/enchant_texts.h"
#include "client/windows/items/equip_position_name.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/items/item_tooltip.h"
#include "client/world/notify/item_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

namespace d = enchant_draw;
namespace t = enchant_text;
using item_text::fill;
using qm::shared::render::rgba;

// Colour words are 0xAABBGGRR, so this one is R 120, G 180, B 255 at full alpha.
constexpr std::uint32_t kChangesColour = 0xFFFFB478u;
constexpr std::uint32_t kTooltipGrey = 0xFFB4B4B4u;
constexpr std::uint32_t kTooltipWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kAttributeGreen = 0xFF32FF00u;
constexpr int kLightType = 6;
// Each point of a light attribute takes this much off the stat requirements, so a value of 5 gives
// a reduction of 20.
constexpr int kLightPercentPerPoint = 4;
constexpr int kMagicWeapon = 7;
constexpr int kTooltipOffsetX = 40;
constexpr int kTooltipOffsetY = 15;

// A plain linear search, which suits these short lists. An empty list gives false.
bool position_in(int position, std::initializer_list<int> positions) {
  return std::find(positions.begin(), positions.end(), position) != positions.end();
}

}  // namespace

// Finds the need again by enchant_stat on each draw, so the box shows the target's present level
// and value, not those from when it was opened.
void DialogBox_Enchant::draw_enchant_confirm(int mx, int my) {
  const auto needs = target_needs();
  const auto need = std::find_if(needs.begin(), needs.end(),
                                 [this](const enchant::StatNeed& n) { return n.stat == enchant_stat; });
  const CItem* item = target_item();
  // The target can leave its slot or lose this stat while the box is open. Nothing is drawn then,
  // and enchant_confirm_open is left as it is.
  if (need == needs.end() || item == nullptr) return;
  const Box b = enchant_confirm_box();
  d::window_frame(b.x, b.y, b.w, b.h, t::kConfirmEnchant, kHeaderHeight, mx, my);
  const int tx = b.x + 10;
  const int tw = 280;
  const char* name = enchant::kind_name(need->family, need->kind);
  d::text_in(tx, b.y + 38, tw, 14, t::kUseMaterial, d::kText, d::kLeft);
  // The need holds the current level and the text names the next one: a need at level 2 reads as
  // 3.
  d::text_in(tx, b.y + 56, tw, 14,
             fill(t::kEnchanted, {enchant::family_word(need->family), std::to_string(need->level + 1),
                                  enchant::kind_short_name(need->family, need->kind)}),
             d::kGreen, d::kLeft);
  d::text_in(tx, b.y + 82, tw, 14, t::kChanges, kChangesColour, d::kLeft);
  // The result depends on the item id as well as the need, because bonus items are previewed
  // differently. It is printed beside need->value as before and after.
  const int preview = enchant::enchant_preview(*need, enchant::is_enchant_bonus_item(item->id));
  d::text_in(tx, b.y + 100, tw, 14,
             fill(t::kChange, {name, std::to_string(need->value), name, std::to_string(preview)}), d::kBlue,
             d::kLeft);
  // These two rectangles are repeated in click_enchant_confirm. Move them in both places, or the
  // clicks will miss the drawn buttons.
  d::button(b.x + 50, b.y + 134, 90, 24, t::kYes, mx, my);
  d::button(b.x + 160, b.y + 134, 90, 24, t::kNo, mx, my);
}

// Returns true for every click, including one that hits no button, so the result does not tell
// whether a command went out.
bool DialogBox_Enchant::click_enchant_confirm(int mx, int my) {
  const Box b = enchant_confirm_box();
  if (d::over(mx, my, b.x + 50, b.y + 134, 90, 24)) {
    // The box spoke of this item and stat: only they are asked for.
    const auto needs = target_needs();
    if (std::any_of(needs.begin(), needs.end(), [this](const enchant::StatNeed& n) { return n.stat == enchant_stat; })) {
      send_command(kEnchantCommand, target_slot, enchant_stat, 0);
      sound(kEnchantSound);
    }
    // Yes closes the box even when the stat was no longer on offer and nothing was sent.
    enchant_confirm_open = 0;
  } else if (d::over(mx, my, b.x + 160, b.y + 134, 90, 24) || d::over_close(b.x, b.y, b.w, kHeaderHeight, mx, my)) {
    sound(kClickSound);
    enchant_confirm_open = 0;
  }
  return true;
}

// Shows the entry picked in the recover list with one line for each material it involves. If the
// entry has left the list, nothing is drawn.
void DialogBox_Enchant::draw_recover_confirm(int mx, int my) {
  const CItem* entry = recover_entry(recover_selected);
  if (entry == nullptr) return;
  const Box b = recover_confirm_box();
  d::window_frame(b.x, b.y, b.w, b.h, t::kRecoverTitle, kHeaderHeight, mx, my);
  d::text_in(b.x + 8, b.y + 38, b.w - 16, 14, t::kRecoverQuestion, d::kText, d::kLeft);
  // The name is cut to the same width as its rectangle, so a long one ends in an ellipsis inside
  // the box.
  d::text_in(b.x + 10, b.y + 56, b.w - 20, 14, d::shown_name(*entry, b.w - 20), d::name_colour(*entry, d::kBlue),
             d::kLeft);
  d::text_in(b.x + 8, b.y + 78, b.w - 16, 14, t::kWillCost, d::kText, d::kLeft);
  int line_y = b.y + 94;
  for (const enchant::MaterialYield& cost : enchant::yield_list(*entry)) {
    // One owned piece is enough for green. The colour only informs: the Yes button below is drawn
    // enabled either way.
    const bool owned = material_count(cost.family, cost.kind, cost.level) >= 1;
    d::text_in(b.x + 8, line_y, b.w - 16, 14, enchant::yield_text(cost), owned ? d::kGreen : d::kRed, d::kLeft);
    line_y += 16;
  }
  // The buttons lie on both sides of the middle, from -108 to -8 and from 8 to 108, and hang from
  // the bottom edge, so they follow the box's size. click_recover_confirm repeats the same sums.
  const int centre = b.x + b.w / 2;
  d::button(centre - 108, b.y + b.h - 38, 100, 28, t::kYes, mx, my);
  d::button(centre + 8, b.y + b.h - 38, 100, 28, t::kNo, mx, my);
}

bool DialogBox_Enchant::click_recover_confirm(int mx, int my) {
  const Box b = recover_confirm_box();
  const int centre = b.x + b.w / 2;
  if (d::over(mx, my, centre - 108, b.y + b.h - 38, 100, 28)) {
    // Only an entry the list still holds is asked for.
    if (const CItem* entry = recover_entry(recover_selected)) {
      // The command carries the list index together with the item id found at that index.
      send_command(kRecoverCommand, recover_selected, entry->id, 0);
      // The call returns a reference, so this sets a shared flag. It is set only when a command
      // has been sent; a click on a vanished entry leaves it alone.
      mute_next_item_sound() = true;
      sound(kRecoverSound);
    }
    recover_confirm_open = 0;
    // Yes drops the selection even if nothing was sent. No and the close button keep it, so the
    // row stays marked and can be recovered later.
    recover_selected = -1;
  } else if (d::over(mx, my, centre + 8, b.y + b.h - 38, 100, 28) ||
             d::over_close(b.x, b.y, b.w, kHeaderHeight, mx, my)) {
    sound(kClickSound);
    recover_confirm_open = 0;
  }
  return true;
}

// Mixes two sources: the definition gives what is common to the item's kind (position, damage,
// weight), the item itself gives its name, attribute lines and durability. Lines are added from
// top to bottom, so moving a block here moves it in the tooltip.
void DialogBox_Enchant::draw_item_tooltip(const CItem& item, int mx, int my) {
  const CItem* definition = game->get_item_config(item.id);
  if (definition == nullptr) return;
  const int position = definition->equip_position;
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(item);
  const ItemAttributes a = ItemAttributes::of(item);
  ItemTooltip tip;
  // Epic wins when a name is both epic and highlighted, as in name_colour.
  tip.add_line(name.text, rgba(name.epic ? d::kEpic : name.highlighted ? d::kHighlighted : kTooltipWhite));
  const auto grey = [&tip](const std::string& line) { tip.add_line(line, rgba(kTooltipGrey)); };
  const char* where = equip_position_name(position);
  // The category is tested before the position, so category 1 at position 8 reads as clothing, not
  // as a weapon. Other categories go by position, and a position in neither list gets no line.
  if (definition->category == 1) {
    grey(fill(t::kClothing, {where}));
  } else if (definition->category == 2) {
    grey(fill(t::kArmor, {position == 2 ? t::kChest : where}));
  } else if (position_in(position, {6, 10, 11})) {
    grey(fill(t::kAccessory, {where}));
  } else if (position_in(position, {7, 8, 9})) {
    grey(fill(t::kWeapon, {where}));
  }
  const auto& ev = definition->effect_value;
  // Position 7 has the weapon heading above but shows defence here; only 8 and 9 show damage. The
  // magic test changes the label, not the range.
  if (position == 8 || position == 9) {
    const bool magic = definition->item_kind == kMagicWeapon;
    const auto [low, high] = definition->damage_range();
    grey(std::string(magic ? t::kMagicDamage : t::kDamage) + format_range(low, high));
  } else if (position_in(position, {1, 2, 3, 4, 5, 7, 12, 13})) {
    grey(fill(t::kDefenseRatio, {std::to_string(ev[0])}));
    if (ev[1] >= 1) grey(fill(t::kAbsorption, {std::to_string(ev[1])}));
  }
  // Gauges become ratio lines and plain segments become green text. Segments of another kind are
  // skipped.
  for (const ItemTextSegment& segment : name.lines) {
    if (segment.kind == item_line_kind::kGauge) {
      tip.add_ratio_line(segment.label, segment.gauge_current, segment.gauge_max);
    } else if (segment.kind == item_line_kind::kPlain) {
      tip.add_line(segment.label + segment.value, rgba(kAttributeGreen));
    }
  }
  if (definition->required_level != 0) grey(fill(t::kRequiredLevel, {std::to_string(definition->required_level)}));
  // For other attribute types the reduction is 0 and the requirements are listed in full.
  const int reduction = a.primary_type == kLightType ? kLightPercentPerPoint * a.primary_value : 0;
  tip.add_stat_requirements(definition, reduction, game->player, game->accessory_bonuses);
  if (definition->weight != 0) {
    char weight[32];
    // One decimal of a thousandth: a weight of 2500 prints as 2.5. The size limit makes an
    // overlong number end early instead of running past the buffer.
    std::snprintf(weight, sizeof weight, "%.1f", definition->weight / 1000.0);
    grey(fill(t::kWeight, {weight}));
  }
  if (position >= 1 && position <= 13) {
    // An own durability of 0 falls back to the maximum, so with a maximum of 300 the line reads
    // 300 and 300.
    const int durability = item.durability != 0 ? item.durability : definition->max_durability;
    grey(fill(t::kDurability, {std::to_string(durability), std::to_string(definition->max_durability)}));
  }
  for (const std::string& yield : enchant::material_yields(item)) {
    tip.add_line(t::kYieldArrow + yield, rgba(d::kGreen));
  }
  // The accessory positions 6, 10 and 11 are left out, so they get no socket entries.
  if (position_in(position, {1, 2, 3, 4, 5, 7, 8, 9, 12, 13})) tip.set_extra_entries(gem_socket_entries(*game, item));
  // Measured only now, because each line and socket entry added above can change the size.
  const auto [tw, th] = tip.measure(0);
  const auto& screen = qm::shared::render::get_screen_layout();
  // Kept on the screen: with a width of 800, a tooltip 200 wide and the mouse at 700, min(740,
  // 600) gives 600. The max comes last, so a tooltip wider than the screen starts at 0 and loses
  // its right side.
  const int tx = std::max(std::min(mx + kTooltipOffsetX, screen.logical_width - tw), 0);
  const int ty = std::max(std::min(my + kTooltipOffsetY, screen.logical_height - th), 0);
  tip.draw(tx, ty, qm::shared::render::get_renderer());
}
