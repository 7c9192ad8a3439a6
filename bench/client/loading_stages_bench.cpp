// The interface, tile and character loading stages on a generated install
// (every archive they name), beside read_archive_index alone on the same
// archive files: the floor any stage pays for reading its indexes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/assets/archive_index.h"
#include "client/assets/archive_keystream.h"
#include "client/assets/pak_file.h"
#include "client/assets/sfml_sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/base/logger.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_interface.h"
#include "client/core/loading/stages_tiles.h"
#include "client/core/sprite_tables.h"
#include "tests/support/asset_writer.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace loading = qm::loading;

class BenchFactory : public sprite::ISpriteFactory {
 public:
  explicit BenchFactory(std::string folder) : folder_(std::move(folder)), real_(nullptr, "sprites") {}
  sprite::ISprite* create_sprite(const std::string& name, std::int32_t entry, bool follows) override {
    return real_.create_sprite(name, entry, follows);
  }
  sprite::ISprite* create_sprite_from_entry(const std::vector<sprite::FrameRect>& rects,
                                            const std::string& path, std::int32_t entry,
                                            bool follows) override {
    return real_.create_sprite_from_entry(rects, path, entry, follows);
  }
  void destroy_sprite(sprite::ISprite* s) override { real_.destroy_sprite(s); }
  void set_quality_mode(std::int32_t mode) override { real_.set_quality_mode(mode); }
  std::int32_t get_quality_mode() const override { return real_.get_quality_mode(); }
  std::uint32_t sprite_count(const std::string&) override { return 0; }
  std::string sprite_folder() const override { return folder_; }

 private:
  std::string folder_;
  sprite::SFMLSpriteFactory real_;
};

using Stage = void (*)(SpriteTablesState&);
void run_tiles_c(SpriteTablesState& tables) { loading::run_tiles_c_stage(tables, "/nonexistent/metadata.json"); }

const Stage kStages[] = {
    loading::run_interface_stage,       loading::run_tiles_a_stage,
    loading::run_tiles_b_stage,         run_tiles_c,
    loading::run_male_bodies_stage,     loading::run_pets_and_female_bodies_stage,
    loading::run_monsters_a_stage,      loading::run_monsters_b_stage,
    loading::run_monsters_towers_stage, loading::run_monsters_wild_stage,
    loading::run_monsters_c_stage,      loading::run_monsters_d_stage,
    loading::run_town_npcs_and_pets_stage, loading::run_female_parts_stage,
};

struct Install {
  std::filesystem::path folder;
  std::vector<std::string> paths;

  void add(const std::string& name, int count) {
    const std::string file = name.ends_with(".vrn") ? name : name + ".pak";
    std::vector<qm::test::TestSprite> sprites(static_cast<std::size_t>(std::max(count, 12)));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      sprites[i].rects.assign(4 + i % 12, {0, 0, 64, 64, -32, -60});
      sprites[i].image = qm::test::make_image_bytes(512, static_cast<std::uint8_t>(i));
    }
    paths.push_back((folder / file).string());
    qm::test::Bytes bytes = qm::test::make_plain_archive(sprites);
    if (file.ends_with(".vrn")) {
      const qm::test::AssetNonce nonce{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
      bytes = qm::test::make_enciphered_archive(bytes, sprite::archive_key(), nonce);
    }
    qm::test::write_bytes(paths.back(), bytes);
  }

  Install() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-stages-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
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
  }
  ~Install() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

const Install& install() {
  static const Install made;
  return made;
}

void BM_LoadingStagesInterfaceTilesCharacters(benchmark::State& state) {
  const Install& set = install();
  BenchFactory factory(set.folder.string());
  sprite::set_sprite_factory(&factory);
  auto sink = qm::console::set_line_sink([](std::string_view) {});
  {
    SpriteTablesState tables;
    for (auto _ : state) {
      for (Stage stage : kStages) stage(tables);
      benchmark::DoNotOptimize(tables.sprites.size());
    }
    tables.sprites.clear();
    tables.tile_sprites.clear();
    tables.item_sprites.clear();
  }
  qm::console::set_line_sink(sink);
  sprite::set_sprite_factory(nullptr);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.paths.size()));
}
BENCHMARK(BM_LoadingStagesInterfaceTilesCharacters)->Unit(benchmark::kMillisecond);

void BM_ReadArchiveIndexSameArchives(benchmark::State& state) {
  const Install& set = install();
  for (auto _ : state) {
    std::size_t sprites = 0;
    for (const std::string& path : set.paths) sprites += sprite::read_archive_index(path).sprites.size();
    benchmark::DoNotOptimize(sprites);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.paths.size()));
}
BENCHMARK(BM_ReadArchiveIndexSameArchives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
