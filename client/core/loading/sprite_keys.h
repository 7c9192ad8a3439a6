// Where the loaders put each sprite set in the game's sprite tables; drawing
// code finds its pictures under the same keys.
#pragma once

#include <cstdint>

namespace qm::loading_keys {

// Player body models 0..5 ("players/black-man" .. "players/yellow-woman"):
// 96 sheets, then up to 8 companion poses.
inline constexpr std::int32_t kBodyModelBase = 500;
inline constexpr std::int32_t kBodyModelStride = 120;
inline constexpr std::int32_t kBodyCompanionOffset = 96;
inline constexpr std::int32_t kBodyCompanionCount = 8;

// Body-part sheets: 8 groups of 15 keys; 0..11 the sheet, 12 the companion pose.
inline constexpr std::int32_t kMaleUnderwearBase = 1400;
inline constexpr std::int32_t kMaleHairBase = 1600;
inline constexpr std::int32_t kFemaleUnderwearBase = 11400;
inline constexpr std::int32_t kFemaleHairBase = 11600;
inline constexpr std::int32_t kPartGroupStride = 15;
inline constexpr std::int32_t kPartGroups = 8;
inline constexpr std::int32_t kPartColumns = 12;
inline constexpr std::int32_t kPartCompanionColumn = 12;

// Devil-pendant pets n = 0..3: 48 keys each.
inline constexpr int kDevilPendantPets = 4;
inline constexpr std::int32_t kDevilPendantBase = 11000;
inline constexpr std::int32_t kDevilPendantStride = 50;
inline constexpr std::int32_t kDevilPendantCount = 48;

// NPC blocks: 56 keys per owner type.
inline constexpr std::int32_t kNpcBlockBase = 16440;
inline constexpr std::int32_t kNpcBlockSize = 56;
inline constexpr std::int32_t npc_block_key(std::int32_t type) { return kNpcBlockBase + kNpcBlockSize * type; }

// Equipment: 13 keys per item display id; the second set 10000 above.
inline constexpr std::int32_t kEquipPoses = 13;
inline constexpr std::int32_t kEquipSecondSet = 10000;
inline constexpr std::int32_t kEquipCompanionPose = 12;

// Item atlas sheets by atlas type.
inline constexpr std::int32_t kItemAtlasFirst = 0;
inline constexpr std::int32_t kItemAtlasCount = 3;
inline constexpr std::int32_t kPetEggsAtlas = 3;
inline constexpr std::int32_t kTorchAtlas = 4;

// The loading screen's fallback background.
inline constexpr std::int32_t kLoadingBackground = 51;

}  // namespace qm::loading_keys
