// Whether a scene is dark and how dark: the darkness kind of each map, the
// light level the server sends, the night level that follows it, and the
// small helpers the lighting shares.
#pragma once

#include <cstdint>
#include <string>

class CGame;

// 0 never dark, 1 outdoor night and day, 2 dungeon darkness.
int map_darkness_kind(const std::string& name);
bool darkness_active(int kind);
// The rule every light source asks before it pushes a light.
bool is_current_map_dark(const CGame* game);

void set_cave_darkness_off(bool off);
bool is_cave_darkness_off();
inline bool cave_darkness_disabled() { return is_cave_darkness_off(); }
inline void set_cave_darkness_disabled(bool off) { set_cave_darkness_off(off); }

// 1 day, 2 and 3 night; 0 until the server sent one. Other values are ignored.
void set_light_level(std::uint32_t level);
int light_level();
// Time of day and night level for a character chosen on the selection screen.
void apply_light_level_for_map(const std::string& map_name);
// Moves the night level toward `target` (0 or 1) over 8 s; snaps on a new map.
void approach_night_level(const std::string& map_name, float target);
float night_level();
// Hash of the map the night level belongs to.
std::uint32_t tracked_map_hash();

// 32-bit FNV-1a over the lower-cased bytes.
std::uint32_t map_name_hash(const std::string& name);
// (3 − 2n)·n² of the night level n.
float smoothstep();
