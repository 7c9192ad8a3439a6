/*
 * Loads the ground tiles, map objects and item sheets in three calls that share the caller's
 * tables. The rows come from the tile set spans and run through make_tile_sets, with the few steps
 * that need special treatment placed between them. The last call also fills the item table and
 * then reads the item metadata.
 */
#include "client/core/loading/stages_tiles.h"

#include <array>
#include <exception>
#include <string>

#include "client/assets/pak_file.h"
#include "client/assets/sprite.h"
#include "client/base/logger.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"
#include "client/windows/items/item_sprite_metadata.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;

namespace {

// Lies inside kMapTiles1, which covers keys 0 to 31.
constexpr std::int32_t kFloodedTile = 24;

// Item sheets whose failure only costs their own icon: the line says which
// picture stays in its place.
struct OptionalItemSheet {
  const FixedList* list;
  const char* consequence;
};
const OptionalItemSheet kOptionalItemSheets[] = {
    {&fixed_lists::kPetEggs, "los huevos de las mascotas quedan con el icono del atlas"},
    {&fixed_lists::kTorch, "la Antorcha de Fuego queda con el icono del atlas"},
};

// Used instead of run_guarded_list so that the warning can end with the consequence in brackets.
// The exception stops here and the next sheet is still tried.
void run_optional_item_sheet(SpriteTablesState& tables, const OptionalItemSheet& sheet) {
  try {
    run_fixed_list(tables, *sheet.list);
  } catch (const std::exception& error) {
    qm::logger::write(0, qm::logger::warn,
                      std::string(sheet.list->archive) + ": " + error.what() + " (" + sheet.consequence + ")");
  }
}

}  // namespace

void run_tiles_a_stage(SpriteTablesState& tables) {
  make_tile_sets(tables, std::span<const StageSet>(&kMapTiles1, 1));
  // Needs the ground sheet from the line above; if that left nothing under the key, the step is
  // skipped.
  if (sprite::ISprite* s = tables.tile_sprites.get(kFloodedTile)) s->set_color_key_flood(0, 0, 0);
  run_guarded_list(tables, fixed_lists::kStructures);
  make_tile_sets(tables, kTileSetsA);
}

void run_tiles_b_stage(SpriteTablesState& tables) { make_tile_sets(tables, kTileSetsB); }

void run_tiles_c_stage(SpriteTablesState& tables, const char* metadata_path) {
  make_tile_sets(tables, kTileSetsC);
  make_sprite_sets(tables, std::span<const StageSet>(&kItemDynamic, 1));
  // The atlas goes in ahead of the optional sheets, whose warnings name its icon as the one that
  // remains.
  guarded_with_pak(kItemAtlasArchive, [&](PakFile& pak) { load_item_atlas(pak, tables.item_sprites); });
  for (const OptionalItemSheet& sheet : kOptionalItemSheets) run_optional_item_sheet(tables, sheet);
  ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), metadata_path);
}

}  // namespace qm::loading
