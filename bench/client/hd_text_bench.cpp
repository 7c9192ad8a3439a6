// One frame of 2,000 TrueType text lines in a 1920x1080 window, once through
// the HD text overlay (glyphs at window resolution, composed over the scaled
// frame) and once with the overlay switched off (glyphs drawn into the
// 800x600 back buffer). Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"
#include "client/render/text/sfml_text_renderer.h"

namespace {

using namespace qm::shared::render;
namespace text = qm::shared::text;

constexpr int kLines = 2000;

bool read_font(const std::string& path, std::vector<std::uint8_t>& out) {
  if (path != "fonts/default.ttf") return false;
  const std::string file = text::resolve_system_font("C:\\Windows\\Fonts\\DejaVuSans.ttf");
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

struct Setup {
  sf::RenderWindow window;
  std::unique_ptr<SFMLRenderer> renderer;
  std::unique_ptr<text::SFMLTextRenderer> text;
  std::vector<std::string> lines;
  std::vector<std::pair<int, int>> positions;
  bool ok = false;

  Setup() {
    window.create(sf::VideoMode(1920, 1080), "hd text bench", sf::Style::None);
    window.setVerticalSyncEnabled(false);
    renderer = std::make_unique<SFMLRenderer>();
    renderer->bind_window_target(&window);
    renderer->set_frame_limit(0);
    if (!window.isOpen() || !renderer->create_render_textures()) return;
    text::set_font_file_reader(read_font);
    text = std::make_unique<text::SFMLTextRenderer>(renderer->back_buffer());
    if (!text->load_font("fonts/default.ttf")) return;
    for (int i = 0; i < kLines; ++i) {
      lines.push_back("Gold " + std::to_string(100 + i % 400) + " Exp " + std::to_string(i));
      positions.emplace_back((i * 41) % 700, (i * 17) % 580);
    }
    ok = true;
  }
};

// Made once: SFML 2.5 does not give every new window's display connection back.
Setup& setup_once() {
  static Setup s;
  return s;
}

void run_frames(benchmark::State& state, bool overlay) {
  Setup& s = setup_once();
  if (!s.ok) {
    state.SkipWithError("no window, back buffer or font");
    return;
  }
  s.renderer->set_hd_text_enabled(overlay);
  const RgbaColor white{255, 255, 255, 255};
  for (auto _ : state) {
    s.renderer->begin_frame();
    for (int i = 0; i < kLines; ++i) {
      const auto& p = s.positions[static_cast<std::size_t>(i)];
      s.text->draw(p.first, p.second, s.lines[static_cast<std::size_t>(i)].c_str(), &white, 12,
                   false);
    }
    s.renderer->present();
    glFinish();
  }
  state.counters["hd_scale"] = s.renderer->get_hd_text_scale().x;
  state.counters["lines"] = kLines;
}

void BM_TextFrameThroughHdOverlay(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_TextFrameThroughHdOverlay)->Unit(benchmark::kMillisecond);

void BM_TextFrameOverlayDisabled(benchmark::State& state) { run_frames(state, false); }
BENCHMARK(BM_TextFrameOverlayDisabled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
