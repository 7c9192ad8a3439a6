/*
 * Chooses and builds the placeholder sprites for an archive, going by its name.
 * placeholder_sprites sorts the name by kind, then compares interface sheets by exact name, and
 * ends at a plain panel for names it does not single out. The usual result is one sheet copied to
 * the number of sprites the archive asks for, after which single entries may be swapped for
 * special pictures, each swap guarded by the entry count. effect_entry maps an effect key to an
 * archive and a position in it, which tells effect_sprites where its swaps belong.
 */
#include "tools/dev_world/art_talents.h"
#include "tools/dev_world/art_talent_tree.h"
#include "tools/dev_world/art_sheets.h"

#include <algorithm>
#include <array>

#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/stages_equipment_effects.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/world_fx/spell_fx.h"
#include "tools/dev_world/art_boss.h"
#include "tools/dev_world/art_caster.h"
#include "tools/dev_world/art_damage_styles.h"
#include "tools/dev_world/art_fishing_poses.h"
#include "tools/dev_world/art_fonts.h"
#include "tools/dev_world/art_guide_portrait.h"
#include "tools/dev_world/art_living_ground.h"
#include "tools/dev_world/art_tombstone.h"
#include "tools/dev_world/art_pet_sparks.h"
#include "tools/dev_world/art_viderid.h"
#include "tools/dev_world/art_pings.h"
#include "tools/dev_world/art_portals.h"
#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_structure_sheets.h"
#include "tools/dev_world/art_torch_post.h"

namespace qm::dev_world {

namespace sheets {

// The casts narrow silently, so positions and sizes must lie within 0..65535; pivots are signed
// and may be negative.
qm::test::TestFrameRect rect(int x, int y, int w, int h, int pivot_x, int pivot_y) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(w),
          static_cast<std::uint16_t>(h), static_cast<std::int16_t>(pivot_x), static_cast<std::int16_t>(pivot_y)};
}

// Every copy carries the same encoded image; a count of zero gives an empty list.
std::vector<qm::test::TestSprite> repeated(const qm::test::TestSprite& sprite, std::uint32_t count) {
  return std::vector<qm::test::TestSprite>(count, sprite);
}

// Works in two passes: the first places the frames from their sizes alone, because the sheet's
// height must be known before the canvas is made, and the second draws them. `draw` has to return
// a picture of the size `size` gave, since the frame's rectangle comes from the latter.
qm::test::TestSprite shelf_packed_sheet(int frames, int sheet_width,
                                        const std::function<void(int frame, int& w, int& h)>& size,
                                        const std::function<Canvas(int frame)>& draw) {
  std::vector<std::array<int, 4>> places;
  int x = 0;
  int y = 0;
  int shelf = 0;
  for (int f = 0; f < frames; ++f) {
    int w = 0;
    int h = 0;
    size(f, w, h);
    // On a sheet 100 wide, frames of 40 x 20, 40 x 30 and 40 x 10 go to (0, 0), (40, 0) and (0,
    // 30), making it 40 high. A frame ending exactly at the edge still fits; none may be wider
    // than the sheet.
    if (x + w > sheet_width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    places.push_back({x, y, w, h});
    x += w;
    shelf = std::max(shelf, h);
  }
  Canvas sheet(sheet_width, y + shelf);
  qm::test::TestSprite sprite;
  for (int f = 0; f < frames; ++f) {
    const auto& p = places[static_cast<std::size_t>(f)];
    sheet.draw(draw(f), p[0], p[1]);
    sprite.rects.push_back(rect(p[0], p[1], p[2], p[3], 0, 0));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace sheets

using namespace sheets;
using qm::test::TestSprite;

namespace {

constexpr char kGuildIconArchive[] = "interface/guildicon";
constexpr char kAchievementIconArchive[] = "interface/achievements";
constexpr char kMonsterIconArchive[] = "interface/monster";
constexpr char kCityEmblemArchive[] = "interface/city_emblems";
// Frames for every achievement icon the development world names.
constexpr int kAchievementIconFrames = 8;
// One per NPC type up to the last monster kind's, 128.
constexpr int kMonsterIconFrames = 130;

// The effect sheet, the snow's entry drawn with the flakes after the glows.
std::vector<TestSprite> effect_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  // This archive has a sheet of its own and takes none of the replacements below.
  if (archive.name == kPetSparkArchive) return repeated(pet_spark_sheet(seed), archive.sprites);
  std::vector<TestSprite> sprites = repeated(effect_sheet(archive.name, seed), archive.sprites);
  const SheetEntry snow = snow_flake_entry();
  // An entry number has a meaning just within its own archive, hence the name check; the count
  // check covers an archive asked for with too few sprites to reach the entry.
  if (archive.name == snow.archive && snow.entry < sprites.size()) {
    sprites[snow.entry] = snow_effect_sheet(archive.name, seed);
  }
  for (const int key : {qm::client::spell_fx::kGroundSprite166, qm::client::spell_fx::kGroundSprite195}) {
    const SheetEntry ground = effect_entry(key);
    if (archive.name == ground.archive && ground.entry < sprites.size()) {
      sprites[ground.entry] = scorch_effect_sheet(archive.name, seed);
    }
  }
  const SheetEntry fire = effect_entry(kTorchFireSprite);
  if (archive.name == fire.archive && fire.entry < sprites.size()) {
    sprites[fire.entry] = torch_fire_effect_sheet(archive.name, seed);
  }
  // The runes fill consecutive entries, and the bound is tested per rune, so a short archive gets
  // the ones that fit.
  if (archive.name == qm::loading::kViderEffectRange.archive) {
    for (int i = 0; i < kVideridRunes; ++i) {
      const std::size_t entry = kVideridFirstRuneEntry + static_cast<std::size_t>(i);
      if (entry < sprites.size()) sprites[entry] = viderid_rune_sprite(i, archive_colour(archive.name, seed));
    }
  }
  return sprites;
}

}  // namespace

SheetEntry snow_flake_entry() { return effect_entry(kSnowSpriteKey); }

// Searches the four lists in order and takes the first range holding the key. The end is
// exclusive: a range with first 10 and count 5 holds 10 to 14, and key 12 gives entry 2. A key
// outside all ranges gives a default SheetEntry.
SheetEntry effect_entry(int key) {
  for (const auto& ranges : {qm::loading::kEffectRangesBeforeEffect5, qm::loading::kEffectRangesAfterEffect5,
                             qm::loading::kEffectRangesAfterViderid, qm::loading::kEffectRangesAfterSpellHd}) {
    for (const qm::loading::EffectRange& r : ranges) {
      if (key >= r.first && key < r.first + r.count) return {r.archive, static_cast<std::uint32_t>(key - r.first)};
    }
  }
  return {};
}

std::vector<TestSprite> placeholder_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const std::string& name = archive.name;
  // Tested before archive_kind, so whatever kind the name would get plays no part.
  if (name == portal_archive()) return portal_sprites(archive.sprites);
  switch (archive_kind(name)) {
    case ArtKind::ground: {
      std::vector<TestSprite> sprites = repeated(ground_sheet(name, seed), archive.sprites);
      // Takes the finished copies; the torch post goes in afterwards and so replaces its entry
      // whole.
      paint_living_ground(archive, sprites);
      if (name == kTorchPostArchive && torch_post_entry() < sprites.size()) {
        sprites[torch_post_entry()] = torch_post_sheet();
      }
      return sprites;
    }
    case ArtKind::tree: return repeated(tree_sheet(name, seed), archive.sprites);
    case ArtKind::tree_shadow: return repeated(tree_shadow_sheet(seed), archive.sprites);
    case ArtKind::building: return repeated(building_sheet(name, seed), archive.sprites);
    case ArtKind::body: return body_sprites(archive, seed);
    case ArtKind::body_part: return part_sprites(archive, seed);
    case ArtKind::creature:
      // The special creatures are picked out before the general builder at the end, which would
      // otherwise take them too. A structure type of 0 stands for no planted structure.
      if (planted_structure_type(name) != 0) return structure_sprites(archive, seed);
      if (name == kBlackDemonArchive) return black_demon_sprites(archive, seed);
      if (name == kVideridArchive || name == kVideridExtraArchive) return viderid_sprites(archive, seed);
      if (name == caster_casting_archive()) return caster_casting_sprites(archive, seed);
      return creature_sprites(archive, seed);
    case ArtKind::pet: return creature_sprites(archive, seed);
    case ArtKind::effect: return effect_sprites(archive, seed);
    case ArtKind::icon: return repeated(icon_sheet(name, seed), archive.sprites);
    // The other cases return, so the name tests below are left with interface sheets.
    case ArtKind::interface_sheet: break;
  }
  if (name == qm::loading::fixed_lists::kSpriteFonts.archive) return font_sprites(archive.sprites);
  if (name == qm::loading::fixed_lists::kEquipModels.archive) return doll_sprites(archive, seed);
  if (name == qm::loading::fixed_lists::kTorch.archive) return repeated(torch_sheet(seed), archive.sprites);
  if (name == ping_archive()) return ping_sprites(archive.sprites);
  if (name == kAchievementIconArchive) return repeated(badge_sheet(name, seed, kAchievementIconFrames), archive.sprites);
  if (name == kMonsterIconArchive) return repeated(badge_sheet(name, seed, kMonsterIconFrames), archive.sprites);
  if (name == kGuildIconArchive) return repeated(guild_icon_sheet(name, seed), archive.sprites);
  if (name == kCityEmblemArchive) return repeated(city_emblem_sheet(name, seed), archive.sprites);
  if (name == kTalentArchive) return repeated(talent_sheet(seed), archive.sprites);
  if (name == kTalentTreeArchive) return repeated(talent_tree_sheet(seed), archive.sprites);
  if (name == kDamageStylesArchive) return repeated(damage_styles_sheet(seed), archive.sprites);
  if (name == kGuidePortraitArchive) return repeated(guide_portrait_sheet(seed), archive.sprites);
  if (name == kTombstoneArchive) return repeated(tombstone_sheet(seed), archive.sprites);
  if (name == kFishingRodArchive) return repeated(fishing_rod_sheet(archive_colour(name, seed)), archive.sprites);
  if (name == qm::loading::fixed_lists::kNewMaps.archive) return repeated(area_map_sheet(name, seed), archive.sprites);
  // Names matched nowhere above get plain panels, and a few entries are then swapped.
  std::vector<TestSprite> sprites = repeated(panel_sheet(name, seed), archive.sprites);
  if (name == kCursorArchive && cursor_entry() < sprites.size()) {
    sprites[cursor_entry()] = cursor_sheet(name, seed);
  }
  if (name == qm::loading::fixed_lists::kGameDialogs.archive && dialog_frames_entry() < sprites.size()) {
    sprites[dialog_frames_entry()] = dialog_frames_sheet(name, seed);
  }
  // Same archive as the test before, but another entry with its own bound, so one can be replaced
  // without the other.
  if (name == qm::loading::fixed_lists::kGameDialogs.archive && crusade_marks_entry() < sprites.size()) {
    sprites[crusade_marks_entry()] = crusade_marks_sheet(name, seed);
  }
  return sprites;
}

}  // namespace qm::dev_world
