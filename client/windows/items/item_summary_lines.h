// The lines that the short item tooltips of several windows (chat links,
// warehouse, trade, drop log) build alike from a definition and its name
// texts; each window picks its own rules where they differ.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"

class CItem;

namespace item_summary {

inline constexpr TooltipColour kPlain{180, 180, 180, 255};
// Right parts, attribute lists and bonus texts.
inline constexpr TooltipColour kBonus{0, 255, 50, 255};
inline constexpr TooltipColour kWhite{255, 255, 255, 255};
inline constexpr TooltipColour kCustom{150, 110, 210, 255};
inline constexpr TooltipColour kEpic{238, 95, 182, 255};
inline constexpr TooltipColour kHighlighted{255, 185, 59, 255};

// Custom (when the window looks at it), then epic, then highlighted, else white.
TooltipColour title_colour(const ItemNameText& name, bool honour_custom);

// " (first, next, ...)" of the left texts of the segments of one kind; empty
// when there are none.
std::string segment_list(const ItemNameText& name, std::uint32_t kind);

// The value text of the last durability-bonus segment; null when none.
const std::string* durability_bonus(const ItemNameText& name);

// The percentage of a bonus text such as "+20%": the number from its second
// character on (blanks and a sign allowed there), digits up to the first
// other character; 0 when there is none or it does not fit in an int.
int bonus_percent(std::string_view text);

// How a window names an item's kind.
struct CategoryNaming {
  // Clothing leggings read "Skirt" or "Pants", body clothing "Bodice" or "Shirt".
  bool garment_names = false;
  // Body armour reads "Chest".
  bool chest = false;
  // Anything but clothing is named by its position alone: worn pieces
  // "Armor", hand items "Weapon", and no accessories.
  bool by_position = false;
};

// "Clothing - Body", "Weapon - Two Hand", ...; empty for items of no kind.
std::string category_line(const CItem& definition, const CategoryNaming& naming);

// Positions whose main value is a damage line: both hands, and the left
// hand too where it counts as a weapon; the rest of the worn positions get
// the defence lines.
bool shows_damage(int position, bool left_hand_strikes);
bool shows_defence(int position, bool left_hand_strikes);

// Positions 1-5, 7, 8, 9, 12 and 13: what upgrades and gem sockets apply to.
bool takes_sockets(int position);

// The damage line ("Magic Damage: " for magic weapons) or the defence lines
// (absorption only when there is some), each with its list as right part.
void add_main_value_lines(ItemTooltip& tip, const CItem& definition, bool left_hand_strikes,
                          const std::string& damage_list, const std::string& defence_list);

// Graded segments as ratio lines and plain segments as lines with their
// value as right part, in segment order; other kinds add nothing.
void add_segment_lines(ItemTooltip& tip, const ItemNameText& name);

// A plain line, with `list` as its right part when there is one.
void add_line_with_list(ItemTooltip& tip, const std::string& text, const std::string& list);

// "Weight: 1.25 stone" from thousandths of a stone.
std::string weight_text(int weight);

// The weight a Light enchantment (kind 6) of `value` steps takes off, in
// percent: 4 a step, never past the whole weight.
int light_weight_percent(std::uint8_t kind, std::uint8_t value);

}  // namespace item_summary
