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

constexpr std::int32_t kFloodedTile = 24;

constexpr std::array<StageSet, 7> kA{{
    {"tiles/sinside1", 70, 27, false},
    {"objects/trees1", 100, 46, true},
    {"objects/treeshadows", 150, 46, true},
    {"objects/objects1", 200, 10, true},
    {"objects/objects2", 211, 5, true},
    {"objects/objects3", 216, 4, true},
    {"objects/objects4", 220, 2, true},
}};

constexpr std::array<StageSet, 15> kB{{
    {"tiles/tile223-225", 223, 3, true},       {"tiles/tile226-229", 226, 4, true},
    {"objects/objects5", 230, 9, true},        {"objects/objects6", 238, 4, true},
    {"objects/objects7", 242, 7, true},        {"tiles/maptiles2", 300, 15, true},
    {"tiles/maptiles4", 320, 10, true},        {"tiles/maptiles5", 330, 19, true},
    {"tiles/maptiles6", 349, 4, true},         {"tiles/maptiles353-361", 353, 9, true},
    {"tiles/tile363-366", 363, 4, true},       {"tiles/tile367-367", 367, 1, true},
    {"tiles/tile370-381", 370, 12, true},      {"tiles/tile382-387", 382, 6, true},
    {"tiles/tile388-402", 388, 15, true},
}};

constexpr std::array<StageSet, 15> kC{{
    {"tiles/tile403-405", 403, 3, true},     {"tiles/tile406-421", 406, 16, true},
    {"tiles/htile406-421", 10406, 16, true}, {"tiles/tile422-429", 422, 8, true},
    {"tiles/tile430-443", 430, 14, true},    {"tiles/tile444-444", 444, 1, true},
    {"tiles/tile445-461", 445, 17, true},    {"tiles/tile462-473", 462, 12, true},
    {"tiles/tile474-478", 474, 5, true},     {"tiles/tile479-488", 479, 10, true},
    {"tiles/tile489-522", 489, 34, true},    {"tiles/tile523-530", 523, 8, true},
    {"tiles/tile531-540", 531, 10, true},    {"tiles/tile541-545", 541, 5, true},
    {"objects/Books", 550, 6, true, true, {119, 103, 103}},
}};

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

void run_optional_item_sheet(SpriteTablesState& tables, const OptionalItemSheet& sheet) {
  try {
    run_fixed_list(tables, *sheet.list);
  } catch (const std::exception& error) {
    qm::logger::write(0, qm::logger::warn,
                      std::string(sheet.list->archive) + ": " + error.what() + " (" + sheet.consequence + ")");
  }
}

}  // namespace

const std::span<const StageSet> kTileSetsA{kA};
const std::span<const StageSet> kTileSetsB{kB};
const std::span<const StageSet> kTileSetsC{kC};

void run_tiles_a_stage(SpriteTablesState& tables) {
  make_tile_sets(tables, std::span<const StageSet>(&kMapTiles1, 1));
  if (sprite::ISprite* s = tables.tile_sprites.get(kFloodedTile)) s->set_color_key_flood(0, 0, 0);
  run_guarded_list(tables, fixed_lists::kStructures);
  make_tile_sets(tables, kTileSetsA);
}

void run_tiles_b_stage(SpriteTablesState& tables) { make_tile_sets(tables, kTileSetsB); }

void run_tiles_c_stage(SpriteTablesState& tables, const char* metadata_path) {
  make_tile_sets(tables, kTileSetsC);
  make_sprite_sets(tables, std::span<const StageSet>(&kItemDynamic, 1));
  guarded_with_pak(kItemAtlasArchive, [&](PakFile& pak) { load_item_atlas(pak, tables.item_sprites); });
  for (const OptionalItemSheet& sheet : kOptionalItemSheets) run_optional_item_sheet(tables, sheet);
  ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), metadata_path);
}

}  // namespace qm::loading
