// Custom NPC types added without a new client: "npcs/npc_manifest.json" in
// the sprite folder names, per owner type, a sprite archive and optional
// tuning values for drawing, animation, sound and effects.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class CGame;
struct ActionTiming;
using FrameTiming = ActionTiming;
struct SpriteTablesState;

namespace qm::loading {

// Owner types 0..151 by actions 0..14 (the map data's frame table).
using NpcFrameTable = std::array<std::array<FrameTiming, 15>, 152>;

inline constexpr std::int32_t kStageAfterCustomNpcs = 52;
inline constexpr std::int32_t kCustomNpcFirstKey = 17000;
inline constexpr std::int32_t kFirstCustomNpcType = 10;
inline constexpr std::int32_t kLastCustomNpcType = 199;

// "<sprite folder>/npcs/npc_manifest.json".
std::string custom_npc_manifest_path();

// False for an archive name that is absolute or has a ".." component: the
// name comes from a file anyone can edit and must stay below "npcs/".
bool is_safe_npc_archive_name(std::string_view pak_file);

// Applies every entry of the manifest text in order. A syntax error is one
// ERROR line; an entry with a value of the wrong JSON type, an owner type
// outside 10..199 or an unsafe archive name is one WARN line and is skipped
// whole. `frames` may be null (no frame rows then).
void apply_custom_npc_manifest(std::istream& text, SpriteTablesState& tables,
                               NpcFrameTable* frames);

// Reads the manifest (a missing file is quiet) and applies it; answers the
// loading screen's next stage, 52, on every path.
std::int32_t load_custom_npcs(SpriteTablesState& tables, NpcFrameTable* frames);

// Stage 50 of the loading screen over the game's sprite tables and map data.
std::int32_t run_custom_npcs_stage(CGame& game);

}  // namespace qm::loading
