/*
 * Assembles the complete tooltip of one item instance from its definition, its name segments and,
 * when details are asked for, the equipped item it competes with. A single TooltipBuild carries
 * these inputs through the block functions, which append to the same tooltip, so the order of the
 * calls matters. The name is split into its groups before the first block runs, and the reduced
 * weight is worked out before the strength and weight entries. tip.group is shared state as well
 * and is set ahead of the calls it applies to.
 */
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_summary_lines.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/tooltip/item_tooltip_blocks.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kVkLeftWindows = 91;
constexpr int kVkRightWindows = 92;
constexpr int kVkLeftShift = 160;
constexpr int kVkRightShift = 161;

}  // namespace

bool tooltip_details_requested() {
  const auto* input = qm::shared::render::get_input();
  if (input == nullptr || !input->is_active()) return false;
  // A held Windows key wins over Shift, so system shortcuts that combine the two do not switch the
  // tooltip to details.
  if (input->is_key_down(kVkLeftWindows) || input->is_key_down(kVkRightWindows)) return false;
  return input->is_key_down(kVkLeftShift) || input->is_key_down(kVkRightShift);
}

// Reads the keyboard on each call, so a tooltip rebuilt while Shift is pressed or released changes
// its form.
ItemTooltip build_item_tooltip(const CGame& game, const CItem& item) {
  return build_item_tooltip(game, item, tooltip_details_requested(), [](const CItem& i) {
    return ItemTextBuilder::instance().item_display_name(i);
  });
}

ItemTooltip build_item_tooltip(const CGame& game, const CItem& item, bool details,
                               const ItemNameSource& name_of) {
  using namespace tooltip_colour;
  ItemTooltip tip;
  const CItem* def = game.get_item_config(item.id);
  if (def == nullptr) return tip;
  const int kind = def->equip_position;
  const bool equipment = def->is_armour() || def->is_jewellery() || def->is_hand_item();

  const ItemNameText name = name_of(item);
  tip.set_compact(!details);
  const CItem* counterpart_def = nullptr;
  // Without details both counterpart pointers stay null, and that is how the blocks know to leave
  // out comparisons.
  const CItem* counterpart =
      details ? game.find_equipped_counterpart(item, *def, counterpart_def) : nullptr;

  tip.add_line(name.text, item_summary::title_colour(name, true));

  // Filled by position, so the values must follow the field order of TooltipBuild. It holds
  // references to the locals name and tip and must not outlive this call.
  TooltipBuild b{game, item, *def, counterpart, counterpart_def, name, name_of, tip, {}, {}, {}, {},
                 false, 0};
  b.damage_group = item_summary::segment_list(name, 1);
  b.defense_group = item_summary::segment_list(name, 2);
  b.weight_group = item_summary::segment_list(name, 3);
  // With several segments of kind 4 the last one is kept.
  for (const auto& segment : name.lines) {
    if (segment.kind != 4) continue;
    b.durability_bonus = segment.value;
    b.has_durability_bonus = true;
  }

  if (kind == 8 || kind == 9) {
    add_weapon_block(b);
  } else if (def->is_armour() || kind == 7) {
    add_defense_block(b);
  }

  tip.add_separator();
  tip.group = 1;
  add_element_split_lines(b);
  add_description_block(b);
  add_jewellery_attribute(b);
  add_attribute_segments(b);
  add_upgrade_level(b);
  add_effect_lines(b);

  tip.group = 0;
  tip.add_separator();
  if (def->required_level != 0) {
    tip.add_pair_line(tooltip_text::kRequiredLevel, kLabel, std::to_string(def->required_level),
                      kWhite);
  }
  // When attribute byte 1 is 6, each step of byte 2 takes off 4 percent: a 5 gives 20, and a
  // weight of 250 becomes 200.
  const int reduction = item.attribute_bytes[1] == 6 ? 4 * item.attribute_bytes[2] : 0;
  b.weight = def->weight;
  // Multiplying before dividing keeps the precision; the integer division then drops the fraction,
  // so 33 less 4 percent gives 31.
  if (reduction != 0) b.weight = (100 - reduction) * b.weight / 100;
  tip.add_stat_requirements(def, reduction, game.player, game.accessory_bonuses);
  tip.add_strength_and_speed(def, reduction, b.weight, equipment, game.player,
                             game.accessory_bonuses, item.attribute_bytes[1], item.attribute_bytes[2]);
  tip.add_separator();

  add_durability_lines(b);

  tip.group = 2;
  add_weight_price_entries(b);

  tip.group = 1;
  add_gem_lines(b);
  if (takes_sockets(kind)) add_gem_sockets(b);

  tip.group = 2;
  if (kind == 0) {
    // Only items without an equip position get a total, and a count of 0 adds neither the
    // separator nor the line.
    const std::uint64_t total = count_item_in_inventory(&game, item.id);
    if (total != 0) {
      tip.add_separator();
      tip.add_pair_line(tooltip_text::kTotal, kMuted, format_short_number(&game, total), kWhite);
    }
  }
  return tip;
}
