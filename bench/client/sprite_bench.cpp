// Sprite loading and drawing: every sheet of a generated 1,500-sprite archive
// decoded through the decode pool and uploaded, and 5,000 sprite draws per
// frame (one at a time and through the renderer's batch, plain and with tints
// and two blend modes), each beside the same work done straight with SFML;
// the ratios are printed at the end.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <map>
#include <utility>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/assets/sprite_decode_pool.h"
#include "client/render/sfml_renderer.h"
#include "tests/support/asset_writer.h"

namespace {

using namespace qm::shared::sprite;
namespace fs = std::filesystem;

constexpr int kSheets = 1500;
constexpr int kDraws = 5000;

struct Fixture {
  fs::path folder;
  std::string archive;
  std::vector<std::vector<std::uint8_t>> encoded;  // the same PNGs, for the direct path

  Fixture() {
    folder = fs::temp_directory_path() / ("sprite_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<qm::test::TestSprite> sheets;
    for (int i = 0; i < kSheets; ++i) {
      sf::Image img;
      img.create(64, 64, sf::Color(static_cast<sf::Uint8>(i), static_cast<sf::Uint8>(i * 7), 90, 255));
      for (unsigned y = 0; y < 64; y += 3) img.setPixel((y * 5 + i) % 64, y, sf::Color::Transparent);
      const fs::path png = folder / "sheet.png";
      img.saveToFile(png.string());
      std::ifstream in(png, std::ios::binary);
      qm::test::TestSprite s;
      s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      for (int f = 0; f < 4; ++f) {
        s.rects.push_back({static_cast<std::uint16_t>(f * 16), 0, 16, 64, -8, -64});
      }
      encoded.push_back(s.image);
      sheets.push_back(std::move(s));
    }
    archive = (folder / "bench.pak").string();
    qm::test::write_bytes(archive, qm::test::make_plain_archive(sheets));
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

qm::shared::render::SFMLRenderer* renderer_once() {
  static auto* r = [] {
    auto* made = new qm::shared::render::SFMLRenderer();
    return made->create_render_textures() ? made : nullptr;
  }();
  return r;
}

std::vector<std::unique_ptr<SFMLSprite>> make_sprites() {
  std::vector<std::unique_ptr<SFMLSprite>> sprites;
  const auto index = qm::shared::sprite::read_archive_sprite(fixture().archive, 0);
  for (int i = 0; i < kSheets; ++i) {
    sprites.push_back(std::make_unique<SFMLSprite>(renderer_once(), index.rects, fixture().archive, i,
                                                   false));
  }
  return sprites;
}

void BM_PoolDecodeAndUpload(benchmark::State& state) {
  if (renderer_once() == nullptr) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto sprites = make_sprites();
    state.ResumeTiming();
    for (auto& s : sprites) s->load_async(false);
    while (!pending_decode_sprites().empty()) finish_pending_sprite_loads(1.5f);
    benchmark::DoNotOptimize(sprites.back()->is_loaded());
    state.PauseTiming();
    sprites.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSheets);
}
BENCHMARK(BM_PoolDecodeAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectSfmlDecodeAndUpload(benchmark::State& state) {
  if (renderer_once() == nullptr) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (auto _ : state) {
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
  state.SetItemsProcessed(state.iterations() * kSheets);
}
BENCHMARK(BM_DirectSfmlDecodeAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// Draw benchmarks: 5,000 draws a frame over the first 50 sheets, each sheet
// drawn in a run of 100 (as a map layer or a crowd of one kind is), into the
// renderer's back buffer. Each of ours has a straight-SFML twin that draws
// the same quads with sf::Sprite into the same buffer.
constexpr int kDrawSheets = 50;
constexpr int kRun = kDraws / kDrawSheets;

struct DrawAt {
  std::size_t sheet;
  int x, y, frame;
};

DrawAt draw_at(int i) {
  return {static_cast<std::size_t>((i / kRun) % kDrawSheets), 20 + (i * 37) % 760,
          70 + (i * 53) % 520, i % 4};
}

// Mixed looks: a tint on every draw, blend mode alternating (alpha, additive)
// every 10 draws.
sf::Color tint_at(int i) {
  return sf::Color(static_cast<sf::Uint8>(120 + i % 136), static_cast<sf::Uint8>(200 - i % 90),
                   static_cast<sf::Uint8>(60 + (i * 7) % 190));
}
bool additive_at(int i) { return (i / 10) % 2 == 1; }

const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                              sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add);

std::vector<std::unique_ptr<SFMLSprite>>& draw_sprites() {
  static auto sprites = [] {
    auto made = make_sprites();
    made.resize(kDrawSheets);
    for (auto& s : made) s->ensure_loaded();
    return made;
  }();
  return sprites;
}

std::vector<sf::Texture>& draw_textures() {
  static std::vector<sf::Texture> textures = [] {
    std::vector<sf::Texture> t(kDrawSheets);
    for (int i = 0; i < kDrawSheets; ++i) {
      sf::Image img;
      const auto& bytes = fixture().encoded[static_cast<std::size_t>(i)];
      img.loadFromMemory(bytes.data(), bytes.size());
      t[static_cast<std::size_t>(i)].loadFromImage(img);
    }
    return t;
  }();
  return textures;
}

// The driver grows its buffers over the first frames of a new kind of work;
// whichever side ran first would pay for that. A few untimed frames first.
template <typename Frame>
void warm_up(Frame& frame) {
  for (int i = 0; i < 5; ++i) frame();
}

void ours(benchmark::State& state, bool batched, bool mixed) {
  auto* renderer = renderer_once();
  if (renderer == nullptr) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  auto& sprites = draw_sprites();
  renderer->set_sprite_batching(batched);
  sf::RenderTexture* buffer = renderer->back_buffer();
  std::vector<SpriteDrawParams> looks(static_cast<std::size_t>(kDraws));
  if (mixed) {
    for (int i = 0; i < kDraws; ++i) {
      SpriteDrawParams& p = looks[static_cast<std::size_t>(i)];
      const sf::Color c = tint_at(i);
      p.tint = true;
      p.tint_r = c.r;
      p.tint_g = c.g;
      p.tint_b = c.b;
      p.blend_mode = additive_at(i) ? 1 : 0;
      p.keep_filter = true;  // additive keeps nearest filtering, as the twin does
    }
  }
  auto frame = [&] {
    buffer->clear();
    for (int i = 0; i < kDraws; ++i) {
      const DrawAt d = draw_at(i);
      sprites[d.sheet]->draw(d.x, d.y, d.frame, &looks[static_cast<std::size_t>(i)]);
    }
    renderer->flush_sprites();
    glFinish();
  };
  warm_up(frame);
  for (auto _ : state) frame();
  renderer->set_sprite_batching(true);
  state.SetItemsProcessed(state.iterations() * kDraws);
}

void straight(benchmark::State& state, bool mixed) {
  auto* renderer = renderer_once();
  if (renderer == nullptr) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  auto& textures = draw_textures();
  sf::RenderTexture* buffer = renderer->back_buffer();
  sf::Sprite quad;
  auto frame = [&] {
    buffer->clear();
    for (int i = 0; i < kDraws; ++i) {
      const DrawAt d = draw_at(i);
      quad.setTexture(textures[d.sheet]);
      quad.setTextureRect(sf::IntRect(d.frame * 16, 0, 16, 64));
      quad.setPosition(static_cast<float>(d.x - 8), static_cast<float>(d.y - 64));
      if (mixed) {
        quad.setColor(tint_at(i));
        buffer->draw(quad, additive_at(i) ? sf::RenderStates(kAdditive)
                                          : sf::RenderStates(sf::BlendAlpha));
      } else {
        buffer->draw(quad);
      }
    }
    glFinish();
  };
  warm_up(frame);
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_SpriteDrawsPlain(benchmark::State& state) { ours(state, false, false); }
void BM_SpriteDrawsBatched(benchmark::State& state) { ours(state, true, false); }
void BM_DirectSfmlDraws(benchmark::State& state) { straight(state, false); }
void BM_SpriteDrawsMixed(benchmark::State& state) { ours(state, false, true); }
void BM_SpriteDrawsMixedBatched(benchmark::State& state) { ours(state, true, true); }
void BM_DirectSfmlDrawsMixed(benchmark::State& state) { straight(state, true); }
BENCHMARK(BM_SpriteDrawsPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpriteDrawsBatched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectSfmlDraws)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpriteDrawsMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpriteDrawsMixedBatched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectSfmlDrawsMixed)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then each of ours against its straight twin.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_PoolDecodeAndUpload", "BM_DirectSfmlDecodeAndUpload"},
        {"BM_SpriteDrawsPlain", "BM_DirectSfmlDraws"},
        {"BM_SpriteDrawsBatched", "BM_DirectSfmlDraws"},
        {"BM_SpriteDrawsMixed", "BM_DirectSfmlDrawsMixed"},
        {"BM_SpriteDrawsMixedBatched", "BM_DirectSfmlDrawsMixed"},
    };
    // Real time includes the driver's rasteriser threads (Mesa's software
    // renderer here), which do the same pixel work on both sides; the main
    // thread's CPU time is what submitting the frame costs.
    std::printf("\nours / straight SFML        real time (ms)              main-thread CPU (ms)\n");
    for (const auto& [mine, theirs] : pairs) {
      const Times a = find(mine);
      const Times b = find(theirs);
      if (a.real <= 0.0 || b.real <= 0.0) continue;
      std::printf("  %-28s %8.2f / %8.2f = %5.2f   %8.2f / %8.2f = %5.2f\n", mine, a.real, b.real,
                  a.real / b.real, a.cpu, b.cpu, b.cpu > 0.0 ? a.cpu / b.cpu : 0.0);
    }
  }

 private:
  struct Times {
    double real = 0.0;
    double cpu = 0.0;
  };
  // With repetitions, the median; otherwise the one run.
  Times find(const std::string& prefix) const {
    Times single;
    for (const auto& [name, times] : times_) {
      if (name.rfind(prefix + "/", 0) != 0 && name != prefix) continue;
      if (name.size() > 7 && name.compare(name.size() - 7, 7, "_median") == 0) return times;
      if (name.find('_', prefix.size()) == std::string::npos ||
          name.compare(name.size() - 9, 9, "real_time") == 0) {
        single = times;
      }
    }
    return single;
  }
  std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The software renderer allocates and frees a large block per draw call; with
  // glibc's default trimming that becomes page faults on every call until the
  // heap's thresholds adapt, so whichever side ran first paid for it. Fixed
  // thresholds give both sides the same heap.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
