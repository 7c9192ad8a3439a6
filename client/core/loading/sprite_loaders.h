// The loader bodies: for one open archive, which entries become sprites and
// under which keys of which table. Member lists are data, so the key
// vocabulary reads in one place.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "client/assets/pak_file.h"

class SpriteTable;
struct SpriteTablesState;

namespace qm::loading {

using qm::shared::sprite::PakFile;

enum class ColourKey : std::uint8_t { none, plain, flood, flood_strong, plain_without_white };

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

void apply_colour_key(qm::shared::sprite::ISprite& sprite, ColourKey kind, Rgb colour);

enum class TableId : std::uint8_t { sprites, tiles, effects, item_atlas, equipment };

SpriteTable& table_of(SpriteTablesState& tables, TableId id);

// Player body models in key order: model m at 500 + 120m.
inline constexpr const char* kBodyModels[] = {"players/black-man",   "players/white-man",
                                              "players/yellow-man",  "players/black-woman",
                                              "players/white-woman", "players/yellow-woman"};

// Entry i under first + i, for i below both `wanted` and the archive's count.
void load_sprite_range(const PakFile& pak, SpriteTable& table, std::int32_t first,
                       std::int16_t wanted, bool follows_quality);

struct RangeMember {
  const char* archive;
  TableId table;
  std::int32_t first;
  std::int16_t count;
  bool follows_quality;
};
// Loaded by the effects stage while the high-definition preference is off.
inline constexpr RangeMember kViderEffectRange{"effects/viderid-effect3", TableId::effects, 152, 16,
                                               false};

// Body-part sheet: entry 12k + j under first + 15k + j. Needs 96 entries; the
// first missing one throws and the keys before it stay.
void load_part_sheet(const PakFile& pak, SpriteTable& sprites, std::int32_t first);
// Companion poses: entry i under first + 12 + 15i, at most the 8 groups.
void load_pose12_column(const PakFile& pak, SpriteTable& sprites, std::int32_t first);

struct PartSheet {
  const char* archive;
  std::int32_t first;
  std::int32_t companion_first;  // = first + 12; the column body adds the 12 itself
};
extern const std::span<const PartSheet> kPartSheets;
// The guarded sheet step, then its companion (which reports its own failure).
void load_part_sheet_with_companion(SpriteTable& sprites, const PartSheet& sheet);

// One-image NPC blocks: every key gets its own sprite of the block's entry.
struct NpcBlock {
  const char* archive;
  std::int32_t npc_type;
  std::int32_t first;
  std::int32_t keys;
  bool cycles_eight;  // entry i mod 8 when the archive holds 8 or more, else 0
  ColourKey colour_key;
  Rgb colour;
};
extern const std::span<const NpcBlock> kNpcBlocks;
void load_npc_block(const PakFile& pak, SpriteTable& sprites, const NpcBlock& block);

struct FixedPair {
  std::uint32_t entry;
  std::int32_t key;
};
struct FixedList {
  const char* archive;
  TableId table;
  bool follows_quality;
  std::span<const FixedPair> pairs;
  ColourKey after = ColourKey::none;  // applied to each stored sprite afterwards
  Rgb after_colour{};
};
// In list order; an entry not below the count throws at that pair.
void load_fixed_sprites(const PakFile& pak, SpriteTable& table, bool follows_quality,
                        std::span<const FixedPair> pairs);
// with_pak on the list's archive with load_fixed_sprites and its after-key.
void run_fixed_list(SpriteTablesState& tables, const FixedList& list);

namespace fixed_lists {
extern const FixedList kLoadingBackground;
extern const FixedList kIntermediateScreens;
extern const FixedList kEquipModels;
extern const FixedList kNewMaps;
extern const FixedList kGameDialogs;
extern const FixedList kSpriteFonts;
extern const FixedList kMainMenuBackground;
extern const FixedList kInterface;
extern const FixedList kEmojiAtlas;
extern const FixedList kStructures;
extern const FixedList kEffect5;
extern const FixedList kAscension;
extern const FixedList kPetEggs;
extern const FixedList kTorch;
}  // namespace fixed_lists
extern const std::span<const FixedList* const> kFixedLists;

inline constexpr const char* kItemAtlasArchive = "items/item_atlas";
// Atlas types 0..2, then a LOG line with the archive's whole count.
void load_item_atlas(const PakFile& pak, SpriteTable& item_atlas);

// "pets/devil-pendant<n+1>".
std::string devil_pendant_archive(int n);
// make_sprite of devil_pendant_archive(n) (48 keys at 11000 + 50n), then a
// black flood key on every key that holds a sprite.
void load_devil_pendant(SpriteTablesState& tables, int n);

// with_pak guarded as the loading stages guard their direct steps: a standard
// exception becomes one "Failed to load '{}': {}" WARN line. True when it ran.
bool guarded_with_pak(const std::string& name, const qm::shared::sprite::PakBody& body);

}  // namespace qm::loading
