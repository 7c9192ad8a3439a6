// Townspeople whose owner type the client has no built-in sheets for: the
// world ships a painted archive for each and names it in the sprite folder's
// NPC manifest, which the client reads while loading.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

struct CustomNpcSheets {
  std::int32_t owner_type;
  // Below "npcs/", without the ".pak" the client adds.
  const char* archive;
  // Five sheets (stand, walk, attack, hurt, fall) of eight directions.
  std::uint32_t sprites;
};
inline constexpr std::array<CustomNpcSheets, 2> kCustomNpcSheets = {{
    {114, "stableman", 40},
    // The boss "/dev boss" stands (art_boss.h).
    {100, "blackdemon", 40},
}};

inline constexpr char kNpcManifestFile[] = "sprites/npcs/npc_manifest.json";

void write_custom_npc_manifest(const std::filesystem::path& folder);

}  // namespace qm::dev_world
