/*
 * Turns an item definition and its prepared name texts into the colours, strings and tooltip lines
 * that a short item tooltip is made of. The functions keep no state: flags and a CategoryNaming
 * passed in select the variations, and text goes either back to the caller or straight into the
 * ItemTooltip. Three position predicates drive both the category names and the choice between
 * damage and defence lines. Attribute lists are built first with segment_list, then handed to
 * add_main_value_lines as the right part.
 */
#include "client/windows/items/item_summary_lines.h"

#include <algorithm>
#include <climits>

#include "client/windows/chat/format_short.h"
#include "client/windows/items/equip_position_name.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_summary_texts.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace item_summary {

namespace text = item_summary_text;

namespace {

constexpr int kBodyPosition = 2;
constexpr int kLeggingsPosition = 4;
constexpr int kLeftHand = 7;
constexpr int kFemale = 2;
constexpr int kClothingCategory = 1;
constexpr int kArmourCategory = 2;
constexpr int kMagicWeapon = 7;

// Shares no position with hand_item (7 to 9) or accessory (6, 10, 11), so the order of those tests
// doesn't matter; 0 and anything above 13 match none of the three.
bool worn_piece(int position) {
  return (position >= 1 && position <= 5) || position == 12 || position == 13;
}
bool hand_item(int position) { return position >= 7 && position <= 9; }
bool accessory(int position) { return position == 6 || position == 10 || position == 11; }

std::string garment_name(const CItem& d) {
  if (d.equip_position == kLeggingsPosition) return d.skirt != 0 ? text::kSkirt : text::kPants;
  if (d.equip_position == kBodyPosition) return d.gender == kFemale ? text::kBodice : text::kShirt;
  return equip_position_name(d.equip_position);
}

}  // namespace

TooltipColour title_colour(const ItemNameText& name, bool honour_custom) {
  if (honour_custom && name.custom) return kCustom;
  if (name.epic) return kEpic;
  if (name.highlighted) return kHighlighted;
  return kWhite;
}

std::string segment_list(const ItemNameText& name, std::uint32_t kind) {
  std::string out;
  for (const ItemTextSegment& segment : name.lines) {
    if (segment.kind != kind) continue;
    // The still empty result marks the first match, so labels A and B give " (A, B)". The leading
    // blank lets the list follow other text directly.
    out += out.empty() ? " (" : ", ";
    out += segment.label;
  }
  if (!out.empty()) out += ")";
  return out;
}

const std::string* durability_bonus(const ItemNameText& name) {
  const std::string* found = nullptr;
  for (const ItemTextSegment& segment : name.lines) {
    // Points into `name`, so the result is valid only while that object lives and its lines stay
    // unchanged.
    if (segment.kind == item_line_kind::kDurabilityBonus) found = &segment.value;
  }
  return found;
}

int bonus_percent(std::string_view text) {
  if (text.size() < 2) return 0;
  // The first character is skipped unread: "+20%" starts at '2' and stops at '%', giving 20, while
  // "20%" would give 0.
  std::size_t i = 1;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so the next multiplication by ten starts from at most INT_MAX and
    // can't overflow a long long.
    if (value > INT_MAX) return 0;
  }
  if (!digits) return 0;
  return static_cast<int>(negative ? -value : value);
}

std::string category_line(const CItem& d, const CategoryNaming& naming) {
  const int position = d.equip_position;
  // Clothing is settled before by_position is looked at, so it keeps its own heading under either
  // naming.
  if (d.category == kClothingCategory) {
    return text::kClothing + (naming.garment_names ? garment_name(d) : equip_position_name(position));
  }
  const std::string name = equip_position_name(position);
  if (naming.by_position) {
    if (worn_piece(position)) return text::kArmor + name;
    if (hand_item(position)) return text::kWeapon + name;
    return {};
  }
  // Category goes before position here: an armour item at position 7 reads "Armor - ", not "Weapon
  // - ".
  if (d.category == kArmourCategory) {
    return text::kArmor + (naming.chest && position == kBodyPosition ? std::string(text::kChest) : name);
  }
  if (hand_item(position)) return text::kWeapon + name;
  if (accessory(position)) return text::kAccessory + name;
  return {};
}

bool shows_damage(int position, bool left_hand_strikes) {
  return position == 8 || position == 9 || (left_hand_strikes && position == kLeftHand);
}

// Complements shows_damage: with the same flag, position 7 passes exactly one of the two.
// Positions 6, 10 and 11 pass neither and get no main value line.
bool shows_defence(int position, bool left_hand_strikes) {
  return worn_piece(position) || (!left_hand_strikes && position == kLeftHand);
}

bool takes_sockets(int position) { return worn_piece(position) || hand_item(position); }

void add_main_value_lines(ItemTooltip& tip, const CItem& d, bool left_hand_strikes,
                          const std::string& damage_list, const std::string& defence_list) {
  const int position = d.equip_position;
  if (shows_damage(position, left_hand_strikes)) {
    const auto [low, high] = d.damage_range();
    add_line_with_list(tip,
                       format_fields(text::kJoined, {d.item_kind == kMagicWeapon ? text::kMagicDamage : text::kDamage,
                                                     format_range(low, high)}),
                       damage_list);
  } else if (shows_defence(position, left_hand_strikes)) {
    add_line_with_list(tip, format_fields(text::kDefenseRatio, {d.effect_value[0]}), defence_list);
    if (d.effect_value[1] >= 1) tip.add_line(format_fields(text::kPhysicalAbsorption, {d.effect_value[1]}), kPlain);
  }
}

// Bonus kinds are passed over here; they reach a tooltip through segment_list or durability_bonus
// instead.
void add_segment_lines(ItemTooltip& tip, const ItemNameText& name) {
  for (const ItemTextSegment& segment : name.lines) {
    if (segment.kind == item_line_kind::kGauge) {
      tip.add_ratio_line(segment.label, segment.gauge_current, segment.gauge_max);
    } else if (segment.kind == item_line_kind::kPlain) {
      if (segment.value.empty()) {
        tip.add_line(segment.label, kPlain);
      } else {
        tip.add_pair_line(segment.label, kPlain, segment.value, kBonus);
      }
    }
  }
}

void add_line_with_list(ItemTooltip& tip, const std::string& line, const std::string& list) {
  if (list.empty()) {
    tip.add_line(line, kPlain);
  } else {
    tip.add_pair_line(line, kPlain, list, kBonus);
  }
}

std::string weight_text(int weight) {
  // Dividing by a double keeps the fraction, so 1250 gives 1.25 where integer division would give
  // 1.
  return format_fields(text::kWeight, {static_cast<double>(weight) / 1000.0});
}

int light_weight_percent(std::uint8_t kind, std::uint8_t value) {
  constexpr std::uint8_t kLightEnchantment = 6;
  constexpr int kPercentPerStep = 4;
  if (kind != kLightEnchantment) return 0;
  // The product is computed as int, so it doesn't wrap at 255: 10 steps give 40, and 30 steps give
  // 120, cut to 100.
  return std::min(value * kPercentPerStep, 100);
}

}  // namespace item_summary
