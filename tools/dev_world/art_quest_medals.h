// The quest tracker's medal sheets: rings (empty, flash, complete, one per
// percent of progress, the row panel) and faces (ground, frame, flash, the
// enemy emblem, the check mark, one face per NPC sprite type), 16 cells a row.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr char kQuestMedalRingsPicture[] = "sprites/interface/quest_medal_rings.png";
inline constexpr char kQuestMedalFacesPicture[] = "sprites/interface/quest_medal_faces.png";
inline constexpr int kQuestMedalCell = 44;
inline constexpr int kQuestMedalColumns = 16;
// Cells 0..103 of the rings; 104 cells fill seven rows.
inline constexpr int kQuestRingRows = 7;
inline constexpr int kQuestRowPanelCell = 103;
// Faces for every sprite type the busts sheet pictures.
inline constexpr int kQuestFaceRows = 8;
inline constexpr int kFirstQuestFace = 10;

void write_quest_medals(const std::filesystem::path& folder);

}  // namespace qm::dev_world
