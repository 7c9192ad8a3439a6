// The target card of a quest giver's quest: which monster family a sprite
// type belongs to and how the card's info items wrap into lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Families 0..8 (quest_giver_text::kFamilies), or -1 for none. The NPC
// manifest's family table decides the types it lists, even to say "none";
// the built-in table decides the others.
int quest_target_family(int sprite_type);

// Joins the items into lines with the middle-dot separator while a line
// stays within `max_width` as `width` measures it; the first item of a line
// stands alone however wide it is.
std::vector<std::string> join_target_info(const std::vector<std::string>& items, int max_width,
                                          const std::function<int(const std::string&)>& width);
