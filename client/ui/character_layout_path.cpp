/*
 * Builds the path from the filtered name and the window: "Ab-1" with "bag" gives
 * "save/layouts/Ab1_bag.cfg".
 */
#include "client/ui/character_layout_path.h"

std::string character_layout_path(std::string_view character_name, std::string_view window) {
  std::string kept;
  for (const char c : character_name) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') kept.push_back(c);
  }
  if (kept.empty()) kept = "default";
  return "save/layouts/" + kept + "_" + std::string(window) + ".cfg";
}
