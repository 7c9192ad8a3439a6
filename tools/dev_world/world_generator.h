// The development world: a small walkable map, flat-coloured placeholder
// sprite archives under the names the loading stages read, the hotbar's art
// and a file of demo accounts, all derived from one seed so a run can be
// repeated exactly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::dev_world {

// The map the generator writes, as the client names it.
inline constexpr const char* kDemoMapKey = "huntzone1";
inline constexpr const char* kDemoMapPath = "mapdata/huntzone1.amd";
inline constexpr int kDemoMapSize = 64;
inline constexpr const char* kAccountsFile = "accounts.txt";
// Placeholder frames are squares of this many pixels.
inline constexpr unsigned kFrameSize = 32;

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb8&) const = default;
};

// One sprite archive to write: its name below the sprite folder (no
// extension) and how many sprites it holds.
struct PlaceholderArchive {
  std::string name;
  std::uint32_t sprites = 1;
};

// Every archive the loading stages name, each once with the largest sprite
// count any table asks of it, in name order.
std::vector<PlaceholderArchive> placeholder_archives();

// The file of archive `name` below the sprite folder: enciphered archives are
// named with their ".vrn", plain ones get ".pak".
std::string placeholder_file(const std::string& name);

// The solid colour of every frame of archive `name` under `seed`.
Rgb8 archive_colour(const std::string& name, std::uint32_t seed);

// The sprite key the demo map's ground tiles draw with, and the object that
// stands on the blocked tiles inside the map.
std::int16_t demo_ground_sprite();
std::int16_t demo_obstacle_sprite();
// Whether tile (x, y) of the demo map under `seed` is blocked: the border
// always, a few tiles inside chosen by the seed.
bool demo_tile_blocked(int x, int y, std::uint32_t seed);

// The accounts file line of account `name`: name, a tab, the salt in hex, a
// colon and SHA-256(salt + password) in hex.
std::string account_line(const std::string& name, const std::string& password, std::uint32_t seed);

// The demo accounts, each with the password of its name followed by the
// suffix the developer chose (a setting of the generator).
inline constexpr const char* kDefaultPasswordSuffix = "-dev";

// Writes the whole world into `folder` (made when missing). Throws
// std::runtime_error when a file cannot be written.
void generate_demo_world(const std::filesystem::path& folder, std::uint32_t seed,
                         const std::string& password_suffix = kDefaultPasswordSuffix);

}  // namespace qm::dev_world
