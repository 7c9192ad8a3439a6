// The middle of the tooltip: item-specific lines, attributes and effects.
#include <cmath>
#include <string_view>

#include "client/windows/items/item.h"
#include "client/windows/fishing/fish_catalogue.h"
#include "client/world/tooltip/item_tooltip_blocks.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

using namespace tooltip_colour;

// Stops at the first null or at the end of the array, so a full set of five needs no terminator. A
// caller that has already drawn the first line itself passes from = 1.
void add_lines(ItemTooltip& tip, const tooltip_text::EffectLines& lines, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.lines.size() && lines.lines[i] != nullptr; ++i) {
    tip.add_line(lines.lines[i], kLabel);
  }
}

// The first line with its value, the rest as they are.
void add_valued_lines(ItemTooltip& tip, const tooltip_text::EffectLines& lines, int value) {
  // The first line is used without a null check, so a set passed here must start with a real
  // pattern.
  tip.add_line(tooltip_text::fill(lines.lines[0], {std::to_string(value)}), kLabel);
  add_lines(tip, lines, 1);
}

// Strips trailing blanks and colons so that a display label such as "Crush Chance: " matches the
// bare key "Crush Chance" in kExplanations. Leading characters are kept.
std::string trim_label(std::string_view label) {
  while (!label.empty() && (label.back() == ' ' || label.back() == ':' || label.back() == '\t')) {
    label.remove_suffix(1);
  }
  return std::string(label);
}

// Drops the sign as well as the fraction: -2.5 becomes 3. The explanation texts already say
// whether the number raises or reduces something.
long long round_half_away(double v) { return static_cast<long long>(std::round(std::fabs(v))); }

}  // namespace

void add_element_split_lines(TooltipBuild& b) {
  for (const auto& row : tooltip_text::kElementSplits) {
    if (row.id != b.item.id) continue;
    b.tip.add_line(row.first, kGreen);
    b.tip.add_line(row.second, kGreen);
  }
}

// Rows are matched by item id. A row ends at its first null or after its sixth line.
void add_description_block(TooltipBuild& b) {
  for (const auto& row : tooltip_text::kDescriptions) {
    if (row.id != b.item.id) continue;
    for (const char* line : row.lines) {
      if (line == nullptr) break;
      const std::string_view text(line);
      // rfind with position 0 is a prefix test, so "Bonus while equipped:" gets the light colour
      // while the lines below it stay in the label colour.
      const bool bonus = text.rfind("Bonus", 0) == 0 || text.rfind("Example", 0) == 0;
      b.tip.add_line(line, bonus ? kLightGreen : kLabel);
    }
  }
}

// For effect type 14, effect_value[0] selects the table row and effect_value[1] is the amount. An
// attribute without a row adds nothing.
void add_jewellery_attribute(TooltipBuild& b) {
  const CItem& d = b.def;
  if (!d.is_jewellery() || d.effect_type != 14) return;
  const int attribute = d.effect_value[0];
  const int value = d.effect_value[1];
  for (const auto& row : tooltip_text::kJewellery) {
    if (row.attribute != attribute) continue;
    if (row.has_value) {
      // Negative numbers bring their own minus, so only zero and above need the plus: 5 on a
      // percent row shows as "+5%", -3 on a plain row as "-3".
      const std::string shown = (value >= 0 ? "+" : "") + std::to_string(value) +
                                (row.percent ? "%" : "");
      b.tip.add_value_first_line(row.label, shown);
      if (b.counterpart_def != nullptr) {
        const CItem& o = *b.counterpart_def;
        // A counterpart with a different attribute counts as 0, so the full value shows as the
        // difference.
        const int other = o.is_jewellery() && o.effect_type == 14 && o.effect_value[0] == attribute
                              ? o.effect_value[1]
                              : 0;
        // Must run between the value line and its explanation, because the comparison attaches to
        // the last line added.
        append_comparison(b.tip, value, other, row.percent, true);
      }
      b.tip.add_note_line(tooltip_text::fill(row.explanation, {std::to_string(value)}));
    } else {
      b.tip.add_value_first_line(row.label, "");
      b.tip.add_note_line(row.explanation);
    }
    return;
  }
}

// Handles two segment kinds and skips the rest: 5 is drawn as a gauge, 0 as text, with a value,
// comparison and explanation where they apply.
void add_attribute_segments(TooltipBuild& b) {
  ItemNameText other_name;
  // Built once before the loop, since each compared segment searches the same list.
  if (b.counterpart != nullptr) other_name = b.name_of(*b.counterpart);
  for (const auto& segment : b.name.lines) {
    if (segment.kind == 5) {
      b.tip.add_ratio_line(segment.label, segment.gauge_current, segment.gauge_max);
      continue;
    }
    if (segment.kind != 0) continue;
    if (segment.value.empty()) {
      b.tip.add_line(segment.label, kLabel);
      continue;
    }
    b.tip.add_value_first_line(segment.label, segment.value);
    double v = 0;
    // Text after the number is ignored, so "+12%" parses as 12. A value that doesn't start with a
    // number is shown without comparison or explanation.
    const bool ok = parse_leading_number(segment.value, v);
    if (b.counterpart != nullptr && ok) {
      double other = 0;
      for (const auto& theirs : other_name.lines) {
        double parsed = 0;
        // Labels must match exactly. If the counterpart lacks the label, other stays 0; if it has
        // the label twice, the last one counts.
        if (theirs.kind == 0 && theirs.label == segment.label) {
          other = parse_leading_number(theirs.value, parsed) ? parsed : 0;
        }
      }
      // The percent sign was lost in parsing, so it is looked up again in the text.
      append_comparison(b.tip, v, other, segment.value.find('%') != std::string::npos, true);
    }
    if (!ok) continue;
    const std::string key = trim_label(segment.label);
    for (const auto& row : tooltip_text::kExplanations) {
      if (row.label != key) continue;
      b.tip.add_note_line(tooltip_text::fill(row.text, {std::to_string(round_half_away(v))}));
      break;
    }
  }
}

void add_upgrade_level(TooltipBuild& b) {
  const int kind = b.def.equip_position;
  if (b.item.upgrade_level() == 0 || !takes_sockets(kind)) return;
  b.tip.add_value_first_line(tooltip_text::kUpgradeLevel, "+" + std::to_string(b.item.upgrade_level()));
  if (b.counterpart != nullptr) {
    append_comparison(b.tip, b.item.upgrade_level(), b.counterpart->upgrade_level(), false, true);
  }
  // Kinds 8 and 9 get the damage note, other kinds that pass the check above the defense note.
  b.tip.add_note_line(kind == 8 || kind == 9 ? tooltip_text::kUpgradeDamage
                                             : tooltip_text::kUpgradeDefense);
}

// The first matching rule returns, so the order below decides which text wins when an item fits
// several rules. An item of effect type 41, for example, never reaches the id checks for 5952 to
// 5954.
void add_effect_lines(TooltipBuild& b) {
  using namespace tooltip_text;
  ItemTooltip& tip = b.tip;
  const CItem& d = b.def;
  const auto& e = d.effect_value;
  tip.group = 1;
  // The first three effect values are dice count, faces and flat bonus: 2, 4 and 3 show as 5-11.
  auto restores = [&](const char* pattern) {
    const auto [lo, hi] = dice_range(e[0], e[1], e[2]);
    tip.add_line(fill(pattern, {std::to_string(lo), std::to_string(hi)}), kLabel);
  };
  switch (d.effect_type) {
    case 4: return restores(kRestoresHp);
    case 5: return restores(kRestoresMp);
    case 6: return restores(kRestoresSp);
    case 7: return restores(kRestoresHunger);
    default: break;
  }
  // Fishing gear is marked by its use type in the item record.
  if (d.use_kind == 10 && e[3] > 0) {
    tip.add_line(fill(kCatchChance, {std::to_string(e[3])}), kGreen);
    // Caps the charge at the definition's maximum: 120 of 100 shows as "100 / 100".
    const int charged = std::min<int>(b.item.durability, d.max_durability);
    tip.add_pair_line(kCharged, kLabel,
                      fill(kOf, {std::to_string(charged), std::to_string(d.max_durability)}),
                      kWhite);
    return;
  }
  // names_buff is tested before row is called, so an effect value without a buff falls through to
  // the rules below.
  if (d.effect_type == 55 && FishBuffTable::names_buff(e[0])) {
    const FishBuff& buff = FishBuffTable::row(e[0]);
    tip.add_line(fill(kFoodLine, {buff.name, buff.effect}), kGreen);
    // Whole minutes only: 150 seconds shows as 2.
    tip.add_line(fill(kFoodLasts, {std::to_string(buff.seconds / 60)}), kLabel);
    return;
  }
  if (d.effect_type == 56) {
    // The first line is drawn here in green, so add_lines starts at index 1.
    tip.add_line(kMount.lines[0], kGreen);
    add_lines(tip, kMount, 1);
    return;
  }
  if (d.effect_type == 37) {
    tip.add_line(fill(kAbsorptionElement, {absorption_element(e[0])}), kLabel);
    add_lines(tip, kAbsorption);
    return;
  }
  if (d.effect_type == 41) return add_lines(tip, kStatReset);
  if (b.item.id == 5952) return add_lines(tip, kRenameChar);
  if (b.item.id == 5953) return add_lines(tip, kRenameGuild);
  if (b.item.id == 5954) return add_lines(tip, kFactionSwap);
  if (d.effect_type == 33) return add_valued_lines(tip, kSuperAttack, e[0]);
  if (d.effect_type == 42) return add_valued_lines(tip, kCorruption, e[0]);
  if (d.effect_type == 43) return add_valued_lines(tip, kReputation, e[0]);
  if (d.effect_type == 44) return add_lines(tip, kPurge);
}
