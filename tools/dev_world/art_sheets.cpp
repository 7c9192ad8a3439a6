#include "tools/dev_world/art_talents.h"
#include "tools/dev_world/art_talent_tree.h"
#include "tools/dev_world/art_sheets.h"

#include "client/core/loading/sprite_loaders.h"
#include "tools/dev_world/art_fonts.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {

namespace sheets {

qm::test::TestFrameRect rect(int x, int y, int w, int h, int pivot_x, int pivot_y) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(w),
          static_cast<std::uint16_t>(h), static_cast<std::int16_t>(pivot_x), static_cast<std::int16_t>(pivot_y)};
}

std::vector<qm::test::TestSprite> repeated(const qm::test::TestSprite& sprite, std::uint32_t count) {
  return std::vector<qm::test::TestSprite>(count, sprite);
}

}  // namespace sheets

using namespace sheets;
using qm::test::TestSprite;

namespace {

constexpr char kGuildIconArchive[] = "interface/guildicon";

}  // namespace

std::vector<TestSprite> placeholder_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const std::string& name = archive.name;
  switch (archive_kind(name)) {
    case ArtKind::ground: return repeated(ground_sheet(name, seed), archive.sprites);
    case ArtKind::tree: return repeated(tree_sheet(name, seed), archive.sprites);
    case ArtKind::tree_shadow: return repeated(tree_shadow_sheet(seed), archive.sprites);
    case ArtKind::building: return repeated(building_sheet(name, seed), archive.sprites);
    case ArtKind::body: return body_sprites(archive, seed);
    case ArtKind::body_part: return part_sprites(archive, seed);
    case ArtKind::creature:
    case ArtKind::pet: return creature_sprites(archive, seed);
    case ArtKind::effect: return repeated(effect_sheet(name, seed), archive.sprites);
    case ArtKind::icon: return repeated(icon_sheet(name, seed), archive.sprites);
    case ArtKind::interface_sheet: break;
  }
  if (name == qm::loading::fixed_lists::kSpriteFonts.archive) return font_sprites(archive.sprites);
  if (name == qm::loading::fixed_lists::kEquipModels.archive) return doll_sprites(archive, seed);
  if (name == qm::loading::fixed_lists::kTorch.archive) return repeated(torch_sheet(seed), archive.sprites);
  if (name == kGuildIconArchive) return repeated(guild_icon_sheet(name, seed), archive.sprites);
  if (name == kTalentArchive) return repeated(talent_sheet(seed), archive.sprites);
  if (name == kTalentTreeArchive) return repeated(talent_tree_sheet(seed), archive.sprites);
  if (name == qm::loading::fixed_lists::kNewMaps.archive) return repeated(area_map_sheet(name, seed), archive.sprites);
  std::vector<TestSprite> sprites = repeated(panel_sheet(name, seed), archive.sprites);
  if (name == kCursorArchive && cursor_entry() < sprites.size()) {
    sprites[cursor_entry()] = cursor_sheet(name, seed);
  }
  if (name == qm::loading::fixed_lists::kGameDialogs.archive && dialog_frames_entry() < sprites.size()) {
    sprites[dialog_frames_entry()] = dialog_frames_sheet(name, seed);
  }
  return sprites;
}

}  // namespace qm::dev_world
