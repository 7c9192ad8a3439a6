/*
 * Fills the sprite table with the interface pictures and passes some of them on to the code that
 * draws with them. Sheets are rows of data run by make_sprite_sets, while fixed lists go through
 * run_guarded_list, which logs a failure and continues. Between the groups, run_interface_stage
 * looks sprites up by key to smooth them or hand them over, so each lookup has to stay behind the
 * group that loads its sheet. The sprite fonts are loaded and registered last.
 */
#include "client/core/loading/stages_interface.h"

#include <array>
#include <exception>

#include "client/assets/sprite.h"
#include "client/core/loading/bitmap_fonts.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/windows/options/emoji_sprite.h"
#include "client/windows/tutorial/navi.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;

namespace {

// The rows are not in key order, but together they cover 420 to 466 without a gap or overlap:
// telescope ends at 451, telescope3 takes 452 and 453, telescope4 takes 454 and telescope2 takes
// 455 to 458.
constexpr std::array<StageSet, 12> kTelescopes{{
    {"interface/telescope", 420, 32, false},   {"interface/telescope2", 455, 4, false},
    {"interface/telescope3", 452, 2, false},   {"interface/telescope4", 454, 1, false},
    {"interface/telescope5", 459, 1, false},   {"interface/telescope6", 460, 1, false},
    {"interface/telescope7", 461, 1, false},   {"interface/telescope8", 462, 1, false},
    {"interface/telescope9", 463, 1, false},   {"interface/telescope10", 464, 1, false},
    {"interface/telescope11", 465, 1, false},  {"interface/telescope12", 466, 1, false},
}};

constexpr std::array<StageSet, 4> kStyleSheets{{
    {"interface/gfxstyles", 91, 1, false},
    {"interface/vamp_hud", 92, 1, false},
    {"interface/talents", 100, 1, false},
    {"interface/talent_tree", kTalentTreeKey, 1, false},
}};

// Up to the damage styles; the settings previews follow once the damage
// text knows its sheet.
constexpr std::array<StageSet, 10> kSingleSheets{{
    {"interface/monster", 50, 1, false},       {"interface/achievements", 93, 1, false},
    {"interface/fishing_rod", 94, 1, false},   {"interface/fish_emblems", 95, 1, false},
    {"interface/city_emblems", 96, 1, false},  {"interface/tombstone", 97, 1, false},
    {"interface/card_frames", 98, 1, false},   {"interface/card_skins", 99, 1, false},
    {"interface/navi", qm::client::navi::kPortraitSprite, 1, false},
    {"interface/damage_styles", kDamageStylesKey, 1, false},
}};
constexpr StageSet kSettingsPreviews{"interface/settings_previews", 103, 1, false};
constexpr StageSet kGuildIcon{"interface/guildicon", kGuildIconKey, 1, true};

constexpr std::array<const FixedList*, 6> kFirstLists{
    &fixed_lists::kNewMaps,  &fixed_lists::kIntermediateScreens, &fixed_lists::kMainMenuBackground,
    &fixed_lists::kGameDialogs, &fixed_lists::kInterface,        &fixed_lists::kEmojiAtlas,
};

// Every sheet set of the stage, for readers that walk them all.
constexpr auto kAllSheets = [] {
  // The + 2 stands for the two single sets appended below, giving 4 + 10 + 2 = 16 rows. Change it
  // together with them: too small fails to compile, because the lambda runs in a constant
  // expression, and too large leaves a row with a null archive. The telescopes have their own
  // span.
  std::array<StageSet, kStyleSheets.size() + kSingleSheets.size() + 2> all{};
  std::size_t n = 0;
  for (const StageSet& s : kStyleSheets) all[n++] = s;
  for (const StageSet& s : kSingleSheets) all[n++] = s;
  all[n++] = kSettingsPreviews;
  all[n++] = kGuildIcon;
  return all;
}();

sprite::ISprite* at(SpriteTable& table, std::int32_t key) {
  return table.get(static_cast<std::uint64_t>(key));
}

}  // namespace

const std::span<const StageSet> kTelescopeSets{kTelescopes};
const std::span<const StageSet> kInterfaceSheetSets{kAllSheets};

void run_interface_stage(SpriteTablesState& tables) {
  for (const FixedList* list : kFirstLists) run_guarded_list(tables, *list);

  sprite::ISprite* emoji = at(tables.sprites, kEmojiKey);
  if (emoji != nullptr) {
    emoji->ensure_loaded();
    emoji->set_smooth(true);
  }
  // Also called with null when key 90 holds no sprite.
  qm::options::set_emoji_sprite(emoji);

  make_sprite_sets(tables, kTelescopes);

  make_sprite_sets(tables, kStyleSheets);
  if (sprite::ISprite* tree = at(tables.sprites, kTalentTreeKey)) {
    tree->ensure_loaded();
    tree->set_smooth(true);
  }

  make_sprite_sets(tables, kSingleSheets);
  // Passes the table and a key, not a sprite pointer, so it depends on the sheet row that ends
  // kSingleSheets.
  qm::hud::set_damage_text_sprite(&tables.sprites, kDamageStylesKey);
  make_sprite_sets(tables, std::span<const StageSet>(&kSettingsPreviews, 1));

  // The guild icon is optional decoration: nothing of it is reported.
  try {
    make_sprite_sets(tables, std::span<const StageSet>(&kGuildIcon, 1));
    sprite::ISprite* icon = at(tables.sprites, kGuildIconKey);
    // Smoothing is limited to an icon with at least one high-definition rectangle; any other keeps
    // its current filtering.
    if (icon != nullptr && icon->hd_rect_count() >= 1) icon->set_smooth(true);
  } catch (const std::exception&) {
  }

  // The result is ignored on purpose of order alone: registration follows whether or not the font
  // list loaded.
  run_guarded_list(tables, fixed_lists::kSpriteFonts);
  register_sprite_fonts(tables.sprites);
}

}  // namespace qm::loading
