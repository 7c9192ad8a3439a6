// The quest busts sheet: one flat cell per monster sprite type, 16 a row, so
// a quest target's card shows which monster it names. The kinds the demo
// world places or names show their head and shoulders as the map draws them;
// every other type a head and shoulders on a ground of its own hue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qm::dev_world {

inline constexpr char kQuestBustsPicture[] = "sprites/interface/quest_busts.png";
inline constexpr int kQuestBustCell = 32;
inline constexpr int kQuestBustColumns = 16;
inline constexpr int kQuestBustRows = 8;
// Sprite types below this are people and props: their cells stay clear.
inline constexpr int kFirstQuestBust = 10;
// A pictured bust's figure stands this far below its cell's top, so the head
// sits where the plain bust's does and the shoulders fill the foot of the cell.
inline constexpr int kQuestBustFootY = 55;

// The archive whose figure sprite type `type`'s cell pictures: the demo
// world's NPC and boss kinds drawn as creatures; empty for the others.
std::string quest_bust_archive(int type);

void write_quest_busts(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
