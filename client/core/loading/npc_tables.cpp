/*
 * Gives the global per-type NPC maps their storage; the slaying map has 16-bit keys, so writers
 * narrow the owner type first.
 */
#include "client/core/loading/npc_tables.h"

std::unordered_map<std::int32_t, std::int32_t> npc_attacker_heights;
std::unordered_map<std::int32_t, std::int32_t> npc_dead_frames;
std::unordered_map<std::int32_t, std::int32_t> npc_sound_alias;
std::unordered_map<std::int32_t, NpcDepthForward> npc_depth_forward;
std::unordered_map<std::int32_t, std::string> npc_cast_texts;
std::unordered_map<std::int32_t, std::int32_t> npc_projectile_alias;
std::unordered_map<std::uint16_t, std::uint8_t> slaying_categories;
