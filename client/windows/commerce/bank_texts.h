// The warehouse window's texts, the lines its refusals post and its log lines.
#pragma once

#include <string>

namespace bank_text {

inline constexpr char kTitle[] = "WAREHOUSE";
inline constexpr char kInfoLine[] = "Items: {}/{}  ({} free)  -  Tab {}: {}";
inline constexpr char kLoading[] = "Loading...";
inline constexpr char kSearchHint[] = "Search items...";
inline constexpr char kCaret[] = "_";
inline constexpr char kGroupPrefix[] = "{}x ";
inline constexpr char kGroupMark[] = "x";
// The sort button's label by sort mode, and the menu's rows.
inline constexpr const char* kSortLabels[] = {"SORT", "A-Z", "TYPE", "LVL"};
inline constexpr const char* kMenuRows[] = {"None", "Name A-Z", "Type", "Level", "Group"};
inline constexpr const char* kTabNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
inline constexpr char kUnknownTab[] = "?";

inline constexpr char kTransactionOpen[] = "Item transaction not finished.";
inline constexpr char kWarehouseFull[] = "There is no empty space left in warehouse.";
inline constexpr char kBagFull[] = "You cannot withdraw the item because your bag is full.";

inline std::string too_long_line(const std::string& path) {
  return "[bank] el archivo '" + path + "' es demasiado largo; solo se leen sus primeros bytes";
}

}  // namespace bank_text
