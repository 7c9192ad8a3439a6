// What the warehouse, trade and drop-log item tooltips show beyond the
// shared summary lines. "{}" marks where a value goes.
#pragma once

namespace item_tooltip_form_text {

inline constexpr char kLevel[] = "Level";
inline constexpr char kLabelValue[] = "{}: {}";
inline constexpr char kBonusPart[] = " ({})";
inline constexpr char kCount[] = "Count: {}";
inline constexpr char kDroppedBy[] = "Dropped by: ";
inline constexpr char kClickToClaim[] = "Click to claim";
inline constexpr char kAmount[] = "Amount: {}";
inline constexpr char kAngelicPendant[] = "Accessory - Angelic Pendant";
inline constexpr char kPendant[] = "Accessory - Pendant";

}  // namespace item_tooltip_form_text
