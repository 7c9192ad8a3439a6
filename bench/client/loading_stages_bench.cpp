// Every loading stage (interface, tiles, characters, custom NPCs, mounts,
// equipment and effects) on a generated install holding every archive they
// name, beside read_archive_index alone on the same archive files: the floor
// any stage pays for reading its indexes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench/client/bench_sprite_factory.h"
#include "client/assets/archive_index.h"
#include "client/assets/archive_keystream.h"
#include "client/assets/pak_file.h"
#include "client/base/console_lines.h"
#include "client/base/logger.h"
#include "client/core/loading/custom_npcs.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_equipment_effects.h"
#include "client/core/loading/stages_interface.h"
#include "client/core/loading/stages_tiles.h"
#include "client/core/sprite_tables.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/support/asset_writer.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace loading = qm::loading;

using BenchFactory = qm::bench::BenchSpriteFactory;

using Stage = void (*)(SpriteTablesState&);
// The tiles C stage takes a metadata path as a second argument; this wrapper fixes it so that the
// stage fits the one-argument Stage signature.
void run_tiles_c(SpriteTablesState& tables) { loading::run_tiles_c_stage(tables, "/nonexistent/metadata.json"); }

// The benchmark runs these in array order on one shared set of tables, before run_later_stages
// goes on with the same tables.
const Stage kStages[] = {
    loading::run_interface_stage,       loading::run_tiles_a_stage,
    loading::run_tiles_b_stage,         run_tiles_c,
    loading::run_male_bodies_stage,     loading::run_pets_and_female_bodies_stage,
    loading::run_monsters_a_stage,      loading::run_monsters_b_stage,
    loading::run_monsters_towers_stage, loading::run_monsters_wild_stage,
    loading::run_monsters_c_stage,      loading::run_monsters_d_stage,
    loading::run_town_npcs_and_pets_stage, loading::run_female_parts_stage,
};

// Generates the archives and data files in a temporary folder and removes them again when
// destroyed. Each archive written is also recorded in paths, which is how the floor benchmark
// comes to read the same files as the stages' install holds.
struct Install {
  std::filesystem::path folder;
  std::vector<std::string> paths;
  ItemSpriteMetadata metadata;

  // Writes one archive and records its path, one entry per call with duplicates kept. A count
  // below 12 is raised to 12, so the effect archives asked for with 1 or 5 sprites get 12.
  void add(const std::string& name, int count) {
    // A .vrn name is kept and marks an enciphered archive; any other name gets .pak added and
    // stays plain, so tiles/maptiles1 becomes tiles/maptiles1.pak.
    const std::string file = name.ends_with(".vrn") ? name : name + ".pak";
    std::vector<qm::test::TestSprite> sprites(static_cast<std::size_t>(std::max(count, 12)));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      // The rectangle count runs from 4 to 15 and repeats every 12 sprites: sprite 0 has 4, sprite
      // 11 has 15 and sprite 12 has 4 again. Index entries thus differ in length within an
      // archive.
      sprites[i].rects.assign(4 + i % 12, {0, 0, 64, 64, -32, -60});
      sprites[i].image = qm::test::make_image_bytes(512, static_cast<std::uint8_t>(i));
    }
    paths.push_back((folder / file).string());
    qm::test::Bytes bytes = qm::test::make_plain_archive(sprites);
    if (file.ends_with(".vrn")) {
      const qm::test::AssetNonce nonce{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
      // The enciphered form wraps the finished plain archive, so both kinds are built from sprites
      // of the same make and differ only in this last step.
      bytes = qm::test::make_enciphered_archive(bytes, sprite::archive_key(), nonce);
    }
    qm::test::write_bytes(paths.back(), bytes);
  }

  Install() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-stages-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and folder may be set only afterwards. Nothing can be measured without the folder,
    // hence the abort.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    // Names and counts come from the loading code's own set tables, so a changed entry in one of
    // them changes the generated install with it.
    const std::span<const loading::StageSet> tables[] = {
        loading::kTelescopeSets, loading::kInterfaceSheetSets, loading::kTileSetsA,
        loading::kTileSetsB,     loading::kTileSetsC,          loading::kMaleBodySets,
        loading::kFemaleBodySets, loading::kTutelaryAngelSets, loading::kMonsterSetsA,
        loading::kMonsterSetsB,  loading::kMonsterSetsTowers,  loading::kMonsterSetsWild,
        loading::kMonsterSetsC,  loading::kMonsterSetsD,       loading::kTownNpcSets,
        loading::kPetSets};
    for (const auto& sets : tables) {
      for (const loading::StageSet& s : sets) add(s.archive, s.count);
    }
    for (const char* name : {"interface/newmaps", "interface/intermediate_screens", "interface/main_menu_bg",
                             "interface/game_dialogs", "interface/interface", "interface/emoji_atlas",
                             "interface/sprite_fonts", "tiles/maptiles1", "objects/structures1",
                             "objects/item-dynamic", "items/item_atlas", "items/pet_eggs", "items/torch",
                             "interface/equip_models", "effects/effect5", "npcs/mailofficer",
                             "npcs/auctionhouse", "npcs/questofficer1", "npcs/questofficer2",
                             "npcs/questofficer3", "pets/devil-pendant1", "pets/devil-pendant2",
                             "pets/devil-pendant3", "pets/devil-pendant4"}) {
      add(name, 48);
    }
    for (const char* name : {"players/male-underwear", "players/male-hair", "players/female-underwear",
                             "players/female-hair"}) {
      add(name, 96);
    }
    add_data_files();
  }
  void write_text(const std::string& name, const std::string& text) {
    // An output stream does not create missing folders, so the parent has to exist before the file
    // is opened.
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  // The files the stages after 48 read besides their fixed archives: the
  // custom NPC manifest, the mount list, the item metadata with equippable
  // entries, and the high-definition spell list.
  void add_data_files() {
    write_text("npcs/npc_manifest.json", R"({"custom_npcs": [{"type_id": 150, "pak_file": "custom/ogre.vrn"},
        {"type_id": 151, "pak_file": "custom/troll"}]})");
    add("npcs/custom/ogre.vrn", 40);
    add("npcs/custom/troll", 40);

    write_text("mounts/mounts.json", R"({"anims": ["WAIT","WALK","RUN"], "frames": 4, "mounts": [
        {"id": 1, "pak": "horse.vrn"}, {"id": 2, "pak": "wolf.pak"}, {"id": 3, "pak": "bear.vrn"}]})");
    for (const char* name : {"mounts/horse.vrn", "mounts/wolf.pak", "mounts/bear.vrn", "mounts/portraits.vrn"}) {
      add(name, 24);
    }

    // Each of the 33 rounds adds two entries, one with its own archive (ids 1 to 33) and one with
    // only a sheet number (ids 501 to 533). All of them end in a comma, so the entry with id 900
    // after the loop is needed to close the array as valid JSON.
    std::string meta = "[";
    for (int i = 1; i <= 33; ++i) {
      meta += "{\"id\": " + std::to_string(i) + ", \"pak_file\": \"gear" + std::to_string(i) + ".pak\"},";
      meta += "{\"id\": " + std::to_string(500 + i) + ", \"sheet\": 0},";
      add("items/gear" + std::to_string(i), 13);
    }
    meta += "{\"id\": 900, \"sheet\": 1}]";
    write_text("meta.json", meta);
    // Loads the file written just above, so the order matters. The equipment chunks later take
    // this parsed copy, and parsing it is not part of the timed loop.
    if (!ItemSpriteMetadata::load(metadata, (folder / "meta.json").string())) std::abort();

    for (auto ranges : {loading::kEffectRangesBeforeEffect5, loading::kEffectRangesAfterEffect5,
                        loading::kEffectRangesAfterViderid, loading::kEffectRangesAfterSpellHd}) {
      for (const loading::EffectRange& r : ranges) add(r.archive, r.count);
    }
    add("effects/viderid-effect3", 16);
    add("effects/EffectAscension", 5);
    for (const char* key : {"earth", "fire", "lightning", "ice", "holy", "unholy"}) {
      add(std::string("effects/talent_mastery_") + key + ".vrn", 1);
    }
    // The spell keys 12 and 7 belong with the archives s012 and s007 added below, whose names
    // carry the number padded to three digits.
    write_text("effects/spells_hd/spells_hd.json", R"({"spells": {
        "12": {"n": 10, "parts": [{"frames": [[0, 0, 1], [5, 0, 1]]}]},
        "7": {"n": 4, "parts": [{"frames": [[11, 0, 2]]}]}}})");
    add("effects/spells_hd/s012.vrn", 6);
    add("effects/spells_hd/s007.vrn", 12);
  }

  // The error_code overload reports failure without throwing, which matters in a destructor; a
  // folder that cannot be removed is left behind.
  ~Install() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// Built on the first call and shared by both benchmarks. They fetch it before their timed loops,
// so generating the files is never measured.
const Install& install() {
  static const Install made;
  return made;
}

// Stages 50 and 54 to 100 (52 runs with the earlier ones), the game's tables standing
// in for the game (no frame rows, no textures, only the spell hand-over).
void run_later_stages(SpriteTablesState& tables, const Install& set, const std::string& mounts_file) {
  loading::load_custom_npcs(tables, nullptr);
  loading::run_mount_stage(tables, mounts_file.c_str());
  // Stage and cursor live outside the loop because each chunk returns the stage to go on with and
  // is handed the same cursor again. The loop ends once the stage has passed kLastEquipmentStage,
  // and that value is what the effects stage receives.
  std::int32_t stage = loading::kFirstEquipmentStage;
  std::int32_t cursor = 0;
  while (stage <= loading::kLastEquipmentStage) stage = loading::run_equipment_chunk(tables, set.metadata, stage, cursor);
  loading::EffectStageHandOver hand_over;
  // The callback holds tables by reference, which is sound because hand_over ends with this
  // function while the caller's tables live on.
  hand_over.spell_hd = [&tables] { spell_hd::load_definitions(tables.effect_sprites); };
  bool done = false;
  loading::run_effects_stage(tables, {}, hand_over, stage, done);
}

void BM_LoadingStagesAll(benchmark::State& state) {
  const Install& set = install();
  const std::string mounts_file = (set.folder / "mounts/mounts.json").string();
  BenchFactory factory(set.folder.string());
  sprite::set_sprite_factory(&factory);
  // Lines the stages print go nowhere during the run, so console output does not count as loading
  // time. The earlier sink is kept and put back at the end.
  auto sink = qm::console::set_line_sink([](std::string_view) {});
  {
    // One set of tables serves all iterations, so from the second on the stages run over tables
    // already filled. The inner block destroys the tables while the factory is still registered
    // and the sink still silent.
    SpriteTablesState tables;
    for (auto _ : state) {
      for (Stage stage : kStages) stage(tables);
      run_later_stages(tables, set, mounts_file);
      benchmark::DoNotOptimize(tables.sprites.size());
    }
    tables.sprites.clear();
    tables.tile_sprites.clear();
    tables.item_sprites.clear();
    tables.effect_sprites.clear();
    tables.equipment_sprites.clear();
  }
  qm::console::set_line_sink(sink);
  // The factory is a local object, so its registered pointer has to be withdrawn before the
  // function returns.
  sprite::set_sprite_factory(nullptr);
  // Counting archives rather than iterations gives both benchmarks the same unit, so their items
  // per second can be compared directly.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.paths.size()));
}
BENCHMARK(BM_LoadingStagesAll)->Unit(benchmark::kMillisecond);

void BM_ReadArchiveIndexSameArchives(benchmark::State& state) {
  const Install& set = install();
  for (auto _ : state) {
    std::size_t sprites = 0;
    for (const std::string& path : set.paths) sprites += sprite::read_archive_index(path).sprites.size();
    // Handing the sum to DoNotOptimize keeps the result in use, so the compiler cannot drop the
    // work that produced it.
    benchmark::DoNotOptimize(sprites);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.paths.size()));
}
BENCHMARK(BM_ReadArchiveIndexSameArchives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
