// Texts the item creator's frame and search page show.
#pragma once

namespace item_creator::texts {
inline constexpr char kSearchTitle[] = "Create Item";
inline constexpr char kConfigureTitle[] = "Configure Item";
inline constexpr char kSearchLabel[] = "Search:";
inline constexpr char kFound[] = "{} found";
inline constexpr char kPageCounter[] = "[{}/{}]";
inline constexpr char kOk[] = "OK";
}  // namespace item_creator::texts
