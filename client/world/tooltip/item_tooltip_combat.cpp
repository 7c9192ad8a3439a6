// The headline blocks: weapon damage, speed and range; armour defense.
#include <cstdio>
#include <utility>

#include "client/windows/items/item.h"
#include "client/world/tooltip/item_tooltip_blocks.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

using Range = std::pair<std::int64_t, std::int64_t>;

// Reads three effect values from `first` on. In mode 1 they are low, high and a bonus added to
// both, so 4, 9 and 2 give 6 to 11; otherwise they go to dice_range.
Range damage_range(const CItem& d, int first) {
  const auto& e = d.effect_value;
  if (d.damage_mode == 1) return {e[first] + e[first + 2], e[first + 1] + e[first + 2]};
  return dice_range(e[first], e[first + 1], e[first + 2]);
}

// Against small and medium targets: the record's own damage range.
Range small_range(const CItem& d) {
  const auto [low, high] = d.damage_range();
  return {low, high};
}

bool ranged_long(int id) { return (id >= 940 && id <= 951) || id == 845 || id == 1637; }

// Finds the normal and the critical reach in tiles from the item's kind and id. Id 845 of kind 3
// gets 4 and 5, while an unlisted kind with an ordinary id gets 1 and 1.
std::string range_text(const CItem& d) {
  const int id = d.id;
  int normal = ranged_long(id) ? 4 : 1;
  int critical = 1;
  switch (d.item_kind) {
    case 3: critical = (id == 845 || id == 1637) ? 5 : 3; break;
    case 4: critical = 4; break;
    case 5:
    case 6: critical = 2; break;
    case 7: critical = (id >= 940 && id <= 951) ? 4 : 2; break;
    case 8:
      // This kind sets both reaches, replacing the normal one chosen from the id above.
      normal = critical = d.long_range != 0 ? 8 : 6;
      break;
    default: critical = 1; break;
  }
  using namespace tooltip_text;
  const std::string n = std::to_string(normal);
  // Equal reaches are shown as one number: id 945 of kind 7 has 4 for both and reads as 4 tiles.
  if (critical == normal) return fill(normal == 1 ? kTile : kTiles, {n});
  return fill(normal == 1 ? kTileCritical : kTilesCritical, {n, std::to_string(critical)});
}

}  // namespace

// Adds the damage headline, then attack speed and range in group 2, with comparisons where a
// counterpart exists. The group is 0 again at the end.
void add_weapon_block(TooltipBuild& b) {
  using namespace tooltip_colour;
  ItemTooltip& tip = b.tip;
  const CItem& d = b.def;
  tip.group = 0;
  const Range small = small_range(d);
  std::string text = format_range(small.first, small.second);
  bool large_differs = false;
  // Kind 7 shows a single range, and so does a weapon whose fourth effect value is not positive.
  if (d.item_kind != 7 && d.effect_value[3] > 0) {
    const Range large = damage_range(d, 3);
    if (large != small) {
      // Two single numbers are joined by a dash; as soon as either side is a real range a slash is
      // used, which keeps the two ranges apart.
      const bool singles = small.first == small.second && large.first == large.second;
      text += (singles ? " - " : " / ") + format_range(large.first, large.second);
      large_differs = true;
    }
  }
  tip.add_segments_line({{d.item_kind == 7 ? tooltip_text::kMagicDamage : tooltip_text::kDamage,
                         kLabel},
                        {text, kWhite},
                        {b.damage_group, kGreen}});
  // Acts on the line added last, so it has to come before another line is added.
  tip.mark_last_line_labelled();
  if (b.counterpart_def != nullptr) {
    const Range other = small_range(*b.counterpart_def);
    // Compares the middles of the small-target ranges, so 4 to 10 counts as 7. Dividing as double
    // keeps halves: 4 to 9 counts as 6.5.
    append_comparison(tip, static_cast<double>(small.first + small.second) / 2,
                      static_cast<double>(other.first + other.second) / 2, false, true);
  }

  tip.group = 2;
  if (large_differs) tip.add_wrapped_line(tooltip_text::kSmallLarge);
  const double t = weapon_attack_time(b.game, d, &b.item);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f s", t);
  tip.add_pair_line(tooltip_text::kAttackSpeed, kLabel, seconds, kWhite);
  if (b.counterpart_def != nullptr) {
    // Each time is computed with its own instance as well as its definition, so the two items are
    // treated alike.
    append_comparison(tip, t, weapon_attack_time(b.game, *b.counterpart_def, b.counterpart), false,
                      false);
  }
  tip.add_pair_line(tooltip_text::kRange, kLabel, range_text(d), kWhite);
  tip.group = 0;
}

// Shows the first effect value as a defense percentage and the second, if positive, as absorption.
// Comparisons use the definitions' values, not the bonus text from the name.
void add_defense_block(TooltipBuild& b) {
  using namespace tooltip_colour;
  ItemTooltip& tip = b.tip;
  const auto& e = b.def.effect_value;
  const std::string value = "+" + std::to_string(e[0]) + "%";
  if (!b.defense_group.empty()) {
    tip.add_segments_line(
        {{tooltip_text::kDefenseRatio, kLabel}, {value, kWhite}, {b.defense_group, kGreen}});
  } else {
    tip.add_pair_line(tooltip_text::kDefenseRatio, kLabel, value, kWhite);
  }
  tip.mark_last_line_labelled();
  if (b.counterpart_def != nullptr) {
    append_comparison(tip, e[0], b.counterpart_def->effect_value[0], true, true);
  }
  // Group 2 is set only when this line is added and is not put back, so the caller must choose the
  // group for whatever follows.
  if (e[1] > 0) {
    tip.group = 2;
    tip.add_wrapped_line(translate_or_keep(tooltip_text::kPhysicalAbsorption) + " " +
                        std::to_string(e[1]));
    if (b.counterpart_def != nullptr) {
      append_comparison(tip, e[1], b.counterpart_def->effect_value[1], true, true);
    }
  }
}
