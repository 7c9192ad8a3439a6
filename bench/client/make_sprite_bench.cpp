// The loading step's cost over its floor: make_sprite on 300 generated
// archives of 40 sprites (path, high-definition probe, index, 40 sprite
// objects stored in the table) beside read_archive_index alone on the same
// archives.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/client/bench_sprite_factory.h"
#include "client/assets/archive_index.h"
#include "client/assets/pak_file.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"
#include "tests/support/asset_writer.h"

namespace {

namespace sprite = qm::shared::sprite;

constexpr int kArchives = 300;
constexpr int kSpritesPerArchive = 40;

using BenchFactory = qm::bench::BenchSpriteFactory;

// Writes the archives when constructed and deletes their folder when destroyed. names and paths
// are filled in step, so index a is the same archive in both.
struct Archives {
  std::filesystem::path folder;
  std::vector<std::string> names;  // short names below the folder
  std::vector<std::string> paths;

  Archives() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable string, and folder is set only
    // after it succeeds.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    for (int a = 0; a < kArchives; ++a) {
      std::vector<qm::test::TestSprite> sprites(kSpritesPerArchive);
      for (int i = 0; i < kSpritesPerArchive; ++i) {
        auto& s = sprites[static_cast<std::size_t>(i)];
        // Between 4 and 15 rectangles, varied by archive and sprite: a = 5, i = 9 gives 4 + 14 %
        // 12 = 6.
        s.rects.resize(4 + static_cast<std::size_t>((a + i) % 12));
        for (auto& r : s.rects) r = {0, 0, 64, 64, -32, -60};
        // The cast wraps above 255: the last sprite of the last archive has 299 + 39 = 338, which
        // becomes 82.
        s.image = qm::test::make_image_bytes(512, static_cast<std::uint8_t>(a + i));
      }
      names.push_back("npcs/monster" + std::to_string(a));
      paths.push_back((folder / (names.back() + ".pak")).string());
      qm::test::write_bytes(paths.back(), qm::test::make_plain_archive(sprites));
    }
  }
  ~Archives() {
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// Built on the first call and shared by both benchmarks, which call it before their timed loops,
// so writing the files is not measured.
const Archives& archives() {
  static const Archives made;
  return made;
}

void BM_MakeSprite300Archives(benchmark::State& state) {
  const Archives& set = archives();
  BenchFactory factory(set.folder.string());
  sprite::set_sprite_factory(&factory);
  sprite::prefer_hd_archives = true;
  {
    // Kept across iterations; the inner block destroys it while the factory is still installed.
    SpriteTablesState tables;
    for (auto _ : state) {
      for (int a = 0; a < kArchives; ++a) {
        // Starting numbers lie 56 apart for 40 sprites, so ranges do not overlap: 16440 to 16479,
        // then from 16496.
        qm::loading::make_sprite(tables, set.names[static_cast<std::size_t>(a)].c_str(),
                                 16440 + 56 * a, kSpritesPerArchive, false);
      }
      benchmark::DoNotOptimize(tables.sprites.size());
    }
    // Expects 12,000 however many iterations ran, so repeated loads must not add entries.
    if (tables.sprites.size() != static_cast<std::size_t>(kArchives * kSpritesPerArchive)) {
      state.SkipWithError("make_sprite stored the wrong number of sprites");
    }
    tables.sprites.clear();
  }
  sprite::prefer_hd_archives = false;
  sprite::set_sprite_factory(nullptr);
  // Counts archives, not sprites, as the other benchmark does, so their rates compare directly.
  state.SetItemsProcessed(state.iterations() * kArchives);
}
BENCHMARK(BM_MakeSprite300Archives)->Unit(benchmark::kMillisecond);

void BM_ReadArchiveIndex300Archives(benchmark::State& state) {
  const Archives& set = archives();
  for (auto _ : state) {
    std::size_t sprites = 0;
    for (const std::string& path : set.paths) sprites += sprite::read_archive_index(path).sprites.size();
    benchmark::DoNotOptimize(sprites);
  }
  state.SetItemsProcessed(state.iterations() * kArchives);
}
BENCHMARK(BM_ReadArchiveIndex300Archives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
