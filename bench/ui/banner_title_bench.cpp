// The match banner's title a frame: drawn from its cached glyph strip (two
// vertex lists) against laying out and drawing each letter, its shadow
// included, with sf::Text every frame (the baseline). The end of the run
// prints both and the ratio against the goal of at least 3x.
// Needs an X display (run under xvfb-run); the title face is the system's
// DejaVu Sans.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"
#include "client/windows/arena/banner_title_strip.h"
#include "client/windows/arena/match_banner.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::SFMLRenderer;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kTitle = "VICTORY";
constexpr float kSize = 27.2f;
constexpr float kSpacing = 7.0f;
constexpr double kGoalRatio = 3.0;

class Fixture {
 public:
  Fixture() {
    qm::shared::text::set_font_file_reader([](const std::string& path, std::vector<std::uint8_t>& out) {
      if (path != "fonts/Cinzel.ttf") return false;
      std::ifstream in(kDejaVu, std::ios::binary);
      out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return !out.empty();
    });
    renderer_ = std::make_unique<SFMLRenderer>();
    if (!renderer_->create_render_textures()) return;
    if (!font_.loadFromFile(kDejaVu)) return;
    game_.renderer = renderer_.get();
    ok_ = get_banner_title_strip(kTitle, kSize, 1.0f) != nullptr;
  }
  ~Fixture() {
    clear_banner_title_cache();
    game_.renderer = nullptr;
    renderer_.reset();
  }
  bool ok() const { return ok_; }

  void cached_frame() {
    draw_banner_title(game_, kTitle, 400.0f, 121.0f, kSize, kSpacing, 0xFFF6C452, 0.0f, 1.0f);
    finish();
  }
  void text_frame() {
    sf::RenderTarget* target = renderer_->current_target();
    if (target == nullptr) return;
    const std::string title = kTitle;
    sf::Text whole(title, font_, static_cast<unsigned>(kSize));
    const float total = whole.getLocalBounds().width + kSpacing * static_cast<float>(title.size() - 1);
    float pen = 400.0f - total / 2.0f;
    for (std::size_t i = 0; i < title.size(); ++i) {
      sf::Text letter(std::string(1, title[i]), font_, static_cast<unsigned>(kSize));
      const float x = pen + whole.findCharacterPos(i).x - whole.findCharacterPos(0).x + kSpacing * static_cast<float>(i);
      letter.setFillColor(sf::Color(0, 0, 0, 178));
      letter.setPosition(x + 1.5f, 105.5f);
      target->draw(letter);
      letter.setFillColor(sf::Color(247, 208, 108));
      letter.setPosition(x, 104.0f);
      target->draw(letter);
    }
    finish();
  }

 private:
  // Waits for the GPU so the frame's work counts.
  void finish() {
    sf::RenderTexture* buffer = renderer_->back_buffer();
    if (buffer != nullptr && buffer->setActive(true)) glFinish();
  }

  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  sf::Font font_;
  bool ok_ = false;
};

Fixture& fixture() {
  static auto* f = new Fixture();  // kept to the end: its textures outlive the run
  return *f;
}

void BM_CachedStripTitle(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context or no DejaVu Sans");
    return;
  }
  for (auto _ : state) f.cached_frame();
}

void BM_TextPerLetter_Baseline(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context or no DejaVu Sans");
    return;
  }
  for (auto _ : state) f.text_frame();
}

BENCHMARK(BM_CachedStripTitle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextPerLetter_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double cached = times.time_of("BM_CachedStripTitle");
    const double text = times.time_of("BM_TextPerLetter_Baseline");
    if (cached <= 0.0 || text <= 0.0) return;
    std::printf("\nbanner title a frame: cached strip %.1f us, sf::Text per letter %.1f us (x%.1f faster); "
                "goal at least x%.0f: %s\n",
                cached, text, text / cached, kGoalRatio, text / cached >= kGoalRatio ? "met" : "missed");
  });
}
