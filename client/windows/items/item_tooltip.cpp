/*
 * Builds a tooltip's lines as data and works out the stat requirements shown in them. The
 * specialised add methods go through add_line or add_pair_line, which append a line stamped with
 * the current group, and then set flags on lines.back(). An add given nothing to show leaves the
 * list alone, so marks and notes meant for a line must follow an add that really made one. The
 * requirement methods take their numbers from required_stats and colour them by comparison with
 * player_stat.
 */
#include "client/windows/items/item_tooltip.h"

#include <algorithm>
#include <climits>

#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

constexpr TooltipColour kLabelGrey = rgba(0xFFB4B4B4u);
constexpr TooltipColour kStatValue = rgba(0xFF82C882u);
constexpr TooltipColour kWhite = rgba(0xFFFFFFFFu);
constexpr TooltipColour kNoteGrey = rgba(0xFF8F8F8Fu);
constexpr TooltipColour kShort = rgba(0xFF5050DCu);
constexpr TooltipColour kSpeedGreen = rgba(0xFF00FF00u);
constexpr TooltipColour kRatioLabel = rgba(0xFF37A8C8u);
constexpr TooltipColour kRatioOn = rgba(0xFF72C279u);
constexpr TooltipColour kRatioOff = rgba(0xFF6A7A80u);

constexpr const char* kRequired = "Required ";
constexpr const char* kRequiredStr = "Required Str: ";
constexpr const char* kFullSpeed = " (full speed)";

// Weights from this many units on need strength, one point per started 1000.
constexpr int kWeightForStrength = 11000;
constexpr int kSpeedFactor = 13;
// Index of the "Agile " row in kPrimaryAttributes, whose line reads "Required Str -{}".
constexpr int kAgileType = 5;

enum class Stat { kStr, kDex, kInt, kMag, kAgi };

// The player's current value of a stat, its base plus the accessory bonus
// (no accessory raises agility); -1 without a player.
int player_stat(const CPlayer* player, const AccessoryBonuses& bonuses, Stat stat) {
  // The -1 makes the callers skip the comparison, so the requirement stays white.
  if (player == nullptr) return -1;
  std::int64_t base = 0;
  std::int64_t bonus = 0;
  switch (stat) {
    case Stat::kStr: base = player->strength; bonus = bonuses[0]; break;
    case Stat::kDex: base = player->dexterity; bonus = bonuses[1]; break;
    case Stat::kInt: base = player->intelligence; bonus = bonuses[2]; break;
    case Stat::kMag: base = player->magic; bonus = bonuses[3]; break;
    case Stat::kAgi: base = player->agility; break;
  }
  // Server values of any size: the sum stays a 32-bit value.
  return static_cast<int>(std::clamp<std::int64_t>(base + bonus, INT32_MIN, INT32_MAX));
}

}  // namespace

// Segments win: once a line has them, left and right are not read.
std::string TooltipLine::text() const {
  if (!segments.empty()) {
    std::string out;
    for (const auto& segment : segments) out += segment.text;
    return out;
  }
  return has_right ? left + right : left;
}

// The reference points into the vector, so it holds only until the next line is added.
TooltipLine& ItemTooltip::append() {
  TooltipLine& line = lines.emplace_back();
  line.line_group = group;
  return line;
}

void ItemTooltip::add_line(const std::string& text, TooltipColour colour) {
  if (text.empty()) return;
  TooltipLine& line = append();
  line.left = text;
  line.left_colour = colour;
}

void ItemTooltip::add_pair_line(const std::string& left, TooltipColour left_colour,
                                const std::string& right, TooltipColour right_colour) {
  if (left.empty() && right.empty()) return;
  TooltipLine& line = append();
  line.left = left;
  line.left_colour = left_colour;
  line.right = right;
  line.right_colour = right_colour;
  line.has_right = true;
}

void ItemTooltip::add_value_first_line(const std::string& label, const std::string& value) {
  // Tested here as well as in add_pair_line: that call would add nothing, and the flag below would
  // land on an earlier line or on the back of an empty list.
  if (label.empty() && value.empty()) return;
  add_pair_line(label, kLabelGrey, value, kStatValue);
  lines.back().value_first = true;
}

void ItemTooltip::add_price_line(const std::string& label, const std::string& value) {
  if (label.empty() && value.empty()) return;
  add_pair_line(label, kLabelGrey, value, kWhite);
  lines.back().price = true;
}

void ItemTooltip::add_wrapped_line(const std::string& text) {
  if (text.empty()) return;
  add_line(text, kLabelGrey);
  lines.back().wrapped = true;
}

void ItemTooltip::add_note_line(const std::string& text) {
  if (text.empty()) return;
  add_line(text, kNoteGrey);
  lines.back().note_style = true;
  // Replaces the group stamped by append(), so a note is detailed-only whatever group is current.
  lines.back().line_group = 2;
}

void ItemTooltip::add_separator() {
  // Added without append(), so a separator keeps group 0 and does not follow the current group.
  TooltipLine& line = lines.emplace_back();
  line.separator = true;
}

void ItemTooltip::add_segments_line(const std::vector<TooltipSegment>& segments) {
  if (segments.empty()) return;
  append().segments = segments;
}

void ItemTooltip::add_gauge_line(const std::string& label, TooltipColour label_colour,
                                 int current, int maximum, TooltipColour on_colour,
                                 TooltipColour off_colour) {
  // Also keeps the clamp below valid, which needs a maximum no lower than 0.
  if (maximum <= 0) return;
  const int filled = std::clamp(current, 0, maximum);
  // Built as a string, so a maximum of any size reads in full.
  add_pair_line(label, label_colour,
                " (" + std::to_string(filled) + "/" + std::to_string(maximum) + ")",
                label_colour);
  // The right text is never empty, so the pair line was certainly added and this is it.
  TooltipLine& line = lines.back();
  // Pips are a byte: a larger maximum still shows its text, with the pips capped.
  line.pip_count = static_cast<std::uint8_t>(std::min(maximum, 255));
  // Capped like pip_count; as filled never exceeds maximum, the filled pips never exceed the pips.
  line.pips_filled = static_cast<std::uint8_t>(std::min(filled, 255));
  line.pip_on_colour = on_colour;
  line.pip_off_colour = off_colour;
}

void ItemTooltip::add_ratio_line(const std::string& label, int current, int maximum) {
  add_gauge_line(label, kRatioLabel, current, maximum, kRatioOn, kRatioOff);
}

void ItemTooltip::mark_last_line_labelled() {
  if (!lines.empty()) lines.back().labelled = true;
}

void ItemTooltip::set_last_line_note(const std::string& text, bool better) {
  // An empty text leaves a note already set in place.
  if (lines.empty() || text.empty()) return;
  lines.back().note = text;
  lines.back().note_better = better;
}

void ItemTooltip::set_extra_entries(const std::array<TooltipSocketEntry, 3>& entries) {
  sockets = entries;
  has_sockets = true;
}

RequiredStats required_stats(const CItem& definition, int reduction_percent) {
  RequiredStats out;
  out.str = definition.required_stats[0];
  if (out.str > 0 && reduction_percent > 0) {
    // Only strength is reduced, rounding down: 90 with 25 percent off is 75 * 90 / 100 = 67.
    // Capping the percentage at 100 keeps the factor from going negative.
    out.str = std::max((100 - std::min(reduction_percent, 100)) * out.str / 100, 0);
  }
  out.dex = definition.required_stats[1];
  out.int_ = definition.required_stats[2];
  out.mag = definition.required_stats[3];
  out.agi = definition.required_stats[4];
  const int position = definition.equip_position;
  // Effect values are counted from 1: effect value 4 names the stat, 5 the floor.
  const int raised = definition.effect_value[4];
  if ((position == 1 || position == 2 || position == 3 || position == 5) && raised > 0) {
    std::int32_t* stat = nullptr;
    // The codes skip 12; a value not listed leaves stat null and raises nothing.
    switch (definition.effect_value[3]) {
      case 10: stat = &out.str; break;
      case 11: stat = &out.dex; break;
      case 13: stat = &out.int_; break;
      case 14: stat = &out.mag; break;
      case 15: stat = &out.agi; break;
      default: break;
    }
    // A floor, not an addition, and applied after the reduction: strength reduced to 67 with a
    // floor of 80 becomes 80, while 90 stays 90.
    if (stat != nullptr) *stat = std::max<std::int32_t>(*stat, raised);
  }
  return out;
}

void ItemTooltip::add_requirement_line(const std::string& name, int required, int player_value) {
  if (required <= 0) return;
  // A player value equal to the requirement meets it.
  const bool short_of = player_value >= 0 && player_value < required;
  add_pair_line(kRequired + name + ": ", kLabelGrey, std::to_string(required),
                short_of ? kShort : kWhite);
}

// Strength is left out here because add_strength_and_speed shows it, combined with the weight.
void ItemTooltip::add_stat_requirements(const CItem* definition, int reduction_percent,
                                        const CPlayer* player, const AccessoryBonuses& bonuses) {
  if (definition == nullptr) return;
  const RequiredStats need = required_stats(*definition, reduction_percent);
  add_requirement_line("Dex", need.dex, player_stat(player, bonuses, Stat::kDex));
  add_requirement_line("Int", need.int_, player_stat(player, bonuses, Stat::kInt));
  add_requirement_line("Mag", need.mag, player_stat(player, bonuses, Stat::kMag));
  add_requirement_line("Agi", need.agi, player_stat(player, bonuses, Stat::kAgi));
}

void ItemTooltip::add_strength_and_speed(const CItem* definition, int reduction_percent,
                                         int effective_weight, bool show, const CPlayer* player,
                                         const AccessoryBonuses& bonuses, int primary_type,
                                         int primary_value) {
  if (!show || definition == nullptr) return;
  // Rounds up to the next 1000: 10999 gives 0, 11000 gives 11 and 11001 gives 12.
  const int from_weight =
      effective_weight < kWeightForStrength ? 0 : (effective_weight + 999) / 1000;
  // The larger of the two applies; they are not summed.
  const int need = std::max(required_stats(*definition, reduction_percent).str, from_weight);
  if (need <= 0) return;
  const int strength = player_stat(player, bonuses, Stat::kStr);
  const bool short_of = player != nullptr && strength >= 0 && strength < need;
  std::vector<TooltipSegment> segments{{kRequiredStr, kLabelGrey},
                                       {std::to_string(need), short_of ? kShort : kWhite}};
  if (definition->equip_position == 8 || definition->equip_position == 9) {
    // With extra_byte_a 8, full is 8 * 13 = 104, and an Agile value of 10 lowers it to 94. If need
    // is 50 the line ends in " (94 full speed)"; from a need of 94 on, meeting the requirement
    // already reaches it, so the text drops the number.
    int full = definition->extra_byte_a * kSpeedFactor;
    if (primary_type == kAgileType && primary_value > 0) full -= primary_value;
    segments.push_back(
        {full > need ? " (" + std::to_string(full) + " full speed)" : kFullSpeed, kSpeedGreen});
  }
  add_segments_line(segments);
}
