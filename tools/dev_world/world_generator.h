// The development world: a small walkable map with trees and houses,
// placeholder sprite archives under the names the loading stages read, the
// window skin, the hotbar's art and a file of demo accounts, all derived from
// one seed so a run can be repeated exactly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

// The map the generator writes, as the client names it.
inline constexpr const char* kDemoMapKey = "huntzone1";
inline constexpr const char* kDemoMapPath = "mapdata/huntzone1.amd";
// The first arena's map, named as the client's arena table names it.
inline constexpr const char* kArenaMapPath = "mapdata/fightzone9.amd";
inline constexpr int kDemoMapSize = 64;
inline constexpr const char* kAccountsFile = "accounts.txt";
// The sheet the demo map's ground is drawn from.
inline constexpr const char* kDemoGroundArchive = "tiles/maptiles2";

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

// The sprite key the demo map's ground tiles draw with, and the frame (one
// of its shades) tile (x, y) shows: the shades lie in patches.
std::int16_t demo_ground_sprite();
int demo_ground_frame(int x, int y, std::uint32_t seed);
// The sprite key of the demo map's trees (its houses': demo_buildings.h).
std::int16_t demo_obstacle_sprite();

// What stands on a tile of the demo map: a tree (one of its variants as the
// frame), a house on the tile it is anchored on, a standing torch by the
// city hall's gate (art_torch_post.h), or nothing (sprite 0).
struct DemoObject {
  std::int16_t sprite = 0;
  std::int16_t frame = 0;
  bool operator==(const DemoObject&) const = default;
};
DemoObject demo_tile_object(int x, int y, std::uint32_t seed);
// East of the arrival clearing, past the houses and the NPCs around the
// arrival: a hedge of trees with one gap, and a small pond beyond it, for
// walks that have to find their way around.
inline constexpr int kDemoHedgeX = 48;
inline constexpr int kDemoHedgeTop = 22;
inline constexpr int kDemoHedgeBottom = 44;
inline constexpr int kDemoHedgeGapY = 35;
inline constexpr int kDemoPondX = 52;
inline constexpr int kDemoPondY = 26;
inline constexpr int kDemoPondSize = 3;
// Beyond the hedge too, out of sight from the arrival: a strip of lava south
// of the pond and a canal running north to south east of it. The pond, the
// lava and the canal are blocked, and nothing stands on them.
inline constexpr int kDemoLavaX = 52;
inline constexpr int kDemoLavaY = 32;
inline constexpr int kDemoLavaLength = 5;
inline constexpr int kDemoCanalX = 57;
inline constexpr int kDemoCanalTop = 23;
inline constexpr int kDemoCanalBottom = 29;
bool demo_hedge_at(int x, int y);
bool demo_pond_at(int x, int y);
bool demo_lava_at(int x, int y);
bool demo_canal_at(int x, int y);
// The ground sheet tile (x, y) is drawn from: the pond's water, the lava's,
// the canal's, else the demo ground.
std::int16_t demo_tile_sprite(int x, int y);
// The sprite of the telescope sheets (interface/telescope) that is the demo
// map's guide map picture.
std::uint32_t demo_guide_map_entry();
// Whether tile (x, y) of the demo map under `seed` is blocked: the border
// always, and inside it the trees and every tile a house covers, all away
// from the middle where characters enter.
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
