// The mount definitions read from the mount data file during loading, and the
// sprite sets they register: one block of 240 keys per distinct archive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kMountDataFile = "sprites/mounts/mounts.json";
inline constexpr std::int32_t kMountSpriteBase = 40000;
inline constexpr std::int32_t kMountSpriteStride = 240;
inline constexpr std::int32_t kMountAnimStates = 6;
inline constexpr std::int32_t kMountDirections = 8;
inline constexpr std::int32_t kMountMaxFrames = 16;
// Seat coordinates and cue positions are kept within +-this; a value that is
// not a number reads as 0.
inline constexpr float kMountValueLimit = 4096.0f;

// A sound played when a running cycle passes `position` (walk, run) or
// `position` seconds after a death began.
struct MountSoundCue {
  std::string name;
  float position = 0.0f;
};

struct MountDef {
  std::int32_t id = 0;
  std::string key;
  std::string name;
  std::string pak;  // the archive name without a final ".pak"
  std::int32_t sprite_base = -1;
  std::int32_t animation_count = 1;
  std::int32_t frame_count = 8;
  std::array<std::int32_t, kMountAnimStates> frame_ms{125, 100, 83, 125, 63, 271};
  // The rider's seat (x, y) by state, direction - 1 and frame.
  std::array<std::array<std::array<std::array<float, 2>, kMountMaxFrames>, kMountDirections>, kMountAnimStates>
      saddle{};
  std::vector<MountSoundCue> walk_sounds;
  std::vector<MountSoundCue> run_sounds;
  std::vector<MountSoundCue> dead_sounds;
  std::vector<std::string> idle_sounds;
  std::vector<std::string> idle_rare_sounds;
  std::string damage_sound;
  std::string mount_sound;
};

struct MountPak {
  std::string pak;
  std::int32_t sprite_base = 0;
};

// Replaces the definitions and sets with the file's. True when at least one
// definition was stored. A missing or unparsable file gives its console line
// and false; an entry with a value of the wrong type, or whose archive name is
// absolute or climbs out with "..", is skipped with a WARN. A seat pair of
// fewer than two numbers is refused with a WARN and leaves that frame at (0, 0).
bool load_mount_data(std::string_view path);
inline bool mount_data(std::string_view path) { return load_mount_data(path); }

// In registration order.
std::vector<MountPak> mount_pak_list();
// The first definition with this id, or null; valid until the next load.
const MountDef* find_mount_def(int type);
