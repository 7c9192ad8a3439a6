// Per-type values of NPC owner types that no built-in table knows: filled by
// the custom NPC manifest (the slaying categories also by the server's NPC
// table) and read by drawing, animation, sound and effect code. Created empty,
// never cleared; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

// Height in pixels of the label and attack-effect anchor above the NPC.
extern std::unordered_map<std::int32_t, std::int32_t> npc_attacker_heights;
// Frame of the dying animation shown for the dead body.
extern std::unordered_map<std::int32_t, std::int32_t> npc_dead_frames;
// Owner type whose monster sounds this type plays.
extern std::unordered_map<std::int32_t, std::int32_t> npc_sound_alias;

// Depth-forward values by facing direction 1 to 8 (element d - 1); a value
// above 0 replaces the drawing depth-forward value for that direction.
struct NpcDepthForward {
  std::array<float, 8> by_direction{};
  float for_direction(int direction) const {
    return direction >= 1 && direction <= 8 ? by_direction[static_cast<std::size_t>(direction - 1)]
                                            : 0.0f;
  }
};
extern std::unordered_map<std::int32_t, NpcDepthForward> npc_depth_forward;

// Shown over a casting NPC instead of the spell's name.
extern std::unordered_map<std::int32_t, std::string> npc_cast_texts;
// Owner type whose projectile effect an attacking NPC of this type uses.
extern std::unordered_map<std::int32_t, std::int32_t> npc_projectile_alias;
// Slaying category 0 to 8 by owner type.
extern std::unordered_map<std::uint16_t, std::uint8_t> slaying_categories;

inline constexpr std::uint8_t kMaxSlayingCategory = 8;
