// Loading speed of a full sprite archive (1,500 sprites, about 50 MB): the
// index plus every image, plain and enciphered, beside one plain fread of the
// same bytes as the ceiling and the keystream alone over as many bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "client/assets/archive_index.h"
#include "client/assets/archive_keystream.h"
#include "client/assets/archive_keystream_split.h"
#include "client/assets/sprite_archive.h"
#include "tests/support/asset_writer.h"

namespace {

namespace sprite = qm::shared::sprite;

// Writes one generated archive to a temporary folder in plain and enciphered form, then times
// reading it back by two routes: images viewed in place through one opened content, and images
// fetched by name and copied. The two files are built on the first call to archives() and shared
// by the read benchmarks, which make that call before their timed loops start. The keystream and
// fread benchmarks borrow the plain archive's size, so every throughput figure rests on the same
// byte count.
constexpr int kSprites = 1500;
// 33 * 1024 is 33,792 bytes, so 1,500 images come to 50,688,000 bytes before the index is added.
constexpr std::size_t kImageBytes = 33 * 1024;

// Owns the folder on disk: the constructor creates and fills it, the destructor deletes it with
// both files.
struct Archives {
  std::filesystem::path folder;
  std::string plain;
  std::string enciphered;
  std::size_t plain_size = 0;

  Archives() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and it holds
    // the real folder name only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    // A fixed seed gives the same image bytes in each run, which keeps figures from different runs
    // comparable.
    std::mt19937 rng(7);
    std::vector<qm::test::TestSprite> sprites(kSprites);
    for (int i = 0; i < kSprites; ++i) {
      auto& s = sprites[static_cast<std::size_t>(i)];
      // Sprites get 8 to 31 rectangles in a repeating cycle: sprite 0 has 8, sprite 23 has 31 and
      // sprite 24 has 8 again.
      s.rects.resize(8 + static_cast<std::size_t>(i % 24));
      for (auto& r : s.rects) r = {0, 0, 64, 64, -32, -60};
      s.image.resize(kImageBytes);
      for (auto& b : s.image) b = static_cast<std::uint8_t>(rng());
    }
    const qm::test::Bytes bytes = qm::test::make_plain_archive(sprites);
    plain_size = bytes.size();
    plain = (folder / "bench.pak").string();
    enciphered = (folder / "bench.vrn").string();
    qm::test::write_bytes(plain, bytes);
    // The enciphered file is made from the same bytes as the plain one, so the two differ in
    // encoding and not in content.
    qm::test::write_bytes(enciphered,
                          qm::test::make_enciphered_archive(bytes, sprite::archive_key(),
                                                            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  }
  ~Archives() {
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

const Archives& archives() {
  // A function static is built on the first call and destroyed at normal program exit, which is
  // when the folder goes away.
  static const Archives made;
  return made;
}

// Each pass starts with no archive open, as the loading screen does for an
// archive it has not seen: one open, the index, every image seen in place.
void index_and_view_all(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    // This sits inside the timed loop on purpose: without it, later passes could reuse the content
    // opened by the first one.
    sprite::forget_open_archive_contents();
    const auto content = sprite::open_archive_content(name);
    const auto index = sprite::read_archive_index(*content, name);
    std::size_t bytes = 0;
    for (std::uint32_t i = 0; i < index.count; ++i) {
      // The content handle is passed along with the name, so this route does not depend on a
      // lookup by name for each image.
      bytes += sprite::view_archive_sprite_image(content, name, i).image_size;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(archives().plain_size));
}

// What sprites do: every image asked for by archive name and copied out.
void index_and_read_all_by_name(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    sprite::forget_open_archive_contents();
    const auto index = sprite::read_archive_index(name);
    std::size_t bytes = 0;
    for (std::uint32_t i = 0; i < index.count; ++i) {
      // The returned image is a temporary that dies with the statement, so its release is timed
      // along with the copy.
      bytes += sprite::read_archive_sprite_image(name, i).image.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(archives().plain_size));
}

void BM_PlainArchiveIndexAndImages(benchmark::State& state) {
  index_and_view_all(state, archives().plain);
}

void BM_EncipheredArchiveIndexAndImages(benchmark::State& state) {
  index_and_view_all(state, archives().enciphered);
}

void BM_PlainArchiveByNameCopied(benchmark::State& state) {
  index_and_read_all_by_name(state, archives().plain);
}

void BM_EncipheredArchiveByNameCopied(benchmark::State& state) {
  index_and_read_all_by_name(state, archives().enciphered);
}

// The keystream alone over as many bytes, for its share of the enciphered read.
void BM_KeystreamOverTheArchiveBytes(benchmark::State& state) {
  // Allocated and filled before the loop, so neither step is in the figure.
  std::vector<std::uint8_t> buffer(archives().plain_size, 0x5a);
  const std::uint8_t nonce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (auto _ : state) {
    // Each pass works in place on what the last one left; nothing is refilled between passes.
    sprite::apply_archive_keystream(buffer.data(), buffer.size(), 0, nonce);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(buffer.size()));
}

// The same on the archive read's threads.
void BM_KeystreamSplitOverTheArchiveBytes(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(archives().plain_size, 0x5a);
  const std::uint8_t nonce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (auto _ : state) {
    sprite::apply_archive_keystream_split(buffer.data(), buffer.size(), 0, nonce);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(buffer.size()));
}

void BM_OneFreadOfTheSameBytes(benchmark::State& state) {
  std::vector<char> buffer(archives().plain_size);
  for (auto _ : state) {
    // Opening and closing are timed with the read. The system's file cache is not dropped between
    // passes, so later ones usually read from memory.
    std::FILE* file = std::fopen(archives().plain.c_str(), "rb");
    if (file == nullptr) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError("cannot open the archive");
      break;
    }
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
    std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(buffer.size()));
}

BENCHMARK(BM_PlainArchiveIndexAndImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipheredArchiveIndexAndImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainArchiveByNameCopied)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipheredArchiveByNameCopied)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystreamOverTheArchiveBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystreamSplitOverTheArchiveBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFreadOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
