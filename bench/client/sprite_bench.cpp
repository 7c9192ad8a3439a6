// Sprite loading and drawing: every sheet of a generated 1,500-sprite archive
// decoded through the decode pool and uploaded, and 5,000 sprite draws per
// frame, each beside the same images loaded and drawn straight with SFML.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <unistd.h>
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

sf::RenderTexture& target_once() {
  static sf::RenderTexture* t = [] {
    auto* made = new sf::RenderTexture();
    made->create(800, 600);
    return made;
  }();
  return *t;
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

void BM_SpriteDraws(benchmark::State& state) {
  if (renderer_once() == nullptr) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  static auto sprites = make_sprites();
  for (auto& s : sprites) s->ensure_loaded();
  sf::RenderTexture& target = target_once();
  SpriteDrawParams params;
  for (auto _ : state) {
    target.clear();
    for (int i = 0; i < kDraws; ++i) {
      sprites[static_cast<std::size_t>(i % kSheets)]->draw_to(target, 20 + (i * 37) % 760,
                                                              70 + (i * 53) % 520, i % 4, &params);
    }
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_SpriteDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectSfmlDraws(benchmark::State& state) {
  if (renderer_once() == nullptr) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  static std::vector<sf::Texture> textures = [] {
    std::vector<sf::Texture> t(kSheets);
    for (int i = 0; i < kSheets; ++i) {
      sf::Image img;
      const auto& bytes = fixture().encoded[static_cast<std::size_t>(i)];
      img.loadFromMemory(bytes.data(), bytes.size());
      t[static_cast<std::size_t>(i)].loadFromImage(img);
    }
    return t;
  }();
  sf::RenderTexture& target = target_once();
  sf::Sprite quad;
  for (auto _ : state) {
    target.clear();
    for (int i = 0; i < kDraws; ++i) {
      quad.setTexture(textures[static_cast<std::size_t>(i % kSheets)]);
      quad.setTextureRect(sf::IntRect((i % 4) * 16, 0, 16, 64));
      quad.setPosition(static_cast<float>(12 + (i * 37) % 760), static_cast<float>(6 + (i * 53) % 520));
      target.draw(quad);
    }
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DirectSfmlDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
