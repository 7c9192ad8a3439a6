// Decoding and uploading every sheet of a generated 1,500-sprite archive
// through the decode pool, beside the same images read, decoded and uploaded
// straight with SFML on one thread. The pool runs with the frame budget lifted
// and with the renderer's 1.5 ms budget, where it also reports the frames it
// took. Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/assets/sprite_decode_pool.h"
#include "tests/support/asset_writer.h"

namespace {

using namespace qm::shared::sprite;
namespace fs = std::filesystem;

constexpr int kSheets = 1500;

struct Fixture {
  fs::path folder;
  std::string archive;
  std::vector<FrameRect> rects;

  Fixture() {
    folder = fs::temp_directory_path() / ("decode_pool_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<qm::test::TestSprite> sheets;
    for (int i = 0; i < kSheets; ++i) {
      sf::Image img;
      img.create(64, 64, sf::Color(static_cast<sf::Uint8>(i), static_cast<sf::Uint8>(i * 7), 90, 255));
      for (unsigned y = 0; y < 64; y += 3) img.setPixel((y * 5 + static_cast<unsigned>(i)) % 64, y, sf::Color::Transparent);
      const fs::path png = folder / "sheet.png";
      img.saveToFile(png.string());
      std::ifstream in(png, std::ios::binary);
      qm::test::TestSprite s;
      s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      for (int f = 0; f < 4; ++f) {
        s.rects.push_back({static_cast<std::uint16_t>(f * 16), 0, 16, 64, -8, -64});
      }
      sheets.push_back(std::move(s));
    }
    archive = (folder / "bench.pak").string();
    qm::test::write_bytes(archive, qm::test::make_plain_archive(sheets));
    for (int f = 0; f < 4; ++f) {
      rects.push_back({static_cast<std::uint16_t>(f * 16), 0, 16, 64, -8, -64});
    }
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Textures need a context on this thread; the sprites draw nothing here.
sf::Context& context_once() {
  static auto* context = new sf::Context();
  return *context;
}

// Read, decode and upload every sheet on this thread, straight with SFML.
void direct_pass() {
  std::vector<sf::Texture> textures(kSheets);
  for (int i = 0; i < kSheets; ++i) {
    // The same work the sprite does on one thread: read, decode, upload.
    const auto record = read_archive_sprite_image(fixture().archive, static_cast<std::uint64_t>(i));
    sf::Image img;
    img.loadFromMemory(record.image.data(), record.image.size());
    textures[static_cast<std::size_t>(i)].loadFromImage(img);
  }
  benchmark::DoNotOptimize(textures.back().getNativeHandle());
}

std::vector<std::unique_ptr<SFMLSprite>> make_sprites() {
  std::vector<std::unique_ptr<SFMLSprite>> sprites;
  sprites.reserve(kSheets);
  for (int i = 0; i < kSheets; ++i) {
    sprites.push_back(std::make_unique<SFMLSprite>(nullptr, fixture().rects, fixture().archive, i, false));
  }
  return sprites;
}

// Queues every sheet, then finishes them frame by frame until none is left;
// between frames the main thread steps aside for 100 us, as a frame's other
// work would, instead of spinning on the pool (which on a loaded machine takes
// the cores the workers need). Returns the frames it took.
std::int64_t decode_through_pool(benchmark::State& state, float budget_ms) {
  // Making and dropping the sprites is not part of decoding them.
  state.PauseTiming();
  forget_open_archive_contents();  // the archive is read once per pass
  auto sprites = make_sprites();
  state.ResumeTiming();
  for (auto& s : sprites) s->load_async(false);
  std::int64_t frames = 0;
  while (!pending_decode_sprites().empty()) {
    finish_pending_sprite_loads(budget_ms);
    ++frames;
    if (!pending_decode_sprites().empty()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  benchmark::DoNotOptimize(sprites.back()->is_loaded());
  state.PauseTiming();
  sprites.clear();
  state.ResumeTiming();
  return frames;
}

// Whichever path runs first in a process pays for the graphics driver and the
// allocator settling in, over many passes; both paths run a few passes before
// any is timed, so the order of the benchmarks does not decide the ratio.
void warm_up() {
  static const bool warmed = [] {
    context_once().setActive(true);
    (void)fixture();
    for (int pass = 0; pass < 5; ++pass) {
      direct_pass();
      auto sprites = make_sprites();
      for (auto& s : sprites) s->load_async(false);
      while (!pending_decode_sprites().empty()) finish_pending_sprite_loads(1e9f);
    }
    return true;
  }();
  (void)warmed;
}

void run_pool(benchmark::State& state, float budget_ms) {
  warm_up();
  std::int64_t frames = 0;
  for (auto _ : state) frames += decode_through_pool(state, budget_ms);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) /
                                                static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kSheets);
}

void BM_PoolDecodeAndUploadNoBudget(benchmark::State& state) {
  run_pool(state, std::numeric_limits<float>::infinity());
}

void BM_PoolDecodeAndUploadFrameBudget(benchmark::State& state) { run_pool(state, 1.5f); }

// The hand-over alone: every sheet decoded before the first frame, then
// finished within the renderer's budget; the frames count is what uploading
// 1,500 sheets costs at 1.5 ms a frame.
void BM_FrameBudgetHandOverOfDecodedSheets(benchmark::State& state) {
  warm_up();
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    forget_open_archive_contents();
    auto sprites = make_sprites();
    for (auto& s : sprites) s->load_async(false);
    for (auto& s : sprites) {
      while (!s->job_done()) std::this_thread::yield();
    }
    state.ResumeTiming();
    while (!pending_decode_sprites().empty()) {
      finish_pending_sprite_loads(1.5f);
      ++frames;
    }
    state.PauseTiming();
    sprites.clear();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) /
                                                static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kSheets);
}

void BM_DirectSfmlDecodeAndUpload(benchmark::State& state) {
  warm_up();
  for (auto _ : state) {
    forget_open_archive_contents();
    direct_pass();
  }
  state.SetItemsProcessed(state.iterations() * kSheets);
}

BENCHMARK(BM_PoolDecodeAndUploadNoBudget)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PoolDecodeAndUploadFrameBudget)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameBudgetHandOverOfDecodedSheets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectSfmlDecodeAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
