// What the shop catalogue and the shop window show the player and write to
// the log.
#pragma once

namespace shop_text {

// Posted when a list that a shop was waiting for gives no usable goods.
inline constexpr const char* kNoItems = "This shop has no items available.";
inline constexpr const char* kDefaultTitle = "Shop Keeper";
inline constexpr const char* kBagFull = "You cannot buy anything because your bag is full.";
inline constexpr const char* kSearchHint = "Search...";
// From here to kTotal these are printf patterns, so the argument types must match: int for %d,
// double for %.1f and long long for %lld.
inline constexpr const char* kPrice = "Price: %d gold";
inline constexpr const char* kWeight = "Weight: %.1f stone";
inline constexpr const char* kLevel = "Level: %d";
inline constexpr const char* kQuantity = "Quantity: %d";
// A product of price and quantity can pass the 32-bit limit: 2,000,000 gold times 2,000 is
// 4,000,000,000. The factors must be widened before multiplying, not after.
inline constexpr const char* kTotal = "Total: %lld gold";
inline constexpr const char* kPurchase = "Purchase";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kNameAscending = "A-Z";
inline constexpr const char* kNameDescending = "Z-A";
inline constexpr const char* kPriceAscending = "Cost ^";
inline constexpr const char* kPriceDescending = "Cost v";

// The \n marks are line breaks inside the text; adjacent literals join without a separator, so the
// space before a closing quote matters.
inline constexpr const char* kHelpSearch =
    "Click to search items by name.\nType to filter the list in real time.\nPress Enter to "
    "confirm or Esc to clear.";
inline constexpr const char* kHelpToList = "Switch to list view\n(classic Quellmark).";
inline constexpr const char* kHelpToGrid = "Switch to grid view\n(sprite cards).";
inline constexpr const char* kHelpNameSort =
    "Sort items alphabetically.\nClick once for A-Z, click again for Z-A.\nClick a third time to "
    "reset sorting.";
inline constexpr const char* kHelpPriceSort =
    "Sort items by price.\nClick once for cheapest first,\nclick again for most expensive first.";
inline constexpr const char* kHelpCategory =
    "Filter items by category.\nClick to open the dropdown and select:\nAll, Weapons, Armor, "
    "Consumables,\nMaterials, or Other.";

// Takes two unsigned values and then two size_t values: declared goods, declared headers, whole
// goods, whole headers. Changing the order here means changing the snprintf call in set_list too.
inline constexpr const char* kLogListCutShort =
    "[Shop] lista de tienda cortada: %u articulos y %u secciones declarados, %zu y %zu llegaron "
    "enteros";

}  // namespace shop_text
