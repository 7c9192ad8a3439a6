/*
 * Writes a whole demo content folder from one seed: maps, sprite archives, pictures, texts, sounds
 * and accounts. What stands on a demo map tile is worked out from its coordinates and the seed, so
 * the map files, the guide map picture and the tutorial's doors agree without sharing stored data.
 * The archives come from the client's own loading tables, which give each name and the number of
 * sprites it must hold. generate_demo_world runs the writers one after another, and a map file
 * that did not appear ends the run with an exception.
 */
#include "tools/dev_world/art_fishing_poses.h"
#include "tools/dev_world/art_gm.h"
#include "tools/dev_world/art_tester_icons.h"
#include "tools/dev_world/fishing_grounds.h"
#include "tools/dev_world/art_hero_fx.h"
#include "tools/dev_world/art_living_ground.h"
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/world_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client/assets/archive_keystream.h"
#include "client/assets/sprite_archive.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_equipment_effects.h"
#include "client/core/loading/stages_interface.h"
#include "client/core/loading/stages_tiles.h"
#include "client/core/map_names.h"
#include "client/effects/lighting/mix32.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/windows/spells/spell_catalog.h"
#include "common/crypto/sha256.h"
#include "tests/support/amd_writer.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_compact_arcs.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_middle_land.h"
#include "tools/dev_world/art_minimap_images.h"
#include "tools/dev_world/art_quest_faces.h"
#include "tools/dev_world/art_mounts.h"
#include "tools/dev_world/art_scene.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_skin.h"
#include "tools/dev_world/bar_art.h"
#include "tools/dev_world/art_class_pictures.h"
#include "tools/dev_world/art_custom_npcs.h"
#include "tools/dev_world/art_auction.h"
#include "tools/dev_world/art_quest_busts.h"
#include "tools/dev_world/art_quest_medals.h"
#include "tools/dev_world/art_arena.h"
#include "tools/dev_world/art_boss.h"
#include "tools/dev_world/art_viderid.h"
#include "tools/dev_world/art_title_font.h"
#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_guild_upgrades.h"
#include "tools/dev_world/art_board_icons.h"
#include "tools/dev_world/art_currency_icons.h"
#include "tools/dev_world/art_commander.h"
#include "tools/dev_world/art_crusade.h"
#include "tools/dev_world/art_crusade_structures.h"
#include "tools/dev_world/art_traps.h"
#include "tools/dev_world/model_list.h"
#include "tools/dev_world/cave_map.h"
#include "tools/dev_world/icebound_map.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/art_torch_post.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/demo_weapon_stow.h"
#include "tools/dev_world/art_guide_portrait.h"
#include "tools/dev_world/art_navi_demos.h"
#include "tools/dev_world/art_teleport_maps.h"
#include "tools/dev_world/art_storm_rock.h"
#include "tools/dev_world/art_torch.h"
#include "tools/dev_world/art_fishing.h"
#include "tools/dev_world/art_levelup.h"
#include "tools/dev_world/art_shop_disc.h"
#include "tools/dev_world/art_monster_fx.h"
#include "tools/dev_world/art_event_banner.h"
#include "tools/dev_world/art_front_videos.h"
#include "tools/dev_world/art_temple_scene.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/demo_sounds.h"
#include "tools/dev_world/demo_voices.h"
#include "tools/dev_world/art_voice_note.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/art_walk_print.h"

namespace qm::dev_world {

namespace loading = qm::loading;
namespace keys = qm::loading_keys;

namespace {

// Used for two things: its first sprite number marks trees and hedge tiles on the map, and its
// colour, darkened, stands for them on the guide map.
constexpr const char* kObstacleArchive = "objects/trees1";
// About one inner tile in this many holds a tree; inside a grove one in this
// many more.
constexpr std::uint32_t kObstacleRarity = 40;
// Inside a grove both chances count: 1 in 40, and 1 in 5 of the rest, together about 22 tiles in
// 100.
constexpr std::uint32_t kGroveRarity = 5;
// Groves are patches of this many tiles a side, this share of them wooded,
// none nearer the middle than the clearing.
constexpr int kGrovePatch = 8;
// Used as a threshold: a tile belongs to a grove where the patch noise is above 0.8.
constexpr float kGroveShare = 0.2f;
// Measured as the larger of the x and y distances. It holds back groves only; a single tree can
// still stand closer to the middle.
constexpr int kClearing = 7;
// The ground's shade patches are about this many tiles across.
constexpr int kShadePatch = 5;

// Where houses may stand around the middle (the anchor tile's offset), all
// in view of a character entering there and clear of where it walks first.
struct HouseSite {
  int dx;
  int dy;
};
constexpr HouseSite kHouseSites[] = {{7, -4}, {-7, -5}, {8, 5}, {-8, 4}, {2, -8}, {-3, 8}, {11, 0}, {-11, -1}};
// Must not exceed the number of sites, since the first four places of the shuffled site order are
// read without a further check.
constexpr std::size_t kHouses = 4;

// The guide map draws the picture of map index i from sprite 421 + i.
constexpr std::int32_t kGuideMapFirstKey = 421;

constexpr const char* kDemoAccounts[] = {"alba", "bram", "cora"};

// The position is the anchor tile in the bottom row of the house; the frame selects both the
// picture and the footprint.
struct House {
  int x = 0;
  int y = 0;
  int frame = 0;
};

std::vector<House> place_houses(std::uint32_t seed) {
  std::array<std::size_t, std::size(kHouseSites)> order{};
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting the site numbers by a seeded noise value shuffles them repeatably. Because the first
  // four of a shuffled list are taken, no site is used twice.
  std::sort(order.begin(), order.end(), [seed](std::size_t a, std::size_t b) {
    return art_noise(seed, static_cast<std::uint32_t>(a), 0x4853u) < art_noise(seed, static_cast<std::uint32_t>(b), 0x4853u);
  });
  std::vector<House> houses;
  const int centre = kDemoMapSize / 2;
  for (std::size_t i = 0; i < kHouses; ++i) {
    const HouseSite& site = kHouseSites[order[i]];
    // The different last argument draws a second noise value, so the choice of frame is not tied
    // to the value that ordered the sites.
    const int frame = art_noise(seed, static_cast<std::uint32_t>(order[i]), 0x4854u) < 0.5f ? 0 : 1;
    houses.push_back({centre + site.dx, centre + site.dy, frame});
  }
  return houses;
}

// Every tile of the map asks; the last seed's houses are kept.
const std::vector<House>& demo_houses(std::uint32_t seed) {
  // Each thread has its own cache. The returned reference points into it, so a call with another
  // seed on the same thread replaces the houses behind a reference still held.
  thread_local std::uint32_t placed_for = 0;
  thread_local std::vector<House> houses;
  // The emptiness test is needed for seed 0, which equals the starting value of placed_for and
  // would otherwise pass as already placed.
  if (houses.empty() || placed_for != seed) {
    houses = place_houses(seed);
    placed_for = seed;
  }
  return houses;
}

// How far (in tiles, 0 on it) tile (x, y) is from the house's footprint.
int distance_to_house(int x, int y, const House& house) {
  const BuildingFootprint fp = building_footprint(house.frame);
  // Each maximum is 0 inside the footprint and grows by one per tile outside it. For a house at x
  // 30 reaching 2 tiles left, x 28 gives 0 and x 27 gives 1. Downwards the footprint ends at the
  // anchor row itself.
  const int dx = std::max({house.x - fp.left - x, x - house.x - fp.right, 0});
  const int dy = std::max({house.y - fp.depth - y, y - house.y, 0});
  return std::max(dx, dy);
}

// Keeps 0, 0.5 and 1 where they are but flattens the curve at both ends, so neighbouring patches
// meet without a visible crease.
float smoothed(float t) { return t * t * (3.0f - 2.0f * t); }

// Noise that changes smoothly over patches `patch` tiles across.
float patch_noise(int x, int y, int patch, std::uint32_t seed) {
  // Noise is drawn only at the patch corners and blended between them. With patches of 8, x 20
  // becomes 2.5: halfway between corners 2 and 3, where the smoothed weight is also 0.5.
  const float gx = static_cast<float>(x) / patch;
  const float gy = static_cast<float>(y) / patch;
  // Rounding down, not towards zero, keeps the remaining fraction between 0 and 1 for negative
  // coordinates too.
  const int x0 = static_cast<int>(std::floor(gx));
  const int y0 = static_cast<int>(std::floor(gy));
  const float tx = smoothed(gx - x0);
  const float ty = smoothed(gy - y0);
  const auto corner = [&](int cx, int cy) {
    return art_noise(seed, static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
  };
  const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * tx;
  const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

bool demo_tree_at(int x, int y, std::uint32_t seed) {
  const int centre = kDemoMapSize / 2;
  // Numbers the tiles row by row, so each has its own value to mix with the seed.
  const std::uint32_t cell = static_cast<std::uint32_t>(y * kDemoMapSize + x);
  const std::uint32_t roll = mix32(mix32(seed) ^ (cell * 0x85EBCA6Bu));
  if (roll % kObstacleRarity == 0) return true;
  const bool far = std::max(std::abs(x - centre), std::abs(y - centre)) >= kClearing;
  const bool grove = patch_noise(x, y, kGrovePatch, seed ^ 0x6A09E667u) > 1.0f - kGroveShare;
  // Takes higher bits of the same roll. Since 40 is a multiple of 5, the unshifted roll would tie
  // this draw to the one that has just failed.
  return far && grove && (roll >> 8) % kGroveRarity == 0;
}

// Several loading tables can name the same archive, so the largest need is kept: 8, then 56, then
// 1 leaves 56. An empty name is ignored, and the number stays between 1 and the most an archive
// may hold.
void note(std::map<std::string, std::uint32_t>& names, const std::string& name,
          std::uint32_t sprites) {
  if (name.empty()) return;
  sprites = std::clamp<std::uint32_t>(sprites, 1, qm::shared::sprite::kMaxArchiveSprites);
  std::uint32_t& held = names[name];
  held = std::max(held, sprites);
}

void note_sets(std::map<std::string, std::uint32_t>& names, std::span<const loading::StageSet> sets) {
  for (const loading::StageSet& set : sets) {
    // The count is signed. Raising it to 1 before the cast matters, as a negative one would turn
    // into a huge unsigned number and be clamped to the maximum instead.
    note(names, set.archive, static_cast<std::uint32_t>(std::max<std::int16_t>(set.count, 1)));
  }
}

void note_effects(std::map<std::string, std::uint32_t>& names,
                  std::span<const loading::EffectRange> ranges) {
  for (const loading::EffectRange& range : ranges) {
    note(names, range.archive, static_cast<std::uint32_t>(std::max<std::int16_t>(range.count, 1)));
  }
}

// The guide map shows the map as it is: ground shades, trees, houses and the
// blocked border.
Rgb8 guide_map_colour(int x, int y, std::uint32_t seed, const std::vector<House>& houses) {
  if (x <= 0 || y <= 0 || x >= kDemoMapSize - 1 || y >= kDemoMapSize - 1) return Rgb8{44, 40, 36};
  // Houses are tested before objects: a house's object sits on its anchor tile alone, so the rest
  // of the footprint would be drawn as ground and the anchor in the tree colour.
  for (const House& house : houses) {
    if (distance_to_house(x, y, house) == 0) return Rgb8{150, 92, 70};
  }
  // Hedge tiles and torch posts are objects as well and so share the trees' colour.
  if (demo_tile_object(x, y, seed).sprite != 0) return scaled(archive_colour(kObstacleArchive, seed), 0.75f);
  if (demo_pond_at(x, y)) return Rgb8{48, 84, 128};
  if (demo_lava_at(x, y)) return Rgb8{200, 56, 16};
  if (demo_canal_at(x, y)) return Rgb8{70, 116, 180};
  return ground_shade(kDemoGroundArchive, demo_ground_frame(x, y, seed), seed);
}

qm::test::Bytes placeholder_archive(const PlaceholderArchive& archive, std::uint32_t seed) {
  std::vector<qm::test::TestSprite> sprites = placeholder_sprites(archive, seed);
  // Only the first telescope archive holds the guide map. The size test skips the replacement when
  // the entry lies past the sprites that were made.
  if (archive.name == loading::kTelescopeSets[0].archive && demo_guide_map_entry() < sprites.size()) {
    const std::vector<House> houses = demo_houses(seed);
    sprites[demo_guide_map_entry()] = guide_map_sprite(
        kDemoMapSize, [&](int x, int y) { return guide_map_colour(x, y, seed, houses); });
  }
  return qm::test::make_plain_archive(sprites);
}

// A fixed nonce per archive and seed keeps the output repeatable.
qm::test::AssetNonce placeholder_nonce(const std::string& name, std::uint32_t seed) {
  qm::test::AssetNonce nonce{};
  std::uint32_t state = mix32(seed ^ name_hash(name) ^ 0xA5A5A5A5u);
  for (std::size_t i = 0; i < nonce.size(); i += 4) {
    // Each round fills four bytes, low byte first, so the nonce's size has to be a multiple of
    // four; otherwise the inner loop would write past its end.
    state = mix32(state + 0x6D2B79F5u);
    for (std::size_t b = 0; b < 4; ++b) nonce[i + b] = static_cast<std::uint8_t>(state >> (8 * b));
  }
  return nonce;
}

// The hall's floor in one shade of the demo ground, its wall blocked, and the
// gate home marked as a teleport tile.
void write_city_hall_map(const std::filesystem::path& folder) {
  std::vector<qm::test::AmdRecord> records;
  records.reserve(static_cast<std::size_t>(kCityHallMapSize) * kCityHallMapSize);
  for (int y = 0; y < kCityHallMapSize; ++y) {
    for (int x = 0; x < kCityHallMapSize; ++x) {
      qm::test::AmdRecord record;
      record.tile_sprite = demo_ground_sprite();
      record.tile_frame = 0;
      if (city_hall_tile_blocked(x, y)) record.flags = 0x80;
      // Assigns the flag instead of adding it, and does so after the wall test, so the gate tile
      // carries only the teleport flag even where the wall would block it.
      if (Tile{x, y} == kCityHallGate) record.flags = kTeleportTileFlag;
      records.push_back(record);
    }
  }
  const std::string header = "MAPSIZEX = " + std::to_string(kCityHallMapSize) +
                             "\nMAPSIZEY = " + std::to_string(kCityHallMapSize) + "\n";
  qm::test::write_amd(folder / kCityHallMapPath, header, records);
  // Nothing is returned by the writer here, so a missing file is what reveals a failed write.
  if (!std::filesystem::exists(folder / kCityHallMapPath)) {
    throw std::runtime_error("cannot write " + (folder / kCityHallMapPath).string());
  }
}

void write_map(const std::filesystem::path& folder, std::uint32_t seed) {
  std::vector<qm::test::AmdRecord> records;
  records.reserve(static_cast<std::size_t>(kDemoMapSize) * kDemoMapSize);
  // Rows outside and columns inside give the records their row-by-row order, on which the gate's
  // index further down depends.
  for (int y = 0; y < kDemoMapSize; ++y) {
    for (int x = 0; x < kDemoMapSize; ++x) {
      qm::test::AmdRecord record;
      record.tile_sprite = demo_tile_sprite(x, y);
      record.tile_frame = static_cast<std::int16_t>(demo_ground_frame(x, y, seed));
      const DemoObject object = demo_tile_object(x, y, seed);
      record.object_sprite = object.sprite;
      record.object_frame = object.frame;
      // Asked separately from the object, because a house blocks its whole footprint but has an
      // object on the anchor tile only.
      if (demo_tile_blocked(x, y, seed)) record.flags = 0x80;
      records.push_back(record);
    }
  }
  const std::string header = "MAPSIZEX = " + std::to_string(kDemoMapSize) +
                             "\nMAPSIZEY = " + std::to_string(kDemoMapSize) + "\n";
  // The scripted duel is fought on the first arena's map: the demo map's
  // copy, without the gate to the city hall.
  qm::test::write_amd(folder / kArenaMapPath, header, records);
  write_middle_land(folder, seed, records);
  // Changes the shared records in place, so the order of the writes counts: the arena map and the
  // middle land above were made from them without the gate, and the two maps below get it. The
  // index is the row times the map's side plus the column.
  records[static_cast<std::size_t>(kDemoMapGate.y) * kDemoMapSize + kDemoMapGate.x].flags = kTeleportTileFlag;
  qm::test::write_amd(folder / kDemoMapPath, header, records);
  // The 3D copy's own 2D map: the demo map as it is, gate included.
  qm::test::write_amd(folder / kDemo3dMapPath, header, records);
  for (const char* path : {kDemoMapPath, kArenaMapPath, kDemo3dMapPath}) {
    if (!std::filesystem::exists(folder / path)) throw std::runtime_error("cannot write " + (folder / path).string());
  }
  write_city_hall_map(folder);
  write_cave_map(folder);
  write_icebound_map(folder);
  write_3d_maps(folder, seed);
}

void write_accounts(const std::filesystem::path& folder, std::uint32_t seed,
                    const std::string& password_suffix) {
  std::string text;
  for (const char* name : kDemoAccounts) {
    text += account_line(name, std::string(name) + password_suffix, seed);
    text += '\n';
  }
  qm::test::write_text(folder / kAccountsFile, text);
}

// Each demo item's display id points at its picture, the same frame in the
// bag and on the ground.
void write_item_metadata(const std::filesystem::path& folder) {
  std::string json = "[";
  for (const DemoItemArt& art : kDemoItemArt) {
    const std::string frame = std::to_string(static_cast<int>(art.icon));
    // The text is longer than its opening bracket once an entry has been added, so the first entry
    // alone gets no comma before it.
    json += std::string(json.size() > 1 ? "," : "") + "\n  {\"id\": " + std::to_string(art.display_id) +
            ", \"inventory_frame_index\": " + frame + ", \"ground_frame_index\": " + frame + "}";
  }
  const std::string trap_frame = std::to_string(static_cast<int>(ItemIcon::trap));
  // Starts with a comma unconditionally and so relies on at least one demo item having been
  // written above.
  json += ",\n  {\"id\": " + std::to_string(kTrapMarkerDisplayId) + ", \"inventory_frame_index\": " + trap_frame +
          ", \"ground_frame_index\": " + trap_frame + "}";
  for (int icon = 0; icon < kItemIconCount; ++icon) {
    // The pack frame is the item's icon: the look drawn on a character's back.
    const std::string frames = "{\"pack_frame_index\": " + std::to_string(icon) + "}";
    // The file name comes from the same function that placeholder_archives uses for the worn
    // sheets, which keeps each entry pointing at an archive that is generated. Male and female
    // share the frame.
    json += ",\n  {\"id\": " + std::to_string(kFirstWornAppearance + icon) + ", \"pak_file\": \"" +
            worn_sheet_name(icon) + "\", \"male\": " + frames + ", \"female\": " + frames + "}";
  }
  qm::test::write_text(folder / kItemSpriteMetadataFile, json + "\n]\n");
}

void write_spell_catalog(const std::filesystem::path& folder) {
  qm::test::write_text(folder / kSpellCatalogFile, spells_json());
}

// The tutorial file with the city guide's doors on the houses this seed
// placed: each house's door is on its anchor tile, in its bottom row.
std::string demo_tutorial_file(const std::vector<House>& houses) {
  std::string doors;
  for (const House& house : houses) {
    if (!doors.empty()) doors += ", ";
    // Houses at (30, 20) and (40, 25) end up as "doors": [[30, 20], [40, 25]] in the file.
    doors += "[" + std::to_string(house.x) + ", " + std::to_string(house.y) + "]";
  }
  std::string text = kDemoTutorialFile;
  const std::string slot = std::string("\"doors\": ") + kDemoCityDoorsSlot;
  const std::size_t at = text.find(slot);
  // The text is built into the program, so a missing slot is a programming error. Throwing stops
  // the run before a file without the placed doors is written.
  if (at == std::string::npos) throw std::logic_error("the tutorial file has no doors to fill");
  text.replace(at, slot.size(), "\"doors\": [" + doors + "]");
  return text;
}

// The houses must be those of the seed the map was written with, or the doors would point at tiles
// where no house stands.
void write_contents(const std::filesystem::path& folder, const std::vector<House>& houses) {
  for (const DemoTalk& talk : kDemoTalks) qm::test::write_text(folder / demo_talk_file(talk.code), talk.lines);
  for (const DemoNumberedText& text : kDemoNumberedTexts) {
    qm::test::write_text(folder / demo_text_file(text.number), text.lines);
  }
  qm::test::write_text(folder / kDemoRecipeFileName, kDemoRecipeFile);
  qm::test::write_text(folder / kDemoPatchNotesFileName, kDemoPatchNotesFile);
  qm::test::write_text(folder / kDemoTutorialFileName, demo_tutorial_file(houses));
}

}  // namespace

// The cave floor in the demo ground's first shade; the client darkens it.
void write_cave_map(const std::filesystem::path& folder) {
  std::vector<qm::test::AmdRecord> records;
  records.reserve(static_cast<std::size_t>(kCaveMapSize) * kCaveMapSize);
  for (int y = 0; y < kCaveMapSize; ++y) {
    for (int x = 0; x < kCaveMapSize; ++x) {
      qm::test::AmdRecord record;
      record.tile_sprite = demo_ground_sprite();
      if (cave_tile_blocked(x, y)) record.flags = 0x80;
      records.push_back(record);
    }
  }
  const std::string side = std::to_string(kCaveMapSize);
  qm::test::write_amd(folder / kCaveMapPath, "MAPSIZEX = " + side + "\nMAPSIZEY = " + side + "\n", records);
  if (!std::filesystem::exists(folder / kCaveMapPath)) {
    throw std::runtime_error("cannot write " + (folder / kCaveMapPath).string());
  }
}

// Ice under foot with snow along the walls and in a few drifts, frozen earth
// where the Slimes roam; neighbouring
// tiles take different shades so the ground does not look tiled.
void write_icebound_map(const std::filesystem::path& folder) {
  std::vector<qm::test::AmdRecord> records;
  records.reserve(static_cast<std::size_t>(kIceboundMapSize) * kIceboundMapSize);
  for (int y = 0; y < kIceboundMapSize; ++y) {
    for (int x = 0; x < kIceboundMapSize; ++x) {
      qm::test::AmdRecord record;
      // Snow is asked first and wins where a tile would count as both snow and earth; ice is what
      // remains.
      const std::int32_t sheet = icebound_snow_at(x, y)    ? kSnowSheet
                                 : icebound_earth_at(x, y) ? kFrozenEarthSheet
                                                           : kIceSheet;
      record.tile_sprite = static_cast<std::int16_t>(sheet);
      // With four shades, a step right or down moves the shade by 3, which never lands on the same
      // one: (0, 0), (1, 0) and (1, 1) give 0, 3 and 2.
      record.tile_frame = static_cast<std::int16_t>((x * 7 + y * 3) % kGroundShades);
      if (icebound_tile_blocked(x, y)) record.flags = 0x80;
      records.push_back(record);
    }
  }
  const std::string side = std::to_string(kIceboundMapSize);
  qm::test::write_amd(folder / kIceboundMapPath, "MAPSIZEX = " + side + "\nMAPSIZEY = " + side + "\n", records);
  if (!std::filesystem::exists(folder / kIceboundMapPath)) {
    throw std::runtime_error("cannot write " + (folder / kIceboundMapPath).string());
  }
}

// Collects the needs in a map keyed by name, so each archive comes out once, with its largest
// count, and in sorted order whatever the order of the tables. A sheet the client starts to load
// has to be noted here, directly or through one of the tables, to get a placeholder.
std::vector<PlaceholderArchive> placeholder_archives() {
  std::map<std::string, std::uint32_t> names;
  for (std::span<const loading::StageSet> sets : {
           // A single set is wrapped as a span of one, so it goes through the same loop as the
           // tables.
           std::span<const loading::StageSet>(&loading::kMapTiles1, 1),
           loading::kTileSetsA,
           loading::kTileSetsB,
           loading::kTileSetsC,
           std::span<const loading::StageSet>(&loading::kItemDynamic, 1),
           loading::kTelescopeSets,
           loading::kInterfaceSheetSets,
           loading::kMaleBodySets,
           loading::kFemaleBodySets,
           loading::kTutelaryAngelSets,
           loading::kMonsterSetsA,
           loading::kMonsterSetsB,
           loading::kMonsterSetsTowers,
           loading::kMonsterSetsWild,
           loading::kMonsterSetsC,
           loading::kMonsterSetsD,
           loading::kTownNpcSets,
           loading::kPetSets,
       }) {
    note_sets(names, sets);
  }
  for (int n = 0; n < keys::kDevilPendantPets; ++n) {
    note(names, loading::devil_pendant_archive(n), keys::kDevilPendantCount);
  }
  for (std::span<const loading::EffectRange> ranges :
       {loading::kEffectRangesBeforeEffect5, loading::kEffectRangesAfterEffect5,
        loading::kEffectRangesAfterViderid, loading::kEffectRangesAfterSpellHd}) {
    note_effects(names, ranges);
  }
  note(names, loading::kViderEffectRange.archive,
       static_cast<std::uint32_t>(loading::kViderEffectRange.count));
  for (std::int32_t id = loading::kFirstAuraMastery; id <= loading::kLastAuraMastery; ++id) {
    note(names, loading::mastery_aura_archive(id), 1);
  }
  for (const loading::FixedList* list : loading::kFixedLists) {
    std::uint32_t needed = 1;
    // Entries count from zero, so a list whose highest entry is 7 needs 8 sprites.
    for (const loading::FixedPair& pair : list->pairs) needed = std::max(needed, pair.entry + 1);
    note(names, list->archive, needed);
  }
  for (const loading::NpcBlock& block : loading::kNpcBlocks) {
    note(names, block.archive, block.cycles_eight ? 8 : 1);
  }
  for (const CustomNpcSheets& npc : kCustomNpcSheets) note(names, std::string("npcs/") + npc.archive, npc.sprites);
  for (const loading::PartSheet& sheet : loading::kPartSheets) {
    note(names, sheet.archive, keys::kPartGroups * keys::kPartColumns);
  }
  // The atlas icons do not start at the front of the archive, so its size must reach the end of
  // their range and not just equal their number.
  note(names, loading::kItemAtlasArchive, keys::kItemAtlasFirst + keys::kItemAtlasCount);
  // The guide's portrait, whether or not a loading stage names it yet.
  note(names, kGuidePortraitArchive, 1);
  // Here the name carries its folder; the item metadata gives the same sheet without it.
  for (int icon = 0; icon < kItemIconCount; ++icon) note(names, "items/" + worn_sheet_name(icon), kWornSheetSprites);
  std::vector<PlaceholderArchive> out;
  out.reserve(names.size());
  for (const auto& [name, sprites] : names) out.push_back({name, sprites});
  return out;
}

std::string placeholder_file(const std::string& name) {
  // The same extension test decides in generate_demo_world whether the archive is enciphered, so a
  // file's name and its form always match.
  return qm::shared::sprite::has_vrn_extension(name) ? name : name + ".pak";
}

std::int16_t demo_ground_sprite() {
  return static_cast<std::int16_t>(demo_tile_set(kDemoGroundArchive).first);
}

int demo_ground_frame(int x, int y, std::uint32_t seed) {
  // Shades in order of brightness, so neighbouring patches differ a little.
  static constexpr std::array<int, kGroundShades> kByBrightness = {1, 3, 0, 2};
  // Shifts a tile by up to 0.15 either way, which roughens the edges between shade patches.
  const float jitter = 0.3f * (art_noise(seed ^ 0x3C6EF372u, static_cast<std::uint32_t>(x),
                                         static_cast<std::uint32_t>(y)) - 0.5f);
  const float n = patch_noise(x, y, kShadePatch, seed ^ 0xBB67AE85u) + jitter;
  // The jitter can push the noise below 0 or past 1, and the clamp keeps the index in the table.
  // With four shades, 0.6 gives step 2 and so frame 0, while 1.1 would give step 4 and is held at
  // 3.
  const int step = std::clamp(static_cast<int>(n * kGroundShades), 0, kGroundShades - 1);
  return kByBrightness[static_cast<std::size_t>(step)];
}

std::int16_t demo_obstacle_sprite() {
  return static_cast<std::int16_t>(demo_tile_set(kObstacleArchive).first);
}

// The order of the tests sets what wins on a tile: hedge, then water and lava, which stay bare,
// then torches, houses and last trees. A sprite of 0 means no object, which the blocking test and
// the guide map both rely on.
DemoObject demo_tile_object(int x, int y, std::uint32_t seed) {
  if (x <= 0 || y <= 0 || x >= kDemoMapSize - 1 || y >= kDemoMapSize - 1) return {};
  if (demo_hedge_at(x, y)) return {demo_obstacle_sprite(), 0};
  if (demo_pond_at(x, y) || demo_lava_at(x, y) || demo_canal_at(x, y)) return {};
  for (const Tile& torch : kDemoGateTorches) {
    if (Tile{x, y} == torch) return {kTorchPostSprite, kTorchPostFrame};
  }
  const std::vector<House>& houses = demo_houses(seed);
  for (const House& house : houses) {
    // The picture hangs on the anchor tile alone. All anchors are tested before any tile is
    // cleared around a house, so one house's margin cannot remove another.
    if (x == house.x && y == house.y) return {demo_building_sprite(), static_cast<std::int16_t>(house.frame)};
  }
  // A tree keeps a tile away from the walls.
  for (const House& house : houses) {
    if (distance_to_house(x, y, house) <= 1) return {};
  }
  if (!demo_tree_at(x, y, seed)) return {};
  // Mixed separately from the roll that placed the tree, so the variant does not follow from the
  // placement.
  const auto variant = static_cast<std::int16_t>(
      mix32(seed ^ static_cast<std::uint32_t>(y * kDemoMapSize + x)) % kTreeVariants);
  return {demo_obstacle_sprite(), variant};
}

// Turns the guide map's sprite number into an index within its archive by taking off the number
// the set starts at. If the set began at 400, map index 3 would give 421 + 3 - 400 = 24. A
// negative map index is treated as 0.
std::uint32_t demo_guide_map_entry() {
  char name[kMapDisplayNameMax + 1] = {};
  const std::int8_t index = get_builtin_map_display_name(kDemoMapKey, name);
  return static_cast<std::uint32_t>(kGuideMapFirstKey + std::max<std::int8_t>(index, 0) -
                                    loading::kTelescopeSets[0].first);
}

bool demo_hedge_at(int x, int y) {
  // Both ends belong to the hedge, and the one row left out is the way through.
  return x == kDemoHedgeX && y >= kDemoHedgeTop && y <= kDemoHedgeBottom && y != kDemoHedgeGapY;
}

bool demo_pond_at(int x, int y) {
  // The far edges are excluded, so the pond is exactly its size in tiles each way.
  return x >= kDemoPondX && x < kDemoPondX + kDemoPondSize && y >= kDemoPondY &&
         y < kDemoPondY + kDemoPondSize;
}

bool demo_lava_at(int x, int y) { return y == kDemoLavaY && x >= kDemoLavaX && x < kDemoLavaX + kDemoLavaLength; }

// Unlike the lava's length, the canal's bottom row is included.
bool demo_canal_at(int x, int y) { return x == kDemoCanalX && y >= kDemoCanalTop && y <= kDemoCanalBottom; }

std::int16_t demo_tile_sprite(int x, int y) {
  if (demo_pond_at(x, y)) return static_cast<std::int16_t>(kWaterSheet);
  if (demo_lava_at(x, y)) return static_cast<std::int16_t>(kLavaSheet);
  if (demo_canal_at(x, y)) return static_cast<std::int16_t>(kCanalSheet);
  return demo_ground_sprite();
}

bool demo_tile_blocked(int x, int y, std::uint32_t seed) {
  if (x <= 0 || y <= 0 || x >= kDemoMapSize - 1 || y >= kDemoMapSize - 1) return true;
  if (demo_pond_at(x, y) || demo_lava_at(x, y) || demo_canal_at(x, y)) return true;
  for (const House& house : demo_houses(seed)) {
    // The whole footprint must be tested here, since the object test below sees just the anchor
    // tile of a house.
    if (distance_to_house(x, y, house) == 0) return true;
  }
  // Any object blocks its tile: trees, hedge and torch posts alike.
  return demo_tile_object(x, y, seed).sprite != 0;
}

// Gives the name, a tab, the salt as 32 hex digits, a colon and the SHA-256 digest as 64. The same
// name, password and seed always give the same line, so a repeated run leaves the accounts
// unchanged.
std::string account_line(const std::string& name, const std::string& password, std::uint32_t seed) {
  // A 16-byte salt per account, from the seed and the name.
  std::uint8_t salt[16];
  std::uint32_t state = mix32(seed ^ name_hash(name));
  for (std::size_t i = 0; i < sizeof salt; i += 4) {
    state = mix32(state + 0x6D2B79F5u);
    for (std::size_t b = 0; b < 4; ++b) salt[i + b] = static_cast<std::uint8_t>(state >> (8 * b));
  }
  qm::common::crypto::Sha256 hash;
  // The salt is hashed before the password; whatever checks a line has to feed them in the same
  // order or the digest will differ.
  hash.update(salt, sizeof salt);
  hash.update(password.data(), password.size());
  const qm::common::crypto::Digest256 digest = hash.finish();
  return name + '\t' + qm::common::crypto::to_hex(salt, sizeof salt) + ':' +
         qm::common::crypto::to_hex(digest.data(), digest.size());
}

void generate_demo_world(const std::filesystem::path& folder, std::uint32_t seed,
                         const std::string& password_suffix) {
  // An existing folder is no error, so a world can be generated again over an earlier one.
  std::filesystem::create_directories(folder);
  write_map(folder, seed);
  // Each archive is built, enciphered if its name asks for it, and written before the next begins,
  // so only one is held in memory at a time.
  for (const PlaceholderArchive& archive : placeholder_archives()) {
    qm::test::Bytes bytes = placeholder_archive(archive, seed);
    if (qm::shared::sprite::has_vrn_extension(archive.name)) {
      // Under the key in force (the packer's default unless a deployment
      // replaces it), so the client reads them as it reads real content.
      bytes = qm::test::make_enciphered_archive(bytes, qm::shared::sprite::archive_key(),
                                                placeholder_nonce(archive.name, seed));
    }
    qm::test::write_bytes(folder / "sprites" / placeholder_file(archive.name), bytes);
  }
  write_window_skin(folder, seed);
  write_login_background(folder, seed);
  write_bar_art(folder, seed);
  write_compact_ring_art(folder);
  write_class_pictures(folder, seed);
  write_guild_upgrade_pictures(folder, seed);
  write_auction_pictures(folder);
  write_quest_busts(folder, seed);
  write_custom_npc_manifest(folder);
  write_quest_medals(folder);
  write_arena_pictures(folder, seed);
  write_title_font(folder);
  write_crusade_art(folder);
  write_crusade_structure_art(folder);
  write_commander_art(folder);
  write_walk_print(folder);
  write_board_icons(folder);
  write_npc_portraits(folder);
  write_currency_icons(folder);
  write_trap_icons(folder);
  sheets::write_demo_custom_logo(folder);
  write_item_metadata(folder);
  write_spell_catalog(folder);
  write_mount_art(folder, seed);
  write_minimap_images(folder, seed);
  write_teleport_map_art(folder);
  write_hero_fx_art(folder, seed);
  write_spell_hd_art(folder, seed);
  write_monster_fx_art(folder);
  write_temple_scene_art(folder);
  write_quest_faces(folder);
  write_navi_demo_sprites(folder);
  // Uses the same seed as write_map above, so the city guide's doors land on the houses in the map
  // file.
  write_contents(folder, demo_houses(seed));
  write_weapon_stow(folder);
  write_accounts(folder, seed, password_suffix);
  write_demo_sounds(folder, seed);
  write_demo_voices(folder, seed);
  write_demo_voice_note(folder);
  write_boss_art(folder);
  write_viderid_art(folder);
  write_levelup_art(folder);
  write_fishing_art(folder);
  write_model_list(folder);
  write_storm_rock(folder);
  write_torch_art(folder);
  write_shop_disc(folder);
  write_event_banner_art(folder);
  write_front_videos(folder);
  write_smoke_puff(folder);
  write_fishing_pose_art(folder);
  write_gm_logo(folder);
  write_tester_action_icons(folder);
}

}  // namespace qm::dev_world
