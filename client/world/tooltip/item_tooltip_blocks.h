// The blocks of the item tooltip, in the files of their concern; only the
// builder includes this.
#pragma once

#include <string>

#include "client/windows/items/item_summary_lines.h"
#include "client/world/tooltip/item_tooltip_builder.h"

namespace tooltip_colour {
inline constexpr TooltipColour kLabel = item_summary::kPlain;
inline constexpr TooltipColour kWhite = item_summary::kWhite;
inline constexpr TooltipColour kGreen = item_summary::kBonus;
inline constexpr TooltipColour kLightGreen{130, 200, 130, 255};
inline constexpr TooltipColour kMuted{150, 150, 150, 255};
inline constexpr TooltipColour kWarning{255, 90, 78, 255};
}  // namespace tooltip_colour

struct TooltipBuild {
  const CGame& game;
  const CItem& item;
  const CItem& def;
  const CItem* counterpart;      // the equipped item compared with, or null
  const CItem* counterpart_def;  // its definition, null exactly when it is null
  const ItemNameText& name;
  const ItemNameSource& name_of;
  ItemTooltip& tip;
  std::string damage_group;
  std::string defense_group;
  std::string weight_group;
  std::string durability_bonus;
  bool has_durability_bonus = false;
  int weight = 0;  // after the weight reduction
};

void add_weapon_block(TooltipBuild& b);
void add_defense_block(TooltipBuild& b);
void add_element_split_lines(TooltipBuild& b);
void add_description_block(TooltipBuild& b);
void add_jewellery_attribute(TooltipBuild& b);
void add_attribute_segments(TooltipBuild& b);
void add_upgrade_level(TooltipBuild& b);
void add_effect_lines(TooltipBuild& b);
void add_durability_lines(TooltipBuild& b);
void add_weight_price_entries(TooltipBuild& b);
void add_gem_lines(TooltipBuild& b);
void add_gem_sockets(TooltipBuild& b);

using item_summary::takes_sockets;
