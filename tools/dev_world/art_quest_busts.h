// The quest busts sheet: one flat cell per monster sprite type, 16 a row,
// each a head and shoulders on a ground of its own hue, so a quest target's
// card shows which monster it names.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr char kQuestBustsPicture[] = "sprites/interface/quest_busts.png";
inline constexpr int kQuestBustCell = 32;
inline constexpr int kQuestBustColumns = 16;
inline constexpr int kQuestBustRows = 8;
// Sprite types below this are people and props: their cells stay clear.
inline constexpr int kFirstQuestBust = 10;

void write_quest_busts(const std::filesystem::path& folder);

}  // namespace qm::dev_world
